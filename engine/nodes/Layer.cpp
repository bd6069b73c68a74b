#include "nodes/Layer.h"

#include "core/Engine.h"

namespace engine {

namespace {
// Layers and scenes cover the window and are placed by their bottom-left corner.
void coverWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Engine::exists() ? Engine::current().director().winSize() : Size(1024, 768));
}
}  // namespace

Layer::Layer() { coverWindow(*this); }

Layer::~Layer() {
    if (!Engine::exists()) return;
    removeFromTouchDispatcher();
    Engine::current().keypad().remove(this);
}

// Through either base: a subclass may have registered as a targeted delegate.
void Layer::removeFromTouchDispatcher() {
    TouchDispatcher& touches = Engine::current().touches();
    touches.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    touches.removeDelegate(static_cast<StandardTouchDelegate*>(this));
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
    removeFromTouchDispatcher();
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

Scene::Scene() { coverWindow(*this); }

}  // namespace engine
