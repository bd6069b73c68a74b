#include <algorithm>

#include "engine/Action.h"

namespace engine {

Action* ActionManager::add(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Action* raw = action.get();
    if (paused) pausedTargets_.insert(target);
    running_.push_back({std::move(action), target, frame_, false});
    raw->start(target);
    return raw;
}

void ActionManager::removeAll(Node* target) {
    for (auto& r : running_) {
        if (r.target == target && !r.removed) {
            r.removed = true;
            r.action->stop();
        }
    }
    if (!ticking_) sweep();
}

void ActionManager::forgetTarget(const Node* target) {
    removeAll(const_cast<Node*>(target));
    pausedTargets_.erase(target);
}

void ActionManager::remove(Action* action) {
    for (auto& r : running_) {
        if (r.action.get() == action && !r.removed) {
            r.removed = true;
            r.action->stop();
            break;
        }
    }
    if (!ticking_) sweep();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (auto& r : running_) {
        if (r.target == target && !r.removed && r.action->tag() == tag) {
            r.removed = true;
            r.action->stop();
            break;
        }
    }
    if (!ticking_) sweep();
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (const auto& r : running_)
        if (r.target == target && !r.removed && r.action->tag() == tag) return r.action.get();
    return nullptr;
}

size_t ActionManager::count(const Node* target) const {
    return size_t(std::count_if(running_.begin(), running_.end(),
                                [target](const Running& r) { return r.target == target && !r.removed; }));
}

size_t ActionManager::totalCount() const {
    return size_t(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.removed; }));
}

void ActionManager::pauseTarget(Node* target) { pausedTargets_.insert(target); }

void ActionManager::resumeTarget(Node* target) { pausedTargets_.erase(target); }

void ActionManager::beginFrame() {
    ++frame_;
    frameOpen_ = true;
}

void ActionManager::tick(float dt) {
    if (!frameOpen_) beginFrame();
    frameOpen_ = false;
    ticking_ = true;
    // By index: callbacks may run more actions (appended, fresh, skipped this frame)
    // or stop any action, this one included (marked, destroyed in the sweep).
    for (size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].removed || running_[i].frame >= frame_ || pausedTargets_.count(running_[i].target)) continue;
        Action* action = running_[i].action.get();
        action->step(dt);
        Running& r = running_[i];
        if (!r.removed && action->isDone()) {
            r.removed = true;
            action->stop();
        }
    }
    ticking_ = false;
    sweep();
}

void ActionManager::sweep() {
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return r.removed; }),
                   running_.end());
}

}  // namespace engine
