/*
 * Ties a layer's touch and keypad flags to its registrations with the dispatchers. The setters
 * record the flag and act at once only while the layer is running; otherwise onEnter registers
 * according to the flags, and onExit takes the registrations back. Dispatchers are looked up
 * through services() at each use, and a missing one is skipped.
 */
#include "nodes/Layer.h"

namespace engine {

namespace {
// Layers and scenes cover the window and are placed by their bottom-left corner.
void coverWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    const Services* s = node.services();
    // Read once, at construction; without a stage to ask, 1024 x 768 is used.
    node.setContentSize(s && s->stage ? s->stage->winSize() : Size(1024, 768));
}
}  // namespace

Layer::Layer() { coverWindow(*this); }

Layer::~Layer() {
    if (!services()) return;
    // The dispatchers hold raw pointers, so a layer destroyed while registered must leave them
    // here. touchesWereDropped is not called, as a subclass's override is already gone by now.
    removeFromTouchDispatcher();
    if (KeypadDispatcher* keypad = engineKeypad()) keypad->remove(this);
}

TouchDispatcher* Layer::engineTouches() const {
    const Services* s = services();
    return s ? s->touches : nullptr;
}

KeypadDispatcher* Layer::engineKeypad() const {
    const Services* s = services();
    return s ? s->keypad : nullptr;
}

// Through either base: a subclass may have registered as a targeted delegate.
void Layer::removeFromTouchDispatcher() {
    TouchDispatcher* touches = engineTouches();
    if (!touches) return;
    touches->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    touches->removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (!isRunning() || !services()) return;
    if (on)
        registerWithTouchDispatcher();
    else
        unregisterTouches();
}

void Layer::registerWithTouchDispatcher() {
    if (TouchDispatcher* touches = engineTouches()) touches->addStandardDelegate(this, 0);
}

void Layer::unregisterTouches() {
    removeFromTouchDispatcher();
    touchesWereDropped();
}

void Layer::setKeypadEnabled(bool on) {
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    KeypadDispatcher* keypad = engineKeypad();
    if (!isRunning() || !keypad) return;
    if (on)
        keypad->add(this);
    else
        keypad->remove(this);
}

void Layer::onEnter() {
    if (services()) {
        if (touchEnabled_) registerWithTouchDispatcher();
        if (keypadEnabled_)
            if (KeypadDispatcher* keypad = engineKeypad()) keypad->add(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (services()) {
        // The flags stay set, so entering again registers the layer anew.
        if (touchEnabled_) unregisterTouches();
        // Needs no flag check: removing a layer that is not in the list changes nothing.
        if (KeypadDispatcher* keypad = engineKeypad()) keypad->remove(this);
    }
    Node::onExit();
}

Scene::Scene() { coverWindow(*this); }

}  // namespace engine
