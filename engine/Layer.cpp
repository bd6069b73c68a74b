/*
 * Gives layers and scenes the size of the window and ties a layer's touch and key input to the
 * time it is running. The two enable setters record the wish and go to the dispatchers at once
 * only in a running layer; otherwise onEnter applies it later, and onExit withdraws the
 * registrations without forgetting it. The destructor removes the layer from the dispatchers once
 * more, for one that dies without a last onExit.
 */
#include "engine/Layer.h"

#include "engine/Engine.h"

namespace engine {

namespace {
Size windowSize() { return Engine::exists() ? Engine::current().director().winSize() : Size(1024, 768); }
}  // namespace

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(windowSize());
}

Layer::~Layer() {
    if (!Engine::exists()) return;
    Engine& engine = Engine::current();
    // The casts choose which of the two delegate roles is removed; a subclass may have registered
    // in either, so both are withdrawn.
    engine.touches().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    engine.touches().removeDelegate(static_cast<StandardTouchDelegate*>(this));
    engine.keypad().remove(this);
}

void Layer::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (!isRunning() || !Engine::exists()) return;
    if (on) registerWithTouchDispatcher();
    else unregisterTouches();
}

void Layer::registerWithTouchDispatcher() {
    Engine::current().touches().addStandardDelegate(this, 0);
}

void Layer::unregisterTouches() {
    TouchDispatcher& touches = Engine::current().touches();
    touches.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    touches.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    touchesWereDropped();
}

void Layer::setKeypadEnabled(bool on) {
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    if (!isRunning() || !Engine::exists()) return;
    if (on) Engine::current().keypad().add(this);
    else Engine::current().keypad().remove(this);
}

void Layer::onEnter() {
    if (Engine::exists()) {
        if (touchEnabled_) registerWithTouchDispatcher();
        if (keypadEnabled_) Engine::current().keypad().add(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (Engine::exists()) {
        if (touchEnabled_) unregisterTouches();
        Engine::current().keypad().remove(this);
    }
    Node::onExit();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(windowSize());
}

}  // namespace engine
