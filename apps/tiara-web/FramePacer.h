#pragma once
// Real time into whole frames of 1/60 s: each animation frame steps the game
// once for every 1/60 s since the last, and carries the remainder to the
// next, so a 120 Hz display steps every other frame and a 50 Hz one now
// once, now twice. A long stall (the page frozen by the browser) plays at
// most a quarter of a second; the rest is dropped.

#include <cstdint>

namespace web {

class FramePacer {
public:
    static constexpr int kMaxStepsPerFrame = 15;

    // Steps due at `nowNanoseconds` of a monotonic clock. The first call (and
    // the first after restart) starts the count and steps nothing.
    int stepsAt(std::int64_t nowNanoseconds) {
        if (!started_) {
            started_ = true;
            last_ = nowNanoseconds;
            carried_ = 0;
            return 0;
        }
        const std::int64_t elapsed = nowNanoseconds > last_ ? nowNanoseconds - last_ : 0;
        last_ = nowNanoseconds;
        // In sixtieths of a nanosecond, so a step is exactly 10^9 of them.
        carried_ += elapsed * 60;
        std::int64_t steps = carried_ / kStepUnits;
        carried_ -= steps * kStepUnits;
        if (steps > kMaxStepsPerFrame) steps = kMaxStepsPerFrame;
        return int(steps);
    }
    void restart() { started_ = false; }

private:
    static constexpr std::int64_t kStepUnits = 1'000'000'000;
    bool started_ = false;
    std::int64_t last_ = 0;
    std::int64_t carried_ = 0;
};

}  // namespace web
