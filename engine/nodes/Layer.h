#pragma once
// Layers take touches and the back key; a scene is the root of a running tree.
// Both cover the window (content size 1024 x 768 in design units) and are
// positioned by their bottom-left corner.

#include <memory>

#include "core/Node.h"
#include "input/Keypad.h"
#include "input/Touch.h"

namespace engine {

class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate, public KeypadDelegate {
public:
    Layer();
    ~Layer() override;
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }

    // Touches: while enabled and in the running scene, the layer is registered
    // with the dispatcher (by default as an all-at-once delegate, priority 0).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Registers this layer; override to register as a targeted delegate instead.
    virtual void registerWithTouchDispatcher();

    // The Android back key: delivered to every enabled layer in the running scene.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void keyBackClicked() override {}

    void onEnter() override;
    void onExit() override;

protected:
    // The dispatchers of the engine this layer belongs to (null once it is gone).
    TouchDispatcher* engineTouches() const;
    KeypadDispatcher* engineKeypad() const;
    // The layer stopped taking touches (switched off, or it left the running
    // scene): a touch it was following will not come back to it.
    virtual void touchesWereDropped() {}

private:
    void unregisterTouches();
    void removeFromTouchDispatcher();
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
};

}  // namespace engine
