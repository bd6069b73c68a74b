// Whichever thread initialised the renderer last is the one whose frames run:
// a host that makes its renderer thread anew keeps a running game. Frames on a
// real clock keep the game to real time at any display rate.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

#include "EngineTestFixture.h"
#include "engine/HostGlue.h"

using namespace engine;

namespace {

class CountingApp : public Application {
public:
    explicit CountingApp(int& launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        ++launches_;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int& launches_;
};

class HostGlueThreadTest : public EngineTest {
protected:
    int launches = 0;
    HostGlue glue{[this] { return std::make_unique<CountingApp>(launches); }};
};

TEST_F(HostGlueThreadTest, ARendererThreadMadeAnewTakesOverTheFrames) {
    glue.rendererInit(1024, 768);
    ASSERT_TRUE(engine().isEngineThread());

    // The host's GL view was detached and attached again: a new renderer thread.
    bool newThreadRunsFrames = false;
    bool ranOnNewThread = false;
    std::thread renderer([&] {
        glue.rendererInit(1024, 768);
        newThreadRunsFrames = engine().isEngineThread();
        engine().runOnEngineThread([&] { ranOnNewThread = true; });
    });
    renderer.join();
    EXPECT_TRUE(newThreadRunsFrames);
    EXPECT_TRUE(ranOnNewThread) << "work posted on the engine thread runs at once";
    EXPECT_FALSE(engine().isEngineThread()) << "the old thread is no longer the engine's";

    // From the old thread, a callback waits for the next frame.
    bool ran = false;
    engine().runOnEngineThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    std::thread([&] { glue.step(); }).join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(launches, 1) << "and nothing was launched again";
}

class HostGluePacingTest : public HostGlueThreadTest {
protected:
    HostGluePacingTest() { glue.rendererInit(1024, 768); }
    unsigned long long gameFrames() const { return const_cast<HostGluePacingTest*>(this)->director().frameCount(); }
};

TEST_F(HostGluePacingTest, TheGameKeepsToRealTimeAtEveryDisplayRate) {
    const struct {
        double hz;
        double jitter;  // part of a frame, either way
    } displays[] = {{30, 0}, {60, 0}, {90, 0}, {120, 0}, {144, 0}, {120, 0.4}, {60, 0.4}};
    for (const auto& d : displays) {
        const unsigned long long before = gameFrames();
        // Ten seconds of frames, the first one at some time on the host's clock.
        const std::int64_t start = 5'000'000'000;
        const long frames = std::lround(10 * d.hz);
        unsigned seed = 7;
        for (long k = 0; k <= frames; ++k) {
            double at = double(start) + double(k) * 1e9 / d.hz;
            if (d.jitter > 0 && k > 0 && k < frames) {
                seed = seed * 1103515245u + 12345u;
                at += (double((seed >> 8) % 2001) / 1000.0 - 1.0) * d.jitter * 1e9 / d.hz;
            }
            glue.renderAt(std::llround(at));
        }
        // The first frame steps one interval, then ten seconds make 600 more.
        EXPECT_EQ(gameFrames() - before, 601u) << d.hz << " Hz, jitter " << d.jitter;
        glue.pause();  // the next display starts afresh
        glue.resume();
    }
}

TEST_F(HostGluePacingTest, TheFirstFrameAndTheFirstAfterResumeStepOneInterval) {
    EXPECT_EQ(glue.renderAt(123'456'789'000), 1) << "the first frame ever";
    EXPECT_EQ(glue.renderAt(123'456'789'000 + 16'666'667), 1);
    glue.pause();
    glue.resume();
    // Ten minutes away: the game does not play them.
    EXPECT_EQ(glue.renderAt(123'456'789'000 + 600'000'000'000), 1) << "the first frame after resume";
    EXPECT_EQ(glue.renderAt(123'456'789'000 + 600'000'000'000 + 8'333'333), 0) << "half a frame at 120 Hz";
}

TEST_F(HostGluePacingTest, AStallStepsAFewFramesAndDropsTheRest) {
    const std::int64_t t0 = 1'000'000'000;
    glue.renderAt(t0);
    EXPECT_EQ(glue.renderAt(t0 + 3'000'000'000), HostGlue::kMaxCatchUpSteps) << "three seconds in a debugger";
    EXPECT_EQ(glue.renderAt(t0 + 3'000'000'000 + 16'666'667), 1) << "and the game goes on from there";
    EXPECT_EQ(glue.renderAt(t0), 0) << "a clock that went back steps nothing";
    EXPECT_EQ(glue.renderAt(t0 + 16'666'667), 1) << "and counts from there";
}

TEST_F(HostGluePacingTest, TheOwnClockRendersToo) {
    EXPECT_EQ(glue.render(), 1);
    EXPECT_LE(glue.render(), HostGlue::kMaxCatchUpSteps);
}

}  // namespace
