// The application object: what launch, background and foreground leave behind.

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "GameApplication.h"
#include "HomeScreen.h"
#include "SharedState.h"

using namespace engine;

namespace {

class GameApplicationTest : public EngineTest {
protected:
    GameApplicationTest() { resetSharedState(); }
    ~GameApplicationTest() override { resetSharedState(); }

    void launch() {
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        step();
    }

    std::vector<std::string> settingOps() {
        std::vector<std::string> ops;
        for (const RecordedEvent& e : events().ofKind("setting")) ops.push_back(e.op + " " + e.name);
        return ops;
    }

    GameApplication app;
};

TEST_F(GameApplicationTest, LaunchStartsTheOneTrackAndRunsTheTitleScreen) {
    launch();
    EXPECT_EQ(audio().calls.front().op, "playMusic");
    EXPECT_EQ(engine().audio().backgroundMusic(), "MAIN SCREEN.mp3");
    EXPECT_NE(screenOf<HomeScreen>(director().runningScene()), nullptr);
    EXPECT_EQ(director().winSize(), Size(1024, 768));
    EXPECT_DOUBLE_EQ(director().animationInterval(), 1.0 / 60);
}

TEST_F(GameApplicationTest, LaunchWritesTheHostsSettingsScaleRatioFlushedFirst) {
    launch();
    const std::vector<std::string> expected = {"setFloat Scale_Ratio", "flush ", "setBool Ad_Gravity_Bottom"};
    std::vector<std::string> ops = settingOps();
    ASSERT_GE(ops.size(), expected.size());
    ops.resize(expected.size());
    EXPECT_EQ(ops, expected);
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(settings().getBool("Ad_Gravity_Bottom"));
}

TEST_F(GameApplicationTest, LaunchHooksMakeNoHostCalls) {
    launch();
    EXPECT_TRUE(events().ofKind("hostCall").empty());
}

TEST_F(GameApplicationTest, WithSoundOnTheMusicIsAtThreeTenthsFromTheFirstFrame) {
    launch();
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 1.0f);
}

// Levels after the host pauses and resumes the app, with sound on and off.
struct RoundTrip {
    int music;
    float musicVolume;
    float effectsVolume;
};

class BackgroundRoundTrip : public GameApplicationTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(BackgroundRoundTrip, LevelsAfterComingBack) {
    const RoundTrip& c = GetParam();
    launch();
    music = c.music;
    engine().audio().setEffectsVolume(c.effectsVolume);  // what the screens left

    app.applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(engine().audio().isBackgroundMusicPaused());
    EXPECT_FALSE(director().isAnimating());

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_FALSE(engine().audio().isBackgroundMusicPaused());
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), c.musicVolume);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), c.effectsVolume);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, BackgroundRoundTrip,
                         ::testing::Values(RoundTrip{1, 1.0f, 1.0f},    // full volume, not the screens' 0.3
                                           RoundTrip{0, 0.0f, 0.0f}));  // silent as it went away

TEST_F(GameApplicationTest, NothingRunsWhileInTheBackground) {
    launch();
    int fired = 0;
    director().runningScene()->scheduleTimer(TimerKey::number(7), [&] { ++fired; }, 0.5f, false);
    app.applicationDidEnterBackground();
    stepSeconds(2);
    EXPECT_EQ(fired, 0);
    app.applicationWillEnterForeground();
    stepSeconds(0.5);
    EXPECT_EQ(fired, 1);
}

}  // namespace
