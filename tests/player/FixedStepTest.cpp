// The player's frame clock: whatever real time the host's iterations take,
// the game gets whole frames of exactly 1/60 s.

#include <gtest/gtest.h>

#include <vector>

#include "FixedStep.h"

namespace {

// Elapsed times go into a clock built with the frame length and a limit of four, and each call
// answers with the whole frames now due. What is left over stays in the clock, so the cases check
// sequences of calls, not single ones.
constexpr double kFrame = 1.0 / 60;

TEST(FixedStep, TurnsRealTimeIntoWholeFrames) {
    const struct {
        const char* what;
        std::vector<double> advances;
        std::vector<int> frames;
    } cases[] = {
        {"a frame a frame", {kFrame, kFrame, kFrame}, {1, 1, 1}},
        {"a fast host waits for a whole frame", {kFrame / 3, kFrame / 3, kFrame / 3, kFrame / 3}, {0, 0, 1, 0}},
        {"a slow host gets two frames at once", {2 * kFrame, 2.5 * kFrame, 1.5 * kFrame}, {2, 2, 2}},
        {"a stall gives at most four frames, then the game goes on", {1.0, kFrame}, {4, 1}},
        {"time never runs backwards", {-1.0, kFrame}, {0, 1}},
    };
    for (const auto& c : cases) {
        player::FixedStep clock(kFrame, 4);
        std::vector<int> frames;
        // After 2 frames, 2.5 more give 2 and keep half a frame, so the next 1.5 give 2 again. The
        // one-second stall is 60 frames: 4 come out and the rest is dropped, since the next call
        // gives only 1.
        for (double seconds : c.advances) frames.push_back(clock.advance(seconds));
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST(FixedStep, SixtyFramesOfRealTimeMakeSixtyGameFrames) {
    player::FixedStep clock(kFrame, 4);
    int frames = 0;
    for (int i = 0; i < 600; ++i) frames += clock.advance(kFrame);
    EXPECT_EQ(frames, 600);
}

TEST(FixedStep, SaysHowLongUntilTheNextFrame) {
    player::FixedStep clock(kFrame, 4);
    EXPECT_DOUBLE_EQ(clock.untilNextStep(), kFrame);
    clock.advance(kFrame / 4);
    EXPECT_NEAR(clock.untilNextStep(), 0.75 * kFrame, 1e-12);
}

}  // namespace
