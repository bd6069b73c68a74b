// Whichever thread initialised the renderer last is the one whose frames run:
// a host that makes its renderer thread anew keeps a running game. Frames on a
// real clock keep the game to real time at any display rate. Android's motion
// events follow Android's rules, and malformed ones never reach the game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EngineTestFixture.h"
#include "actions/Action.h"
#include "host/HostGlue.h"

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
    ASSERT_TRUE(glue.isEngineThread());

    // The host's GL view was detached and attached again: a new renderer thread.
    bool newThreadRunsFrames = false;
    bool ranOnNewThread = false;
    std::thread renderer([&] {
        glue.rendererInit(1024, 768);
        newThreadRunsFrames = glue.isEngineThread();
        glue.runOnEngineThread([&] { ranOnNewThread = true; });
    });
    renderer.join();
    EXPECT_TRUE(newThreadRunsFrames);
    EXPECT_TRUE(ranOnNewThread) << "work posted on the engine thread runs at once";
    EXPECT_FALSE(glue.isEngineThread()) << "the old thread is no longer the engine's";

    // From the old thread, a callback waits for the next frame.
    bool ran = false;
    glue.runOnEngineThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    std::thread([&] { glue.step(); }).join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(launches, 1) << "and nothing was launched again";
}

TEST_F(HostGlueThreadTest, WorkFromAnotherThreadRunsAtTheStartOfTheNextFrameBeforeAnythingSteps) {
    glue.rendererInit(1024, 768);
    std::vector<std::string> order;
    Node* node = runScene(Scene::create())->addChild(Node::create());
    node->runAction(repeatForever(sequence(callFunc([&] { order.push_back("action"); }))));
    std::thread other([&] { glue.runOnEngineThread([&] { order.push_back("posted"); }); });
    other.join();
    EXPECT_TRUE(order.empty());
    glue.step();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "action"}));
    glue.runOnEngineThread([&] { order.push_back("now"); });  // on the engine thread: at once
    EXPECT_EQ(order.back(), "now");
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

