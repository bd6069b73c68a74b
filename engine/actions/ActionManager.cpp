#include <algorithm>

#include "actions/Action.h"
#include "core/Node.h"

namespace engine {

namespace {

// How far ahead of the action it steps the tick asks for the memory of the next ones.
constexpr size_t kPrefetchAhead = 16;
constexpr unsigned kCacheLine = 64;
// A large tree's step reads only the records on its way; its first lines are asked for.
constexpr size_t kMostLinesAhead = 8;

}  // namespace

ActionManager::~ActionManager() {
    for (Running& r : running_) delete r.action;
}

Action* ActionManager::add(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Action* raw = action.release();
    if (paused) hold(target, true);
    raw->slot_ = uint32_t(running_.size());
    raw->nextOfTarget_ = nullptr;
    Action** last = &target->firstAction_;
    while (*last) last = &(*last)->nextOfTarget_;
    *last = raw;
    const auto lines = uint32_t(std::min<size_t>(kMostLinesAhead, (raw->steppedBytes() + kCacheLine - 1) / kCacheLine));
    running_.push_back({raw, target, frames_.current(), lines, false, target->actionsHeld_});
    ++live_;
    raw->start(target);
    return raw;
}

// Stopped (unless its target is going away) and off its target's list now;
// destroyed in the next tick's sweep.
void ActionManager::retire(Running& r, bool stop) {
    r.removed = true;
    --live_;
    ++retired_;
    Action* action = r.action;
    for (Action** link = &r.target->firstAction_; *link; link = &(*link)->nextOfTarget_) {
        if (*link == action) {
            *link = action->nextOfTarget_;
            break;
        }
    }
    action->nextOfTarget_ = nullptr;
    if (stop) action->stop();
}

void ActionManager::hold(Node* target, bool on) {
    target->actionsHeld_ = on;
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) running_[a->slot_].held = on;
}

void ActionManager::removeAll(Node* target) {
    while (Action* first = target->firstAction_) retire(running_[first->slot_]);
}

// Nothing steps or reads these actions again before the sweep destroys them,
// so they are not stopped one by one.
void ActionManager::forgetTarget(const Node* target) {
    Node* node = const_cast<Node*>(target);
    while (Action* first = node->firstAction_) retire(running_[first->slot_], false);
    node->actionsHeld_ = false;
}

void ActionManager::remove(Action* action) {
    for (auto& r : running_) {
        if (r.action == action && !r.removed) {
            retire(r);
            break;
        }
    }
}

void ActionManager::remove(Node* target, Action* action) {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) {
        if (a == action) {
            retire(running_[a->slot_]);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) {
        if (a->tag() == tag) {
            retire(running_[a->slot_]);
            return;
        }
    }
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_)
        if (a->tag() == tag) return a;
    return nullptr;
}

size_t ActionManager::count(const Node* target) const {
    size_t n = 0;
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) { hold(target, true); }

void ActionManager::resumeTarget(Node* target) { hold(target, false); }

void ActionManager::beginFrame() { frames_.beginFrame(); }

void ActionManager::tick(float dt) {
    frames_.beginTick();
    // By index: callbacks may run more actions (appended, fresh, skipped this frame)
    // or stop any action, this one included (marked, destroyed in the sweep).
    for (size_t i = 0; i < running_.size(); ++i) {
        if (i + kPrefetchAhead < running_.size()) {
            const Running& ahead = running_[i + kPrefetchAhead];
            const char* tree = reinterpret_cast<const char*>(ahead.action);
            for (uint32_t line = 0; line < ahead.lines; ++line) __builtin_prefetch(tree + line * kCacheLine);
            __builtin_prefetch(ahead.target);
        }
        {
            const Running& r = running_[i];
            if (r.removed || r.held || frames_.isFresh(r.frame)) continue;
        }
        Action* action = running_[i].action;
        action->step(dt);
        Running& r = running_[i];  // looked up again: the step may have run more actions
        if (!r.removed && action->isDone()) retire(r);
    }
    if (retired_) sweep();
}

void ActionManager::sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        if (i + kPrefetchAhead < running_.size()) __builtin_prefetch(running_[i + kPrefetchAhead].action);
        if (running_[i].removed) {
            delete running_[i].action;
            continue;
        }
        if (kept != i) {
            running_[kept] = running_[i];
            running_[kept].action->slot_ = uint32_t(kept);
        }
        ++kept;
    }
    running_.erase(running_.begin() + long(kept), running_.end());
    retired_ = 0;
}

}  // namespace engine
