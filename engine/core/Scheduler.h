#pragma once
// Timers and per-frame updates. Timers are keyed by (target, operation):
// at most one timer per operation on a target, so scheduling it again while
// it is pending adds nothing, by construction.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/FrameCounter.h"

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

// One pending timer: what only scheduling, cancelling and firing read. Each
// target's timers also form a list that starts at the target, so everything
// about one target is found without a walk over all. Timers live in cells
// of the scheduler's own, found from their clocks by number.
struct ScheduledTimer {
    Node* target;
    TimerKey key;
    std::function<void()> fn;
    uint32_t clock;  // its entry in the scheduler's clocks
    uint32_t cell;   // its number among the scheduler's cells
    ScheduledTimer* previousOfTarget = nullptr;
    ScheduledTimer* nextOfTarget = nullptr;
    bool cancelled = false;      // waits among the retired to be destroyed
    bool listedRetired = false;  // is in the retired list (once, if cancelled again)
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();
    // One-shot (repeat false) or repeating timer. See TimerKey for the rule.
    void schedule(Node* target, TimerKey key, std::function<void()> fn, float interval, bool repeat);
    void unschedule(Node* target, TimerKey key);
    void unscheduleAll(Node* target);
    // Everything about a target that is going away, its paused mark included.
    void forgetTarget(const Node* target);
    bool isScheduled(const Node* target, TimerKey key) const;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    // Timers and updates of a paused target do not advance.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    bool isTargetPaused(const Node* target) const;

    // Marks the start of a frame: what is scheduled from here on (in any phase
    // of this frame) first advances in the next frame. The director calls it;
    // a tick() without it opens a frame of its own.
    void beginFrame();
    // Runs updates (in order of scheduling), then due timers (in order of scheduling).
    // Timers scheduled during this frame first advance in the next frame.
    void tick(float dt);

    size_t timerCount() const { return clocks_.size() - cancelledClocks_; }
    bool isUpdateScheduled(const Node* target) const;

private:
    using Timer = ScheduledTimer;
    struct Update {
        Node* target;
        bool cancelled = false;
        unsigned long long frame = 0;
    };
    // What a frame's pass reads of each timer, side by side in order of
    // scheduling, four to a cache line, so the pass streams through memory;
    // a due clock names its timer's cell, so a firing goes from the clock
    // straight to the timer. A cancelled entry stays until enough have
    // gathered to be worth closing up (the timers that stay learn their new
    // places then).
    struct Clock {
        double elapsed = 0;
        float interval;
        uint32_t word;  // the timer's cell, shifted past the marks below
        bool off() const { return word & (kCancelled | kHeld); }
        bool repeats() const { return word & kRepeat; }
        uint32_t cell() const { return word >> kMarkBits; }
        void mark(uint32_t m, bool on) { word = on ? word | m : word & ~m; }
    };
    static constexpr uint32_t kCancelled = 1;  // does not advance
    static constexpr uint32_t kHeld = 2;       // its target is on hold: does not advance
    static constexpr uint32_t kRepeat = 4;
    static constexpr unsigned kMarkBits = 3;
    static_assert(sizeof(Clock) == 16);
    std::vector<Clock, LineAllocator<Clock>> clocks_;
    // Timers scheduled during the frame being ticked first advance in the next.
    FreshFrom freshClocks_;
    size_t cancelledClocks_ = 0;
    // The cells timers are made in, in chunks that stay until the scheduler
    // goes; a cell is two lines of its own, on a line, so a firing reads its
    // timer from two lines it can ask for at once.
    static constexpr size_t kCellBytes = 128;
    static constexpr unsigned kCellsPerChunkBits = 9;
    static_assert(sizeof(Timer) <= kCellBytes);
    std::vector<std::byte*> cellChunks_;
    std::vector<uint32_t> freeCells_;
    uint32_t cellsMade_ = 0;
    Timer* timerIn(uint32_t cell) const {
        return reinterpret_cast<Timer*>(cellChunks_[cell >> kCellsPerChunkBits] +
                                        (cell & ((1u << kCellsPerChunkBits) - 1)) * kCellBytes);
    }
    Timer* makeTimer(Node* target, TimerKey key, std::function<void()>&& fn);
    void destroyTimer(Timer* t);
    // Cancelled timers, destroyed at the end of a tick: a callback may cancel
    // the timer that runs it (a one-shot is cancelled before it fires).
    std::vector<Timer*> retired_;
    // The one-shot whose callback runs now. Scheduling its operation again
    // from there takes the same timer up again (with a new clock at the end,
    // so the order of scheduling holds): a timer that arms itself stays in
    // its cell, near the timers made with it, and tearing the nodes down
    // later does not hop across memory. Its new callable waits until the
    // running one returns.
    Timer* firing_ = nullptr;
    std::function<void()> rearmedFn_;
    bool rearmed_ = false;
    // A target's live timers are found on its own list; for a target with
    // more than a few, an index of (target, operation) makes scheduling
    // again while pending a lookup, not a walk over all of them.
    struct Slot {
        const Node* target;
        TimerKey key;
        bool operator==(const Slot&) const = default;
    };
    struct SlotHash {
        size_t operator()(const Slot& s) const;
    };
    std::unordered_map<Slot, Timer*, SlotHash> live_;
    std::vector<Update> updates_;
    FrameCounter frames_;
    bool ticking_ = false;

    static constexpr unsigned kListedTimers = 8;
    void cancel(Timer* t);
    void index(Node* target);
    void cancelUpdates(Node* target);
    Timer* find(const Node* target, TimerKey key) const;
    void sweepUpdates();
    void destroyRetired();
    void closeUpClocks();
    // The clock at i is due: runs its timer.
    [[gnu::noinline]] void fire(size_t i);
};

}  // namespace engine