// Claims every touch and notes what it hears: "began 0 (10,20)", "cancelled 0".
class Finger : public TargetedTouchDelegate {
public:
    std::vector<std::string> heard;
    bool touchBegan(Touch* t) override {
        const Vec2 v = t->locationInView();
        heard.push_back("began " + std::to_string(t->id()) + " (" + std::to_string(int(v.x)) + "," +
                        std::to_string(int(v.y)) + ")");
        return true;
    }
    void touchMoved(Touch* t) override { heard.push_back("moved " + std::to_string(t->id())); }
    void touchEnded(Touch* t) override { heard.push_back("ended " + std::to_string(t->id())); }
    void touchCancelled(Touch* t) override { heard.push_back("cancelled " + std::to_string(t->id())); }
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

class HostGlueMotionTest : public HostGlueThreadTest {
protected:
    static constexpr int kDown = 0, kUp = 1, kMove = 2, kCancel = 3, kPointerDown = 5, kPointerUp = 6;
    HostGlueMotionTest() {
        glue.rendererInit(1024, 768);
        engine().touches().addTargetedDelegate(&finger, 0, true);
    }
    ~HostGlueMotionTest() override { engine().touches().removeDelegate(&finger); }
    bool event(int action, int index, std::vector<std::pair<int, Vec2>> pointers) {
        return glue.motionEvent(action, index, pointers);
    }
    Finger finger;
};

TEST_F(HostGlueMotionTest, ADownStartsANewGestureCancellingWhatTheHostNeverEnded) {
    event(kDown, 0, {{0, {10, 20}}});
    event(kPointerDown, 1, {{0, {10, 20}}, {1, {30, 40}}});
    // Both ups were lost; the next gesture begins.
    event(kDown, 0, {{4, {50, 60}}});
    EXPECT_EQ(finger.take(), (std::vector<std::string>{"began 0 (10,20)", "began 1 (30,40)", "cancelled 0",
                                                       "cancelled 1", "began 4 (50,60)"}));
    EXPECT_EQ(engine().touches().liveTouchCount(), 1u);
    event(kUp, 0, {{4, {50, 60}}});
    EXPECT_EQ(finger.take(), std::vector<std::string>{"ended 4"});
}

TEST_F(HostGlueMotionTest, ADownForALiveIdEndsItsOldTouchFirst) {
    event(kDown, 0, {{0, {10, 20}}});
    // The host missed the up: the same id comes down again somewhere else.
    event(kDown, 0, {{0, {70, 80}}});
    EXPECT_EQ(finger.take(), (std::vector<std::string>{"began 0 (10,20)", "cancelled 0", "began 0 (70,80)"}));
    event(kPointerDown, 1, {{0, {70, 80}}, {2, {90, 90}}});
    event(kPointerDown, 1, {{0, {70, 80}}, {2, {95, 95}}});
    EXPECT_EQ(finger.take(), (std::vector<std::string>{"began 2 (90,90)", "cancelled 2", "began 2 (95,95)"}))
        << "a pointer down for a live id cancels that one only";
    event(kPointerUp, 1, {{0, {70, 80}}, {2, {95, 95}}});
    event(kUp, 0, {{0, {70, 80}}});
    EXPECT_EQ(finger.take(), (std::vector<std::string>{"ended 2", "ended 0"}));
}

TEST_F(HostGlueMotionTest, MalformedEventsAreRefusedAndEachKindIsLoggedOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    event(kDown, 0, {{0, {10, 20}}});
    finger.take();
    const struct {
        const char* kind;
        int action, index;
        std::vector<std::pair<int, Vec2>> pointers;
        const char* logged;  // the start of its log line
    } cases[] = {
        {"index past the pointers",
         kPointerDown,
         2,
         {{0, {10, 20}}, {1, {5, 5}}},
         "Motion event 5 refused: its action index 2 is not one of its 2 pointers"},
        {"negative index", kUp, -1, {{0, {10, 20}}}, "Motion event 1 refused: its action index -1"},
        {"NaN move", kMove, 0, {{0, {nan, 20}}}, "Motion event 2 refused: pointer 0 is at (nan, 20)"},
        {"infinite pointer down",
         kPointerDown,
         1,
         {{0, {10, 20}}, {1, {5, inf}}},
         "Motion event 5 refused: pointer 1 is at (5, inf)"},
        {"unknown action", 42, 0, {{0, {10, 20}}}, "Motion event refused: action 42 is not one of Android's"},
        {"negative action", -3, 0, {{0, {10, 20}}}, "Motion event refused: action -3 is not one of Android's"},
        {"unmasked pointer up",
         0x106,
         1,
         {{0, {10, 20}}, {1, {5, 5}}},
         "Motion event refused: action 0x106 still carries a pointer index"},
        {"duplicate ids",
         kMove,
         0,
         {{0, {10, 20}}, {0, {11, 21}}},
         "Motion event 2 refused: pointer id 0 is given twice"},
    };
    std::vector<std::string> expectedLog;
    for (const auto& c : cases) {
        const size_t before = events().logLines().size();
        EXPECT_FALSE(event(c.action, c.index, c.pointers)) << c.kind;
        EXPECT_FALSE(event(c.action, c.index, c.pointers)) << c.kind << ", again";
        EXPECT_TRUE(finger.take().empty()) << c.kind << " reaches no one";
        const std::vector<std::string> lines = events().logLines();
        const size_t added = lines.size() - before;
        // A kind already told (the second of two cases of one kind) says nothing more.
        EXPECT_LE(added, 1u) << c.kind;
        if (added == 1) {
            EXPECT_EQ(lines.back().rfind(c.logged, 0), 0u) << c.kind << ": " << lines.back();
            expectedLog.push_back(lines.back());
        }
    }
    EXPECT_EQ(expectedLog.size(), 5u) << "one line for each of the five kinds";
    // The game plays on as if nothing came: the finger is where it was, and lifts.
    EXPECT_EQ(engine().touches().liveTouchCount(), 1u);
    EXPECT_TRUE(event(kMove, 0, {{0, {12, 22}}}));
    EXPECT_TRUE(event(kUp, 0, {{0, {12, 22}}}));
    EXPECT_EQ(finger.take(), (std::vector<std::string>{"moved 0", "ended 0"}));
    // Hover and scroll are no touches, and nothing to log.
    const size_t before = events().logLines().size();
    EXPECT_FALSE(event(7, 0, {{0, {1, 1}}}));
    EXPECT_FALSE(event(8, 0, {{0, {1, 1}}}));
    EXPECT_EQ(events().logLines().size(), before);
}

}  // namespace
