#pragma once
// Actions: small values composed into sequences, spawns and repeats.
// A finished action lands exactly on its end value. An action started in
// frame N first advances in frame N+1, so a 1 s move ends 60 frames later.
// Inside a sequence, time left over by a finished step goes to the next one,
// and a zero-duration step takes effect in the frame the sequence reaches it.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/FrameCounter.h"
#include "engine/Geometry.h"

namespace engine {

class Node;
class Action;
struct FlatRecords;
using ActionPtr = std::unique_ptr<Action>;

// A tree of actions moved into one block of memory when it is run, so a
// frame's step over it reads one run of memory (see ActionManager::add).
class ActionBlock {
public:
    // Room for an action of type T, with the padding that keeps the next aligned.
    template <class T>
    static constexpr size_t sizeOf(const T&) {
        return (sizeof(T) + kAlign - 1) / kAlign * kAlign;
    }
    explicit ActionBlock(std::byte* memory) : next_(memory) {}
    // Moves `action` into the block; the copy there does not free its memory.
    template <class T>
    T* place(T&& action);
    // Moves a child tree into the block.
    ActionPtr pack(ActionPtr child);
    // Room for n child pointers (constructed by the caller).
    ActionPtr* arrayOf(size_t n) {
        auto* at = reinterpret_cast<ActionPtr*>(next_);
        next_ += arraySize(n);
        return at;
    }
    // Room for n bytes the caller fills.
    void skip(size_t n) { next_ += (n + kAlign - 1) / kAlign * kAlign; }
    static constexpr size_t arraySize(size_t n) { return (n * sizeof(ActionPtr) + kAlign - 1) / kAlign * kAlign; }

private:
    // Every action type holds nothing aligned wider than a pointer or a double.
    static constexpr size_t kAlign = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
    std::byte* next_;
};

class Action {
public:
    Action() = default;
    Action(Action&&) = default;
    virtual ~Action() = default;
    virtual ActionPtr clone() const = 0;
    // Deleting an action in a block destroys it and leaves the memory to the
    // block, which its root frees.
    void operator delete(Action* action, std::destroying_delete_t);

    // The bytes this action and its children take in a block, and the move into one.
    virtual size_t packedSize() const = 0;
    virtual Action* packInto(ActionBlock& block) = 0;
    // The leading bytes of its block that a step reads.
    virtual size_t steppedBytes() const { return packedSize(); }
    // Appends this action as plain records (engine/ActionFlat.h); false for
    // an action that has no flat form.
    virtual bool flatten(FlatRecords&) const { return false; }

    // Captures the target's start values. Called when the action is run.
    virtual void start(Node* target);
    // Advances by dt; returns the time left over once finished (0 if not
    // finished). A step that finishes the action marks it done.
    virtual float step(float dt) = 0;
    bool isDone() const { return done_; }
    virtual void stop() { target_ = nullptr; }
    // Total duration; repeat-forever reports a negative value.
    virtual float duration() const { return 0; }
    // True while started on a target and not stopped.
    bool isRunning() const { return target_ != nullptr; }

    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool done_ = false;

private:
    friend class ActionManager;
    friend class ActionBlock;
    bool ownsMemory_ = true;  // false inside a block, but for its root
    // Where the action manager keeps a running action: its place in the
    // frame's order, and the next action run on the same target.
    size_t slot_ = 0;
    Action* nextOfTarget_ = nullptr;
};

// A timed action maps elapsed time to t in [0, 1] and calls update(t);
// update(1) is called exactly once on finishing.
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float step(float dt) override;
    float duration() const override { return duration_; }
    virtual void update(float t) = 0;
    float elapsed() const { return float(elapsed_); }

protected:
    float duration_;
    double elapsed_ = 0;  // double, so 60 frames of 1/60 s make exactly 1 s
};

template <class T>
T* ActionBlock::place(T&& action) {
    static_assert(alignof(T) <= kAlign);
    T* copy = new (next_) T(std::move(action));
    copy->ownsMemory_ = false;
    next_ += sizeOf(*copy);
    return copy;
}

