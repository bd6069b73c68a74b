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

// The launch steps as the host and the player see them, in their order: the
// track starts looping, the levels are set, the host's two settings are written
// (the ratio flushed at once), and the title screen, built by then, runs first.
TEST_F(GameApplicationTest, LaunchRunsItsStepsInOrder) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    std::vector<std::string> trace;
    for (const RecordedEvent& e : events().events)
        if (e.kind != "log") trace.push_back(e.toString());
    const std::vector<std::string> launchSteps = {
        "music play \"MAIN SCREEN.mp3\" loop 1",
        "music volume \"MAIN SCREEN.mp3\" 0",
        "effect volume 1",
        "setting setFloat \"Scale_Ratio\" 1",
        "setting flush",
        "setting setBool \"Ad_Gravity_Bottom\" true",
    };
    ASSERT_GE(trace.size(), launchSteps.size());
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + long(launchSteps.size())), launchSteps);
    // Then the title screen is built (its own levels come here) and run with no transition.
    const auto requested = std::find(trace.begin(), trace.end(), "sceneRequested none \"HomeScreen\" 0");
    ASSERT_NE(requested, trace.end());
    ASSERT_NE(requested + 1, trace.end());
    EXPECT_EQ(*(requested + 1), "sceneRunning \"HomeScreen\"");
    // Running at once: no frame is needed for the title screen to be the first scene.
    EXPECT_NE(screenOf<HomeScreen>(director().runningScene()), nullptr);
    // The ratio is on disk; the gravity waits for a later flush.
    FileSettings onDisk(dynamic_cast<FileSettings&>(settings()).path());
    EXPECT_FLOAT_EQ(onDisk.getFloat("Scale_Ratio"), 1.0f);
    EXPECT_FALSE(onDisk.has("Ad_Gravity_Bottom"));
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

TEST_F(GameApplicationTest, WithSoundOffTheTitleScreenSilencesWhatLaunchSet) {
    music = 0;
    launch();
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0.0f);
}

// Background: loop stopped, then the music silenced and paused, then every
// effect paused. Foreground: loop started, the music resumed and turned up
// (sound on only), the effects resumed.
TEST_F(GameApplicationTest, BackgroundAndForegroundStepsRunInOrder) {
    struct Steps : EngineListener {
        std::vector<std::string> seen;
        static std::string loop() {
            return Engine::current().director().isAnimating() ? " (loop running)" : " (loop stopped)";
        }
        void onMusic(const char* op, const std::string&, bool, float value) override {
            seen.push_back(std::string(op) +
                           (std::string(op) == "volume" ? " " + std::to_string(int(value * 10)) : "") + loop());
        }
        void onEffect(const char* op, const std::string&, bool, unsigned, float) override {
            seen.push_back("effects " + std::string(op) + loop());
        }
    };
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        music = sound;
        Steps steps;
        engine().addListener(&steps);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        engine().removeListener(&steps);
        std::vector<std::string> expected = {"volume 0 (loop stopped)", "pause (loop stopped)",
                                             "effects pauseAll (loop stopped)", "resume (loop running)"};
        if (sound == 1) expected.push_back("volume 10 (loop running)");
        expected.push_back("effects resumeAll (loop running)");
        EXPECT_EQ(steps.seen, expected);
    }
}

// Levels after the host pauses and resumes the app, with sound on and off.
struct RoundTrip {
    int music;
    float musicVolume;
    float effectsVolume;
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << "music " << c.music; }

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
    director().runningScene()->scheduleTimer(
        TimerKey::number(7), [&] { ++fired; }, 0.5f, false);
    app.applicationDidEnterBackground();
    stepSeconds(2);
    EXPECT_EQ(fired, 0);
    app.applicationWillEnterForeground();
    stepSeconds(0.5);
    EXPECT_EQ(fired, 1);
}

}  // namespace
