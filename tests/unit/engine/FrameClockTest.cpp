// The frame clock of the phone and the player: whatever real time the host's
// frames take, the game gets whole frames of exactly 1/60 s, and over a run
// it keeps to real time at any display rate.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/FrameClock.h"

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(FrameClock, TurnsRealTimeIntoWholeFrames) {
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
        {"a stall of years is a stall", {1e12, kFrame}, {4, 1}},
    };
    for (const auto& c : cases) {
        engine::FrameClock clock(kFrame, 4);
        std::vector<int> frames;
        for (double seconds : c.advances) frames.push_back(clock.advance(seconds));
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

// A display of `hz` hands frame times as a phone's vsync does, in whole
// nanoseconds (rounded, or cut off as some clocks do), optionally with a
// jitter of up to a third of a frame either way.
std::int64_t framesAfter(double seconds, double hz, bool truncate, bool jitter) {
    engine::FrameClock clock(kFrame, 4);
    const long frames = std::lround(seconds * hz);
    std::int64_t last = 0, stepped = 0;
    unsigned seed = 12345;
    for (long k = 1; k <= frames; ++k) {
        double at = double(k) * 1e9 / hz;
        if (jitter && k < frames) {
            seed = seed * 1103515245u + 12345u;
            at += (double((seed >> 8) % 2001) / 1000.0 - 1.0) * 1e9 / hz / 3;
        }
        const std::int64_t now = truncate ? std::int64_t(at) : std::llround(at);
        stepped += clock.advanceNanoseconds(now - last);
        last = now;
    }
    return stepped;
}

TEST(FrameClock, KeepsToRealTimeAtEveryDisplayRate) {
    for (double hz : {30.0, 60.0, 90.0, 120.0, 144.0}) {
        for (bool truncate : {false, true}) {
            for (bool jitter : {false, true}) {
                // Ten minutes of frames are ten minutes of game, give or take the frame being made.
                const std::int64_t frames = framesAfter(600, hz, truncate, jitter);
                EXPECT_NEAR(double(frames), 36000, 1)
                    << hz << " Hz" << (truncate ? ", cut off" : "") << (jitter ? ", jittered" : "");
            }
        }
    }
}

TEST(FrameClock, SixtyFramesOfRealTimeMakeSixtyGameFrames) {
    engine::FrameClock clock(kFrame, 4);
    int frames = 0;
    for (int i = 0; i < 600; ++i) frames += clock.advance(kFrame);
    EXPECT_EQ(frames, 600);
}

TEST(FrameClock, SaysHowLongUntilTheNextFrame) {
    engine::FrameClock clock(kFrame, 4);
    EXPECT_DOUBLE_EQ(clock.untilNextStep(), kFrame);
    clock.advance(kFrame / 4);
    // The clock counts whole nanoseconds.
    EXPECT_NEAR(clock.untilNextStep(), 0.75 * kFrame, 1e-9);
}

}  // namespace