// --- Frame animation -------------------------------------------------------
struct Animation {
    std::vector<std::string> frames;  // picture file names
    float delayPerFrame = 0.1f;
    bool restoreOriginalFrame = false;  // show the sprite's picture from before when done
    int loops = 1;
};

// --- Timed actions ---------------------------------------------------------
ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr scaleBy(float duration, float scale);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
ActionPtr skewTo(float duration, float skewX, float skewY);
ActionPtr skewBy(float duration, float skewX, float skewY);
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr tintTo(float duration, Color3 color);
// On a ProgressBar: percentage 0..100.
ActionPtr progressTo(float duration, float percentage);
ActionPtr progressFromTo(float duration, float from, float to);
ActionPtr delayTime(float duration);
ActionPtr animate(const Animation& animation);

// --- Composition ------------------------------------------------------------
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> together);
ActionPtr repeat(ActionPtr action, unsigned times);
ActionPtr repeatForever(ActionPtr action);

// The arguments of sequence(a, b, ...) and spawn(a, b, ...) as one list.
template <class... A>
std::vector<ActionPtr> actionList(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return v;
}
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    return sequence(actionList(std::move(first), std::forward<A>(rest)...));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    return spawn(actionList(std::move(first), std::forward<A>(rest)...));
}

// --- Easing (wrap a timed action) --------------------------------------------
ActionPtr easeBounceIn(ActionPtr action);
ActionPtr easeBounceOut(ActionPtr action);
ActionPtr easeElasticOut(ActionPtr action, float period = 0.3f);
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);
ActionPtr easeBackInOut(ActionPtr action);
ActionPtr easeIn(ActionPtr action, float rate);
ActionPtr easeOut(ActionPtr action, float rate);
ActionPtr easeInOut(ActionPtr action, float rate);

// Easing curves themselves, t in [0, 1].
namespace ease {
float bounceIn(float t);
float bounceOut(float t);
float elasticOut(float t, float period);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace ease

// --- Instant actions ----------------------------------------------------------
ActionPtr place(Vec2 position);
ActionPtr show();
ActionPtr hide();
ActionPtr flipX(bool flipped);
ActionPtr removeSelf();
ActionPtr callFunc(std::function<void()> fn);
// Calls a member function of `object` (usually the screen).
template <class T>
ActionPtr call(T* object, void (T::*fn)()) {
    return callFunc([object, fn] { (object->*fn)(); });
}
// Calls a member function with the node that runs the action.
ActionPtr callWithNode(std::function<void(Node*)> fn);
template <class T>
ActionPtr call(T* object, void (T::*fn)(Node*)) {
    return callWithNode([object, fn](Node* n) { (object->*fn)(n); });
}

// Steps every running action once a frame, in the order they were run.
// Each target's actions are also listed from the target, so what concerns one
// node is found without a walk over every action; stopped actions are
// destroyed by the next tick's sweep.
class ActionManager {
public:
    Action* add(ActionPtr action, Node* target, bool paused);
    void removeAll(Node* target);
    // Everything about a target that is going away, its paused mark included.
    void forgetTarget(const Node* target);
    void remove(Action* action);
    // The same for an action known to run on `target` (found among its own).
    void remove(Node* target, Action* action);
    void removeByTag(Node* target, int tag);
    Action* getByTag(const Node* target, int tag) const;
    size_t count(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Marks the start of a frame: actions run from here on first advance in
    // the next frame. The director calls it; a tick() without it opens a frame of its own.
    void beginFrame();
    // Actions run during this frame first advance in the next frame.
    void tick(float dt);
    size_t totalCount() const { return live_; }

private:
    struct Running {
        ActionPtr action;
        Node* target;
        unsigned long long frame;  // the frame it was run in
        unsigned bytes;  // of its block that a step reads
        bool removed;
        bool held;  // its target is on hold
    };
    std::vector<Running> running_;
    size_t live_ = 0;
    size_t retired_ = 0;
    FrameCounter frames_;
    void retire(Running& r, bool stop = true);
    void hold(Node* target, bool on);
    void sweep();
};

}  // namespace engine
