#include "core/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/Node.h"

#include "core/AddressSanitizer.h"
#ifdef TIARA_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {
// 60 frames of 1/60 s must make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;
// Cancelled clocks are closed up once they are this share of all (and a few).
constexpr size_t kCloseUpShare = 2;
constexpr size_t kCloseUpFrom = 64;
}  // namespace

Scheduler::~Scheduler() {
    for (const Clock& c : clocks_)
        if (!(c.word & kCancelled)) timerIn(c.cell())->~Timer();
    for (Timer* t : retired_)
        if (t->cancelled) t->~Timer();
    for (std::byte* chunk : cellChunks_) ::operator delete(chunk, std::align_val_t(kCellBytes));
}

// A freed cell is the next one taken, while its lines are still near.
Scheduler::Timer* Scheduler::makeTimer(Node* target, TimerKey key, std::function<void()>&& fn) {
    uint32_t cell;
    if (!freeCells_.empty()) {
        cell = freeCells_.back();
        freeCells_.pop_back();
    } else {
        cell = cellsMade_++;
        if ((cell >> kCellsPerChunkBits) == cellChunks_.size())
            cellChunks_.push_back(static_cast<std::byte*>(
                ::operator new(kCellBytes << kCellsPerChunkBits, std::align_val_t(kCellBytes))));
    }
    Timer* t = timerIn(cell);
#ifdef TIARA_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(t, kCellBytes);
#endif
    return new (t) Timer{target, key, std::move(fn), 0, cell};
}

void Scheduler::destroyTimer(Timer* t) {
    const uint32_t cell = t->cell;
    t->~Timer();
#ifdef TIARA_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(t, kCellBytes);
#endif
    freeCells_.push_back(cell);
}

size_t Scheduler::SlotHash::operator()(const Slot& s) const {
    // The key's two words and the target's address, each mixed in by a multiply.
    uint64_t words[2];
    std::memcpy(words, s.key.bytes.data(), sizeof words);
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(s.target)) * 0x9E3779B97F4A7C15ull;
    h = (h ^ words[0]) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ words[1]) * 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 31));
}

Scheduler::Timer* Scheduler::find(const Node* target, TimerKey key) const {
    if (target->timersIndexed_) {
        auto it = live_.find({target, key});
        return it == live_.end() ? nullptr : it->second;
    }
    for (Timer* t = target->firstTimer_; t; t = t->nextOfTarget)
        if (t->key == key) return t;
    return nullptr;
}

void Scheduler::index(Node* target) {
    target->timersIndexed_ = true;
    for (Timer* t = target->firstTimer_; t; t = t->nextOfTarget) live_[{target, t->key}] = t;
}

void Scheduler::cancel(Timer* t) {
    if (t->cancelled) return;
    clocks_[t->clock].mark(kCancelled, true);
    ++cancelledClocks_;
    t->cancelled = true;
    if (!t->listedRetired) {
        t->listedRetired = true;
        retired_.push_back(t);
    }
    Node* target = t->target;
    if (target->timersIndexed_) {
        live_.erase({target, t->key});
        if (target->timerCount_ == 1) target->timersIndexed_ = false;
    }
    --target->timerCount_;
    if (t->previousOfTarget)
        t->previousOfTarget->nextOfTarget = t->nextOfTarget;
    else
        t->target->firstTimer_ = t->nextOfTarget;
    if (t->nextOfTarget) t->nextOfTarget->previousOfTarget = t->previousOfTarget;
    t->previousOfTarget = t->nextOfTarget = nullptr;
}

void Scheduler::cancelUpdates(Node* target) {
    if (!target->updateScheduled_) return;
    target->updateScheduled_ = false;
    for (auto& u : updates_)
        if (u.target == target) u.cancelled = true;
    if (!ticking_) sweepUpdates();
}

void Scheduler::schedule(Node* target, TimerKey key, std::function<void()> fn, float interval, bool repeat) {
    if (Timer* existing = find(target, key)) {
        // Pending: a one-shot keeps its first time; a repeating timer takes the new interval.
        Clock& clock = clocks_[existing->clock];
        if (clock.repeats()) clock.interval = std::max(0.0f, interval);
        return;
    }
    Timer* timer;
    if (firing_ && firing_->cancelled && firing_->target == target && firing_->key == key) {
        timer = firing_;
        timer->cancelled = false;
        rearmedFn_ = std::move(fn);
        rearmed_ = true;
    } else {
        timer = makeTimer(target, key, std::move(fn));
    }
    timer->clock = uint32_t(clocks_.size());
    clocks_.push_back({0, std::max(0.0f, interval),
                       timer->cell << kMarkBits | (repeat ? kRepeat : 0) | (target->timersHeld_ ? kHeld : 0)});
    timer->nextOfTarget = target->firstTimer_;
    if (target->firstTimer_) target->firstTimer_->previousOfTarget = timer;
    target->firstTimer_ = timer;
    ++target->timerCount_;
    if (target->timersIndexed_)
        live_[{target, key}] = timer;
    else if (target->timerCount_ > kListedTimers)
        index(target);
}

