#pragma once
// The player's clock: real time goes in, whole frames of exactly one frame
// interval come out, so game time stays exact however the host's frames fall.

namespace player {

class FixedStep {
public:
    // At most `maxSteps` frames per advance: after a stall (a dragged window, a
    // debugger) the game goes on from where it was instead of racing to catch up.
    FixedStep(double interval, int maxSteps) : interval_(interval), maxSteps_(maxSteps) {}

    // Adds `seconds` of real time; returns the number of frames due now.
    int advance(double seconds) {
        if (seconds > 0) pending_ += seconds;
        int steps = 0;
        // A hair of slack so that 60 advances of 1/60 s give exactly 60 frames.
        while (pending_ + 1e-9 >= interval_ && steps < maxSteps_) {
            pending_ -= interval_;
            ++steps;
        }
        if (steps == maxSteps_ && pending_ >= interval_) pending_ = 0;
        if (pending_ < 0) pending_ = 0;
        return steps;
    }

    // Real time until the next frame is due.
    double untilNextStep() const { return pending_ >= interval_ ? 0 : interval_ - pending_; }

private:
    double interval_;
    int maxSteps_;
    double pending_ = 0;
};

}  // namespace player
