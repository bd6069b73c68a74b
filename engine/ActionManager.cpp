/*
 * Owns the running actions in one list and steps them once per tick, in the order they were added.
 * Removal has two stages: an entry is stopped and marked at once, then erased by a sweep that
 * waits while a tick is walking the list. Lookups and counts skip marked entries, so a removed
 * action is out of sight before it is destroyed. Pausing is kept per target, not per action.
 */
#include <algorithm>

#include "engine/Action.h"

namespace engine {

Action* ActionManager::add(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Action* raw = action.get();
    // Holds the target's other actions too; passing false does not lift an existing pause.
    if (paused) paused_.pause(target);
    running_.push_back({std::move(action), target, frames_.current(), false});
    raw->start(target);
    return raw;
}

// Stopped now, destroyed in the sweep: outside a tick at once, during one at its end.
void ActionManager::retire(Running& r) {
    r.removed = true;
    r.action->stop();
}

void ActionManager::sweepUnlessTicking() {
    if (!ticking_) sweep();
}

void ActionManager::removeAll(Node* target) {
    for (auto& r : running_)
        if (r.target == target && !r.removed) retire(r);
    sweepUnlessTicking();
}

void ActionManager::forgetTarget(const Node* target) {
    removeAll(const_cast<Node*>(target));
    // The mark goes by the node's address, so one left behind would hold a later node placed
    // there.
    paused_.resume(target);
}

void ActionManager::remove(Action* action) {
    for (auto& r : running_) {
        if (r.action.get() == action && !r.removed) {
            retire(r);
            break;
        }
    }
    sweepUnlessTicking();
}

// Stops just the first match in run order: with two actions tagged 7, the older goes and the other
// runs on.
void ActionManager::removeByTag(Node* target, int tag) {
    for (auto& r : running_) {
        if (r.target == target && !r.removed && r.action->tag() == tag) {
            retire(r);
            break;
        }
    }
    sweepUnlessTicking();
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (const auto& r : running_)
        if (r.target == target && !r.removed && r.action->tag() == tag) return r.action.get();
    return nullptr;
}

// Paused actions count as well.
size_t ActionManager::count(const Node* target) const {
    return size_t(std::count_if(running_.begin(), running_.end(),
                                [target](const Running& r) { return r.target == target && !r.removed; }));
}

size_t ActionManager::totalCount() const {
    return size_t(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.removed; }));
}

void ActionManager::pauseTarget(Node* target) { paused_.pause(target); }

void ActionManager::resumeTarget(Node* target) { paused_.resume(target); }

void ActionManager::beginFrame() { frames_.beginFrame(); }

void ActionManager::tick(float dt) {
    frames_.beginTick();
    ticking_ = true;
    // By index: callbacks may run more actions (appended, fresh, skipped this frame)
    // or stop any action, this one included (marked, destroyed in the sweep).
    for (size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].removed || frames_.isFresh(running_[i].frame) || paused_.isPaused(running_[i].target)) continue;
        // Growth of running_ moves the entries but not the action objects, so this pointer
        // outlasts the step.
        Action* action = running_[i].action.get();
        action->step(dt);
        Running& r = running_[i];  // looked up again: the step may have run more actions
        // An action removed during its own step was already stopped, and must not be stopped
        // twice.
        if (!r.removed && action->isDone()) retire(r);
    }
    ticking_ = false;
    sweep();
}

void ActionManager::sweep() {
    // remove_if keeps the survivors in order, and with it the stepping order.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return r.removed; }),
                   running_.end());
}

}  // namespace engine