void Scheduler::unschedule(Node* target, TimerKey key) {
    if (Timer* t = find(target, key)) cancel(t);
}

void Scheduler::unscheduleAll(Node* target) {
    while (target->firstTimer_) cancel(target->firstTimer_);
    cancelUpdates(target);
}

void Scheduler::forgetTarget(const Node* target) {
    Node* node = const_cast<Node*>(target);
    unscheduleAll(node);
    node->timersHeld_ = false;
}

bool Scheduler::isScheduled(const Node* target, TimerKey key) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Node* target) {
    if (target->updateScheduled_) return;
    target->updateScheduled_ = true;
    updates_.push_back({target, false, frames_.current()});
}

void Scheduler::unscheduleUpdate(Node* target) { cancelUpdates(target); }

bool Scheduler::isUpdateScheduled(const Node* target) const { return target->updateScheduled_; }

void Scheduler::pauseTarget(Node* target) {
    target->timersHeld_ = true;
    for (Timer* t = target->firstTimer_; t; t = t->nextOfTarget) clocks_[t->clock].mark(kHeld, true);
}

void Scheduler::resumeTarget(Node* target) {
    target->timersHeld_ = false;
    for (Timer* t = target->firstTimer_; t; t = t->nextOfTarget) clocks_[t->clock].mark(kHeld, false);
}

bool Scheduler::isTargetPaused(const Node* target) const { return target->timersHeld_; }

void Scheduler::beginFrame() {
    frames_.beginFrame();
    freshClocks_.beginFrame(clocks_.size());
}

void Scheduler::tick(float dt) {
    frames_.beginTick();
    const size_t fresh = freshClocks_.beginTick(clocks_.size());
    ticking_ = true;

    // Index loops: callbacks may schedule more (appended, and fresh, so skipped).
    for (size_t i = 0; i < updates_.size(); ++i) {
        const Update u = updates_[i];
        if (u.cancelled || frames_.isFresh(u.frame) || u.target->timersHeld_) continue;
        u.target->update(dt);
    }

    // Index loop up to the fresh: callbacks may schedule more (appended, and
    // fresh, so not reached) and so move the clocks; a timer is destroyed
    // only after the pass, once its callback has returned.
    // A clock that does not advance (on hold, or cancelled and waiting to be
    // closed up, scattered among the live ones) adds 0 rather than being
    // branched around: only the rare due clock takes a branch.
    Clock* clocks = clocks_.data();
    const double step = dt;
    for (size_t i = 0; i < fresh; ++i) {
        Clock& c = clocks[i];
        const bool on = !c.off();
        c.elapsed += on ? step : 0.0;
        if (!(on & (c.elapsed + kTimeEpsilon >= c.interval))) continue;
        fire(i);
        clocks = clocks_.data();
    }
    destroyRetired();
    if (cancelledClocks_ >= kCloseUpFrom && cancelledClocks_ * kCloseUpShare >= clocks_.size()) closeUpClocks();

    ticking_ = false;
    sweepUpdates();
}

void Scheduler::fire(size_t i) {
    Clock& c = clocks_[i];
    Timer* t = timerIn(c.cell());
    if (c.repeats()) {
        c.elapsed -= c.interval;  // keeps the remainder; at most once a frame
        if (c.elapsed < 0) c.elapsed = 0;
    } else {
        // Gone before it runs, so the callback may schedule the same operation again.
        cancel(t);
        firing_ = t;
    }
    t->fn();
    if (firing_) {
        if (rearmed_) t->fn = std::move(rearmedFn_);
        rearmedFn_ = nullptr;
        rearmed_ = false;
        firing_ = nullptr;
    }
}

// A timer taken up again from its own callback stays.
void Scheduler::destroyRetired() {
    for (Timer* t : retired_) {
        if (t->cancelled)
            destroyTimer(t);
        else
            t->listedRetired = false;
    }
    retired_.clear();
}

void Scheduler::closeUpClocks() {
    size_t kept = 0;
    for (size_t i = 0; i < clocks_.size(); ++i) {
        if (clocks_[i].word & kCancelled) continue;
        if (kept != i) {
            clocks_[kept] = clocks_[i];
            timerIn(clocks_[kept].cell())->clock = uint32_t(kept);
        }
        ++kept;
    }
    clocks_.resize(kept);
    cancelledClocks_ = 0;
}

void Scheduler::sweepUpdates() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.cancelled; }),
                   updates_.end());
}

}  // namespace engine
