#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

namespace {
// 60 frames of 1/60 s must make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

size_t Scheduler::SlotHash::operator()(const Slot& s) const {
    // FNV-1a over the key's bytes, mixed with the target's address.
    size_t h = std::hash<const void*>()(s.target);
    for (unsigned char b : s.key.bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

Scheduler::Timer* Scheduler::find(const Node* target, TimerKey key) const {
    auto it = live_.find({target, key});
    return it == live_.end() ? nullptr : it->second;
}

void Scheduler::cancel(Timer* t) {
    if (t->cancelled) return;
    t->cancelled = true;
    live_.erase({t->target, t->key});
}

void Scheduler::cancelUpdates(const Node* target) {
    for (auto& u : updates_)
        if (u.target == target) u.cancelled = true;
}

// Cancelled entries go at once outside a tick, at its end during one.
void Scheduler::sweepUnlessTicking() {
    if (!ticking_) sweep();
}

void Scheduler::schedule(Node* target, TimerKey key, std::function<void()> fn, float interval, bool repeat) {
    if (Timer* existing = find(target, key)) {
        // Pending: a one-shot keeps its first time; a repeating timer takes the new interval.
        if (existing->repeat) existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->frame = frames_.current();
    live_[{target, key}] = timer.get();
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, TimerKey key) {
    if (Timer* t = find(target, key)) cancel(t);
    sweepUnlessTicking();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) cancel(t.get());
    cancelUpdates(target);
    sweepUnlessTicking();
}

void Scheduler::forgetTarget(const Node* target) {
    unscheduleAll(const_cast<Node*>(target));
    paused_.resume(target);
}

bool Scheduler::isScheduled(const Node* target, TimerKey key) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Node* target) {
    if (isUpdateScheduled(target)) return;
    updates_.push_back({target, false, frames_.current()});
}

void Scheduler::unscheduleUpdate(Node* target) {
    cancelUpdates(target);
    sweepUnlessTicking();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const Update& u) { return !u.cancelled && u.target == target; });
}

void Scheduler::pauseTarget(Node* target) { paused_.pause(target); }

void Scheduler::resumeTarget(Node* target) { paused_.resume(target); }

void Scheduler::beginFrame() { frames_.beginFrame(); }

void Scheduler::tick(float dt) {
    frames_.beginTick();
    ticking_ = true;

    // Index loops: callbacks may schedule more (appended, and fresh, so skipped).
    for (size_t i = 0; i < updates_.size(); ++i) {
        const Update u = updates_[i];
        if (u.cancelled || frames_.isFresh(u.frame) || paused_.isPaused(u.target)) continue;
        u.target->update(dt);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->cancelled || frames_.isFresh(t->frame) || paused_.isPaused(t->target)) continue;
        t->elapsed += dt;
        if (t->elapsed + kTimeEpsilon < t->interval) continue;
        if (t->repeat) {
            t->elapsed -= t->interval;  // keeps the remainder; at most once a frame
            if (t->elapsed < 0) t->elapsed = 0;
        } else {
            // Gone before it runs, so the callback may schedule the same operation again.
            cancel(t);
        }
        t->fn();  // the Timer stays alive until the sweep, even if the callback unschedules it
    }

    ticking_ = false;
    sweep();
}

void Scheduler::sweep() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.cancelled; }),
                   updates_.end());
}

size_t Scheduler::timerCount() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->cancelled; }));
}

}  // namespace engine
