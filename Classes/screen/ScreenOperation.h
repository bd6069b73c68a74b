#pragma once
// One of a screen's own member functions, as its timers see it. The timer key
// is the member function's own, so a timer that a shared piece (the character
// rig, the backdrop) sets for `charSmileAnim` and one that the screen sets
// itself with scheduleOnce(&BathView::charSmileAnim, t) are the same timer:
// at most one per operation on the screen's layer.

#include <functional>
#include <type_traits>
#include <utility>

#include "core/Node.h"

class ScreenOperation {
public:
    ScreenOperation() = default;

    // `fn` may be declared in a base class of the screen (EnabledKeyBack).
    template <class Screen, class Owner>
    ScreenOperation(Screen* screen, void (Owner::*fn)())
        : screen_(screen), key_(engine::TimerKey::of(fn)), run_([screen, fn] { (screen->*fn)(); }) {
        static_assert(std::is_base_of_v<engine::Node, Screen>, "timers live on the screen's node");
        static_assert(std::is_base_of_v<Owner, Screen>, "the operation must be the screen's own");
    }

    bool isSet() const { return screen_ != nullptr; }
    engine::Node* screen() const { return screen_; }
    engine::TimerKey key() const { return key_; }

    // Runs the operation now.
    void operator()() const {
        if (run_) run_();
    }

    // Once after `seconds`; a pending one still fires at its first time.
    void after(float seconds) const { schedule(seconds, false); }
    // Every `seconds`; a running one only takes the new interval.
    void every(float seconds) const { schedule(seconds, true); }
    void cancel() const {
        if (screen_) screen_->unscheduleTimer(key_);
    }
    // Cancels a pending one, then once after `seconds`.
    void rearm(float seconds) const {
        cancel();
        after(seconds);
    }
    bool isPending() const { return screen_ && screen_->isTimerScheduled(key_); }

private:
    void schedule(float seconds, bool repeat) const {
        if (screen_) screen_->scheduleTimer(key_, run_, seconds, repeat);
    }

    engine::Node* screen_ = nullptr;
    engine::TimerKey key_;
    std::function<void()> run_;
};
