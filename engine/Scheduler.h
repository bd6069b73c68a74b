#pragma once
// Timers and per-frame updates. Timers are keyed by (target, operation):
// at most one timer per operation on a target, so scheduling it again while
// it is pending adds nothing, by construction.

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

class Node;

// Identifies an operation: the bytes of a member-function pointer, or a
// caller-chosen number for operations that are not member functions.
struct TimerKey {
    std::array<unsigned char, 16> bytes{};

    template <class T>
    static TimerKey of(void (T::*fn)()) {
        static_assert(sizeof(fn) <= sizeof(bytes));
        TimerKey key;
        std::memcpy(key.bytes.data(), &fn, sizeof(fn));
        return key;
    }
    static TimerKey number(unsigned long long n) {
        TimerKey key;
        key.bytes[15] = 0xff;  // cannot collide with a member pointer's adjustment word
        std::memcpy(key.bytes.data(), &n, sizeof(n));
        return key;
    }
    bool operator==(const TimerKey&) const = default;
};

class Scheduler {
public:
    // One-shot (repeat false) or repeating timer. See TimerKey for the rule.
    void schedule(Node* target, TimerKey key, std::function<void()> fn, float interval, bool repeat);
    void unschedule(Node* target, TimerKey key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, TimerKey key) const;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    // Timers and updates of a paused target do not advance.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Runs updates (in order of scheduling), then due timers (in order of scheduling).
    // Timers scheduled during this call first advance in the next frame.
    void tick(float dt);

    size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        TimerKey key;
        std::function<void()> fn;
        double interval;
        double elapsed = 0;
        bool repeat;
        bool cancelled = false;
        bool fresh = true;  // scheduled during the current tick
    };
    std::vector<Timer> timers_;
    std::vector<Node*> updates_;
    std::vector<Node*> pausedTargets_;
    bool ticking_ = false;

    bool isPausedTarget(const Node* target) const;
    Timer* find(const Node* target, TimerKey key);
    const Timer* find(const Node* target, TimerKey key) const;
};

}  // namespace engine
