#pragma once
// What the parts of the engine reach of the engine they belong to. The engine
// (host/Engine.h) makes its services and hands them in here; a node takes the
// services of the engine current when it is made and keeps them, so nothing
// below the engine's top reaches for the engine itself.

#include <cstddef>
#include <memory>

#include "core/EngineListener.h"
#include "core/Geometry.h"

namespace engine {

class Action;
class FileSystem;
class KeypadDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TouchDispatcher;

// An action's owner. Actions are destroyed where they are defined (actions/),
// so the parts below them hold and hand one on without knowing its type.
struct ActionDeleter {
    void operator()(Action* action) const;
};
using ActionPtr = std::unique_ptr<Action, ActionDeleter>;

// The action manager as a node sees it (the manager lives above the nodes,
// and is one).
class NodeActions {
public:
    virtual ~NodeActions() = default;
    virtual Action* add(ActionPtr&& action, Node* target, bool held) = 0;
    virtual void remove(Node* target, Action* action) = 0;
    virtual void removeAll(Node* target) = 0;
    virtual void removeByTag(Node* target, int tag) = 0;
    virtual Action* getByTag(const Node* target, int tag) const = 0;
    virtual size_t count(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
    virtual void forgetTarget(const Node* target) = 0;
};

// The director as nodes and touches see it (it lives above them).
class Stage {
public:
    virtual ~Stage() = default;
    // The design size (1024 x 768 once the game set it).
    virtual Size winSize() const = 0;
    // View pixels (origin top-left) -> GL coordinates in design units.
    virtual Vec2 convertToGL(Vec2 viewPoint) const = 0;
    // Touches reach the game only while frames run and no transition shows.
    virtual bool isTakingTouches() const = 0;
    // Destroyed at the end of the frame.
    virtual void releaseLater(std::unique_ptr<Node> node) = 0;
    // The screen shown (the outgoing one during a transition), or null.
    virtual Scene* runningScene() const = 0;
    virtual bool isInTransition() const = 0;
};

struct Services {
    Scheduler* scheduler = nullptr;
    NodeActions* actions = nullptr;
    Stage* stage = nullptr;
    TouchDispatcher* touches = nullptr;
    KeypadDispatcher* keypad = nullptr;
    TextureCache* textures = nullptr;
    FileSystem* files = nullptr;
    Renderer* renderer = nullptr;
    EngineListeners listeners;
    // A silent engine's log lines go nowhere (a screen built only to learn
    // its pictures); the log also goes to standard error unless turned off.
    bool silent = false;
    bool logToStderr = true;

    // The services of the engine current now, or null when none exists.
    static Services* current();
    static void makeCurrent(Services* services);

    // An engine's own, made with it and closed when it ends; current while
    // the engine is (engines nest: a test's inside another, a rehearsal).
    static Services* open();
    void close();
    // Closed: the engine is gone, and so is every service above.
    bool isOpen() const { return open_; }

    // What is made in an engine (a node, a render target) holds its services
    // to the end, so one that outlives its engine finds them closed rather
    // than another engine's in their place.
    static Services* holdCurrent();
    void release();

private:
    Services() = default;
    unsigned holders_ = 1;  // the engine's own hold, and one for each holder
    bool open_ = true;
};

// Tells the listeners of the engine current now; nothing when none exists.
template <class F>
void notifyListeners(F&& f) {
    if (const Services* s = Services::current()) s->listeners.notify(std::forward<F>(f));
}

}  // namespace engine
