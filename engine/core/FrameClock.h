#pragma once
// Real time in, whole frames of exactly one frame interval out. The phone's
// frame entry and the desktop player both pace the game with it, so game time
// keeps to real time at any display rate (30, 60, 90, 120, 144 Hz, jittered)
// while every step the game sees is exactly one interval long.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

class FrameClock {
public:
    // At most `maxSteps` frames per advance: after a stall (a debugger, a
    // dragged window, a very slow frame) the game goes on from where it was
    // instead of racing to catch up; the rest of the stall is dropped.
    FrameClock(double interval, int maxSteps) : framesPerSecond_(std::llround(1.0 / interval)), maxSteps_(maxSteps) {}

    // Adds real time; returns the number of frames due now. Time that does not
    // make a whole frame is carried to the next advance; time that runs
    // backwards counts as none.
    int advanceNanoseconds(std::int64_t nanoseconds) {
        // Kept in nanoseconds times the frame rate, so a frame is exactly
        // kSecond units and no rounding of 1/60 s ever adds up.
        // (An hour stands for any longer stall; it all goes anyway.)
        if (nanoseconds > 0) pending_ += std::min<std::int64_t>(nanoseconds, 3600 * kSecond) * framesPerSecond_;
        int steps = 0;
        // A microsecond of slack: hosts that truncate their frame times to
        // whole nanoseconds still get each frame on time; the slack is paid
        // back by the next frame, so nothing drifts.
        while (pending_ + slack_ >= kSecond && steps < maxSteps_) {
            pending_ -= kSecond;
            ++steps;
        }
        if (steps == maxSteps_ && pending_ + slack_ >= kSecond) pending_ = 0;
        return steps;
    }
    int advance(double seconds) { return advanceNanoseconds(std::llround(std::min(seconds, 3600.0) * 1e9)); }

    // Real time until the next frame is due, in seconds.
    double untilNextStep() const {
        const std::int64_t left = kSecond - pending_;
        return left <= 0 ? 0 : double(left) / double(kSecond) / double(framesPerSecond_);
    }

    // Forgets the carried time: the next frame counts from now.
    void reset() { pending_ = 0; }

private:
    static constexpr std::int64_t kSecond = 1'000'000'000;
    const std::int64_t framesPerSecond_;
    int maxSteps_;
    std::int64_t pending_ = 0;                            // nanoseconds x frames per second
    const std::int64_t slack_ = 1000 * framesPerSecond_;  // one microsecond
};

}  // namespace engine
