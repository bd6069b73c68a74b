// The common frame of every screen: the layout rule, one-touch handlers, the
// back key that wakes after a second, and the activities' way out.

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "LevelSelection.h"
#include "ScreenFrame.h"
#include "SharedState.h"
#include "actions/Action.h"

using namespace engine;

namespace {

// A small activity that remembers the touches it was handed.
class TestActivity : public ActivityScreen {
public:
    static std::unique_ptr<Scene> scene() { return makeScreenScene<TestActivity>(); }
    bool init() override {
        if (!ScreenLayer::init()) return false;
        finishBuild();
        return true;
    }
    void touchesBegan(const TouchSet& touches) override { began.push_back(touchLocation(touches)); }
    std::vector<Vec2> began;
};

class ScreenFrameTest : public EngineTest {
protected:
    ScreenFrameTest() { resetSharedState(); }
    // Runs the activity; the events of starting it are forgotten.
    TestActivity* start() {
        TestActivity* activity = screenOf<TestActivity>(runScene(TestActivity::scene()));
        events().clear();
        audio().calls.clear();
        return activity;
    }
};

TEST_F(ScreenFrameTest, BackKeyDoesNothingDuringTheFirstSecond) {
    start();
    stepSeconds(0.9);
    backKey();
    step();
    EXPECT_TRUE(events().ofKind("sceneRequested").empty());
}

TEST_F(ScreenFrameTest, TheBackKeyWakesExactlyOneSecondAfterTheScreenEnters) {
    TestActivity* activity = start();  // entered, and one frame stepped
    EXPECT_FALSE(activity->isKeypadEnabled());
    step(58);
    EXPECT_FALSE(activity->isKeypadEnabled());
    step();
    EXPECT_TRUE(activity->isKeypadEnabled());
}

// The chooser is built when the back key is pressed, but its timers start only
// when it enters at the start of the fade: its back key wakes as the fade ends.
TEST_F(ScreenFrameTest, TheDestinationsTimersStartWhenItEntersAtTheStartOfTheFade) {
    start();
    stepSeconds(1.0);
    backKey();
    LevelSelection* chooser = screenOf<LevelSelection>(director().nextScene());
    ASSERT_NE(chooser, nullptr);
    step();  // the fade starts; the chooser enters
    ASSERT_TRUE(director().isInTransition());
    EXPECT_TRUE(chooser->isRunning());
    step(59);
    EXPECT_FALSE(chooser->isKeypadEnabled());
    step();
    EXPECT_TRUE(chooser->isKeypadEnabled());
    EXPECT_FALSE(director().isInTransition());
}

// A build that fails leaves the scene empty, and the layer goes with nothing left behind.
class FailingScreen : public ScreenLayer {
public:
    bool init() override {
        if (!ScreenLayer::init()) return false;
        scheduleOnce(&ScreenLayer::EnabledKeyBack, 1.0f);
        runAction(engine::moveBy(1, {1, 0}));
        return false;
    }
};

TEST_F(ScreenFrameTest, AFailedBuildLeavesTheSceneEmpty) {
    std::unique_ptr<Scene> scene = makeScreenScene<FailingScreen>();
    EXPECT_EQ(scene->childrenCount(), 0u);
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    EXPECT_EQ(engine().actions().totalCount(), 0u);
    runScene(std::move(scene));
    stepSeconds(2);
}

TEST_F(ScreenFrameTest, BackKeyInAnActivityFadesToTheChooserWithEverythingOff) {
    TestActivity* activity = start();
    stepSeconds(1.0);
    backKey();
    EXPECT_FALSE(activity->isKeypadEnabled());
    EXPECT_FALSE(activity->isTouchEnabled());
    ASSERT_EQ(events().ofKind("sceneRequested").size(), 1u);
    EXPECT_EQ(events().ofKind("sceneRequested")[0].op, "fade");
    EXPECT_FLOAT_EQ(events().ofKind("sceneRequested")[0].value, 1.0f);
    EXPECT_EQ(audio().calls.back().op, "stopAllEffects");

    // A second press during the fade reaches nobody.
    step(30);
    backKey();
    EXPECT_EQ(events().ofKind("sceneRequested").size(), 1u);

    step(31);
    EXPECT_NE(screenOf<LevelSelection>(director().runningScene()), nullptr);
}

// The destination is built (and its sounds started) before the fade begins.
class BuiltBeforeFade : public EngineListener {
public:
    void onSceneRequested(const char*, float, Scene* destination) override {
        builtAtRequest = screenOf<LevelSelection>(destination) != nullptr;
    }
    bool builtAtRequest = false;
};

TEST_F(ScreenFrameTest, TheDestinationIsBuiltBeforeTheFadeStarts) {
    BuiltBeforeFade probe;
    engine().addListener(&probe);
    start();
    stepSeconds(1.0);
    backKey();
    engine().removeListener(&probe);
    EXPECT_TRUE(probe.builtAtRequest);
}

TEST_F(ScreenFrameTest, OnASixteenByNineScreenTheCentreStaysTheCentre) {
    director().setFrameSize({1920, 1080});
    TestActivity* activity = start();
    EXPECT_EQ(director().winSize(), Size(1024, 768));
    EXPECT_EQ(layout::pos(512, 384), Vec2(512, 384));
    EXPECT_FLOAT_EQ(layout::fit(), 1.0f);

    engine().touches().handleTouches(TouchPhase::Began, {{0, Vec2(960, 540)}});
    ASSERT_EQ(activity->began.size(), 1u);
    EXPECT_NEAR(activity->began[0].x, 512, 1e-3);
    EXPECT_NEAR(activity->began[0].y, 384, 1e-3);
}

TEST_F(ScreenFrameTest, SeveralFingersAreHandledAsOneTouch) {
    TestActivity* activity = start();
    engine().touches().handleTouches(TouchPhase::Began, {{0, Vec2(100, 100)}, {1, Vec2(900, 600)}});
    ASSERT_EQ(activity->began.size(), 1u);
    const Vec2 p = activity->began[0];
    const bool oneOfThem = (p == Vec2(100, 668)) || (p == Vec2(900, 168));
    EXPECT_TRUE(oneOfThem) << p.x << "," << p.y;
}

}  // namespace
