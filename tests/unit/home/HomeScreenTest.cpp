/*
 * Runs the home screen on the test engine and checks what it shows, plays and asks of the host at
 * set moments. A test calls build(), moves on with stepTo(), whose times count from that build,
 * then taps or presses keys and reads the result from the screen's accessors or from the recorded
 * audio, events and host calls. The screen shares the globals music and levelNO with the tests, so
 * a special starting value has to be set before build(). Timed behaviour is often pinned by one
 * sample just before the moment and one just after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EngineTestFixture.h"
#include "GameApplication.h"
#include "HomeScreen.h"
#include "LevelSelection.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "host/HostChannel.h"

using engine::Vec2;

namespace {

// Inside one control only, with the controls where their slide-ins leave them.
constexpr Vec2 kSoundButton{55, 305};
constexpr Vec2 kPlayButton{335, 269};
constexpr Vec2 kTitleOnly{600, 637};
// The exception among these points: the title and the sun both cover it, which the overlap test
// depends on.
constexpr Vec2 kTitleAndSun{300, 650};
constexpr Vec2 kMoreApps{950, 700};
constexpr Vec2 kGarden{900, 100};  // nothing to tap there

class HomeScreenTest : public EngineTest {
protected:
    HomeScreenTest() {
        // music and levelNO are globals that outlive a test, so without this reset a test that
        // switched the sound off would change the start of the next.
        resetSharedState();
        auto host = std::make_unique<engine::RecordingHostChannel>();
        // Kept before the move because the engine takes the channel over; the tests read the
        // recorded calls through this pointer.
        host_ = host.get();
        engine().setHost(std::move(host));
    }

    // Returns the screen after the scene has started running, with the event record emptied so
    // that the scene request made here is not counted among the screen's own.
    HomeScreen* build() {
        // Read before the scene runs, so frames spent in runScene() count as time since the build.
        builtAt_ = director().frameCount();
        engine::Scene* scene = runScene(HomeScreen::scene());
        events().clear();  // from here on: what the screen does once it runs
        HomeScreen* screen = screenOf<HomeScreen>(scene);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Until `seconds` have passed since the screen was built.
    void stepTo(double seconds) { step(int(std::lround(seconds * 60)) - int(director().frameCount() - builtAt_)); }

    // Counts over the whole test, not since the last look, so callers expect running totals or
    // subtract an earlier count. The automatic title song is included.
    size_t count(const std::string& effect) const {
        const auto played = effectsPlayed();
        return size_t(std::count(played.begin(), played.end(), effect));
    }
    size_t audioCalls(const std::string& op) {
        return size_t(
            std::count_if(audio().calls.begin(), audio().calls.end(), [&](const auto& c) { return c.op == op; }));
    }
    // Gives copies, so a list held by a test does not grow when later calls are recorded.
    std::vector<engine::HostCall> hostCalls(const std::string& method) const {
        std::vector<engine::HostCall> out;
        for (const auto& c : host_->calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    // Looks at direct children only and returns the first sprite showing the picture at this
    // moment, or null, so callers check before using it.
    static engine::Sprite* childShowing(engine::Node* parent, const std::string& picture) {
        for (engine::Node* child : parent->children())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->picture() == picture)
                return sprite;
        return nullptr;
    }
    // Compares whole lines: "7" is not found in a line such as "17".
    bool logged(const std::string& line) {
        const auto lines = events().logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    engine::RecordingHostChannel* host_ = nullptr;
    // Frame number at the build. stepTo() turns seconds into frames at 60 a second and steps the
    // difference: with 72 frames gone, stepTo(1.5) steps 90 - 72 = 18. Times in one test therefore
    // have to rise.
    unsigned long long builtAt_ = 0;
};

struct SoundAtBuild {
    int music;
    float musicVolume, effectsVolume;
    bool notesVisible;
};
// GoogleTest finds this by argument lookup and uses it to name the case in failure messages,
// instead of dumping the bytes of the struct.
void PrintTo(const SoundAtBuild& c, std::ostream* os) { *os << "music " << c.music; }

// WithParamInterface adds GetParam() to a fixture that already has its Test base; TestWithParam
// would bring in a second one.
class HomeScreenSoundAtBuild : public HomeScreenTest, public ::testing::WithParamInterface<SoundAtBuild> {};

TEST_P(HomeScreenSoundAtBuild, SoundLevelsAndNotesFollowTheSoundSwitch) {
    const SoundAtBuild c = GetParam();
    // Set before build(), because the sound levels checked right after it come from this switch.
    music = c.music;
    HomeScreen* screen = build();
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), c.musicVolume);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), c.effectsVolume);

    // Before their creation the slots hold null, so code going through noteParticles() early has
    // to allow for that.
    EXPECT_EQ(screen->noteParticles()[0], nullptr) << "the notes come 0.2 s after the build";
    stepTo(0.2);
    for (engine::ParticleSystem* notes : screen->noteParticles()) {
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->isVisible(), c.notesVisible) << notes->file();
        EXPECT_EQ(notes->zOrder(), 100);
        EXPECT_EQ(notes->position(), Vec2(55, 305));
    }
}

// With the sound on the music starts at 0.3, not at full volume, while the effects are at 1. With
// it off both are 0 and the notes exist but are hidden.
INSTANTIATE_TEST_SUITE_P(OnAndOff, HomeScreenSoundAtBuild,
                         ::testing::Values(SoundAtBuild{1, 0.3f, 1, true}, SoundAtBuild{0, 0, 0, false}));

TEST_F(HomeScreenTest, ButtonsAndTitleComeInThenTheTitleIsSungAtOneAndAHalfSeconds) {
    levelNO = 3;
    HomeScreen* screen = build();
    EXPECT_GT(screen->playButton()->positionX(), 1024) << "comes in from off the right edge";
    stepTo(0.5);
    EXPECT_EQ(screen->soundShelf()->position(), Vec2(95, 225));
    EXPECT_EQ(screen->soundButton()->position(), Vec2(55, 305));
    EXPECT_EQ(screen->playButton()->position(), Vec2(335, 269));
    EXPECT_EQ(screen->title()->position(), Vec2(491, 637));

    // The song is due at frame 90. The samples are at frames 87 and 93, which leaves three frames
    // of slack on either side.
    stepTo(1.45);
    EXPECT_EQ(count("SPLASHERY .mp3"), 0u);
    EXPECT_FALSE(screen->isTitleSongPlaying());
    stepTo(1.55);
    EXPECT_EQ(count("SPLASHERY .mp3"), 1u);
    EXPECT_TRUE(screen->isTitleSongPlaying());
    EXPECT_EQ(levelNO, 3) << "only play resets the chooser's page";
}

struct TitleTap {
    double at;  // seconds after the build
    bool sings;
};
void PrintTo(const TitleTap& c, std::ostream* os) { *os << "tap at " << c.at << " s"; }

class HomeScreenTitleTap : public HomeScreenTest, public ::testing::WithParamInterface<TitleTap> {};

// The automatic song starts at 1.5 s and lasts 2 s.
TEST_P(HomeScreenTitleTap, TitleTapsAreIgnoredWhileTheTitleSongPlays) {
    const TitleTap c = GetParam();
    HomeScreen* screen = build();
    stepTo(c.at);
    // Taken after stepTo(), when the automatic song has already been counted. At 1.6 s before is
    // 1, so the difference shows what the tap alone added.
    const size_t before = count("SPLASHERY .mp3");
    tap(kTitleOnly);
    step();
    EXPECT_EQ(count("SPLASHERY .mp3") - before, c.sings ? 1u : 0u);
    // Twelve frames are 0.2 s, by which time an accepted tap has the title tilted in its wobble.
    step(12);
    EXPECT_EQ(screen->title()->rotation() != 0, c.sings) << "the title wobbles when it sings";
}

// The song fills 1.5 to 3.5 s, so 1.6 and 3.4 fall inside it and 3.6 just after.
INSTANTIATE_TEST_SUITE_P(AroundTheFirstSong, HomeScreenTitleTap,
                         ::testing::Values(TitleTap{1.6, false}, TitleTap{3.4, false}, TitleTap{3.6, true}));

TEST_F(HomeScreenTest, AcceptedTitleTapIgnoresFurtherTapsForTwoSeconds) {
    HomeScreen* screen = build();
    // Past the end of the automatic song at 3.5 s, so the tap that follows is accepted and starts
    // a new two-second lock.
    stepTo(4);
    tap(kTitleOnly);
    step();
    EXPECT_TRUE(screen->isTitleSongPlaying());
    stepSeconds(1.9);
    tap(kTitleOnly);
    step();
    EXPECT_EQ(count("SPLASHERY .mp3"), 2u);  // the automatic one and the first tap
    // Brings the time since the accepted tap to a little over 2.1 s, past the lock. The tap
    // refused at 1.9 s must not have started the two seconds anew.
    stepSeconds(0.2);
    EXPECT_FALSE(screen->isTitleSongPlaying());
    tap(kTitleOnly);
    step();
    EXPECT_EQ(count("SPLASHERY .mp3"), 3u);
}

TEST_F(HomeScreenTest, SoundOffPausesTheMusicAndSoundOnResumesItAtPointTwo) {
    HomeScreen* screen = build();
    stepTo(1);

    tap(kSoundButton);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(count("other button.mp3"), 1u) << "the click plays before the effects go quiet";
    EXPECT_TRUE(engine().audio().isBackgroundMusicPaused());
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0);
    for (engine::ParticleSystem* notes : screen->noteParticles()) EXPECT_FALSE(notes->isVisible());

    step(30);
    tap(kSoundButton);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(count("other button.mp3"), 2u);
    EXPECT_FALSE(engine().audio().isBackgroundMusicPaused());
    // The music is resumed where it paused, and at 0.2, lower than the 0.3 it has when the screen
    // is built with the sound on.
    EXPECT_EQ(audioCalls("resumeMusic"), 1u);
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 1);
    for (engine::ParticleSystem* notes : screen->noteParticles()) EXPECT_TRUE(notes->isVisible());
}

TEST_F(HomeScreenTest, SoundSwitchedOffBeforeTheNotesExistCreatesThemHidden) {
    HomeScreen* screen = build();
    screen->soundButton()->stopAllActions();
    screen->soundButton()->setPosition(kSoundButton);  // tapped while still sliding in
    tap(kSoundButton);
    // Passes 0.2 s, when the notes are created. They have to follow the switch as it is then, not
    // as it was at the build.
    stepSeconds(0.3);
    for (engine::ParticleSystem* notes : screen->noteParticles()) {
        ASSERT_NE(notes, nullptr);
        EXPECT_FALSE(notes->isVisible());
    }
}

TEST_F(HomeScreenTest, PlayLeadsToTheChooserAfterOnePointThreeSecondsAndIgnoresOtherTaps) {
    GameApplication application;  // the object that would open the store
    levelNO = 2;
    HomeScreen* screen = build();
    stepTo(1.5);

    tap(kPlayButton);
    EXPECT_EQ(levelNO, 0);
    EXPECT_EQ(count("play button.mp3"), 1u);
    // The return type is spelled out because the lambda returns both a ParticleSystem pointer and
    // nullptr, from which no single type can be deduced. The search is by file name, as the
    // sparkle is reached here only as a child of the screen.
    const auto* sparkle = [&]() -> engine::ParticleSystem* {
        for (engine::Node* child : screen->children())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child); p && p->file() == "Play_btn_particale.plist")
                return p;
        return nullptr;
    }();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->zOrder(), 200);
    EXPECT_EQ(sparkle->position(), Vec2(335, 269));

    stepTo(1.9);  // 0.4 s after play, while the chooser is coming
    tap(kSoundButton);
    tap(kPlayButton);
    tap(kMoreApps);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(count("other button.mp3"), 0u);
    EXPECT_EQ(count("play button.mp3"), 1u);
    // This says something only because the application object exists: without it an empty list
    // could also mean that nobody was there to open the address.
    EXPECT_TRUE(hostCalls("openURL").empty()) << "the more-apps button is off too";
    EXPECT_FALSE(logged("103"));

    backKey();  // still answered while the screen waits to leave
    EXPECT_EQ(hostCalls("getInstance").size(), 1u);

    // Play was tapped at 1.5 s, so the change is due at 2.8 s and is sampled 0.1 s before and
    // after.
    stepTo(2.7);
    EXPECT_EQ(screenOf<HomeScreen>(director().runningScene()), screen);
    stepTo(2.9);
    EXPECT_NE(screenOf<LevelSelection>(director().runningScene()), nullptr);
    const auto requests = events().ofKind("sceneRequested");
    // Exactly one request, although play was tapped twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].op, "none");
}

TEST_F(HomeScreenTest, OneTapOnOverlappingControlsTriggersEach) {
    HomeScreen* screen = build();
    stepTo(4);
    tap(kTitleAndSun);
    // One is the automatic song at 1.5 s, the other comes from this tap.
    EXPECT_EQ(count("SPLASHERY .mp3"), 2u);
    step(12);  // the sun swells to 1.2 over 0.2 s
    EXPECT_GT(screen->sun()->scale(), 1.05f);
}

TEST_F(HomeScreenTest, BackKeyWakesAfterOneSecondAndOnlyTellsTheHost) {
    // The key is switched on at 1 s; the presses at 0.9 and 1.1 s lie on either side. A press
    // before that is dropped, not kept for later.
    HomeScreen* screen = build();
    stepTo(0.9);
    backKey();
    EXPECT_TRUE(hostCalls("getInstance").empty());

    stepTo(1.1);
    backKey();
    backKey();
    const auto calls = hostCalls("getInstance");
    ASSERT_EQ(calls.size(), 2u) << "the back key stays on";
    EXPECT_EQ(calls[0].role, "activity");
    EXPECT_TRUE(calls[0].args.empty());
    // Two seconds, longer than the 1.3 s that play needs to change scenes, so a delayed scene
    // change would show up as well.
    step(120);
    EXPECT_EQ(screenOf<HomeScreen>(director().runningScene()), screen);
    EXPECT_TRUE(events().ofKind("sceneRequested").empty());
}

TEST_F(HomeScreenTest, MoreAppsButtonShowsAfterOneSecondAndOpensThePublishersStorePage) {
    GameApplication application;  // the object that opens URLs
    build();
    stepTo(0.9);
    EXPECT_TRUE(hostCalls("showMore").empty());
    stepTo(1.1);
    EXPECT_EQ(hostCalls("showMore").size(), 1u);

    tap(kMoreApps);
    EXPECT_TRUE(logged("103"));
    const auto opened = hostCalls("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].role, "activityBase");
    // The name is the build's setting ("Tiara Games" unless configured); its encoding is tested below.
    EXPECT_EQ(opened[0].args, std::vector<std::string>{HomeScreen::moreAppsURL(HomeScreen::publisherStoreName())});
    // The JNI descriptor of a method that takes one Java String and returns nothing; it has to
    // match the single argument above.
    EXPECT_EQ(opened[0].signature, "(Ljava/lang/String;)V");
}

TEST_F(HomeScreenTest, MoreAppsHandlerOpensTheStoreOnlyForItsOwnTag) {
    GameApplication application;
    HomeScreen* screen = build();
    // Calls the handler directly with a node that is in no scene. The tag is logged whichever it
    // is, but the store opens for the button's own tag, 103, and not for 7.
    auto stranger = engine::Node::create();
    stranger->setTag(7);
    screen->menu_Action(stranger.get());
    EXPECT_TRUE(logged("7"));
    EXPECT_TRUE(hostCalls("openURL").empty());
}

TEST(MoreAppsURL, PublisherNameIsEncodedAsAQueryValue) {
    struct Case {
        const char* name;
        const char* url;
    };
    // The literal starting with \xC3 is split after \x9C because a hex escape takes in as many hex
    // digits as follow, and the b and e of "ber" are hex digits.
    for (const Case c : {
             // A space becomes %20, not a plus sign, and reserved characters are escaped so that
             // they cannot end the query value. Letters, digits and - _ . ~ stay as they are, and
             // text beyond ASCII is escaped byte by byte from its UTF-8 form.
             Case{"Tiara Games", "market://search?q=pub:Tiara%20Games"},
             Case{"A&B=C+D#E?", "market://search?q=pub:A%26B%3DC%2BD%23E%3F"},
             Case{"Jeux_Tiara-1.0~", "market://search?q=pub:Jeux_Tiara-1.0~"},
             Case{"\xC3\x9C"
                  "ber",
                  "market://search?q=pub:%C3%9Cber"},
             Case{"", "market://search?q=pub:"},
         }) {
        EXPECT_EQ(HomeScreen::moreAppsURL(c.name), c.url) << c.name;
    }
}

TEST_F(HomeScreenTest, EyesFollowTheFingerAndGlideBackWhenItLifts) {
    HomeScreen* screen = build();
    const Vec2 restL = screen->eyeballLeft()->position();
    const Vec2 restR = screen->eyeballRight()->position();
    EXPECT_EQ(restL, Vec2(600, 423));
    EXPECT_EQ(restR, Vec2(645, 420));

    touchDown(kGarden);
    touchMove(kGarden);
    // The eyes move by 0.008 of the way from their rest point to the finger: for the left one
    // (300, -323) * 0.008 = (2.4, -2.584), giving (602.4, 420.416). The offset is taken from the
    // rest point, so touching and moving at one spot must not add up.
    const Vec2 followedL = restL + (kGarden - restL) * 0.008f;
    EXPECT_NEAR(screen->eyeballLeft()->positionX(), followedL.x, 1e-3);
    EXPECT_NEAR(screen->eyeballLeft()->positionY(), followedL.y, 1e-3);
    EXPECT_EQ(screen->lastTouchPoint(), kGarden);

    touchUp(kGarden);
    EXPECT_TRUE(logged("ccp(POSX*900,POSY*100)"));
    stepSeconds(0.2);
    EXPECT_EQ(screen->eyeballLeft()->position(), restL);
    EXPECT_EQ(screen->eyeballRight()->position(), restR);
}

TEST_F(HomeScreenTest, BlinkAndWaveKeepTheIntervalsDrawnAtTheBuild) {
    HomeScreen* screen = build();
    // The intervals are drawn at random from whole seconds, so the test accepts any of the three
    // values and then holds the screen to the one it got.
    const float blinkEvery = screen->rig().blinkInterval();
    const float waveEvery = screen->rig().waveInterval();
    EXPECT_TRUE(std::set<float>({3, 4, 5}).count(blinkEvery)) << blinkEvery;
    EXPECT_TRUE(std::set<float>({1, 2, 3}).count(waveEvery)) << waveEvery;

    // Frames at which a blink (the eyelids leave the open picture) and a wave start.
    std::vector<unsigned long long> blinks, waves;
    std::string eyelid = screen->eyelids()->picture();
    std::string hand = screen->wavingHand()->picture();
    // 31 seconds are enough for the slowest draw: a blink every 5 s starts about 6 times and a
    // wave every 3 s about 10 times, which covers the minimums asserted below.
    for (int frame = 0; frame < 60 * 31; ++frame) {
        step();
        const std::string nowEyelid = screen->eyelids()->picture();
        const std::string nowHand = screen->wavingHand()->picture();
        // Both pictures are compared, so the second eyelid picture counts as a start only when it
        // follows the open one, not when it is reached from another picture.
        if (nowEyelid == "P1_char2_eye_ani_2.png" && eyelid == "P1_char2_eye_ani_1.png")
            blinks.push_back(director().frameCount());
        if (nowHand == "girl_R-hand08-01.png" && hand != nowHand) waves.push_back(director().frameCount());
        eyelid = nowEyelid;
        hand = nowHand;
    }
    ASSERT_GE(blinks.size(), 5u);
    ASSERT_GE(waves.size(), 9u);
    // Gaps are compared as exact frame counts, 240 for an interval of 4 s, so drift between rounds
    // fails the test. The wait before the first blink is not checked.
    for (size_t i = 1; i < blinks.size(); ++i) EXPECT_EQ(blinks[i] - blinks[i - 1], std::lround(blinkEvery * 60));
    for (size_t i = 1; i < waves.size(); ++i) EXPECT_EQ(waves[i] - waves[i - 1], std::lround(waveEvery * 60));
}

TEST_F(HomeScreenTest, OnlyTheHeadLayerBreathes) {
    HomeScreen* screen = build();
    stepTo(2);
    // One breath takes 5 s: at 2 s the head layer is 3 up and 1% larger, at 5 s it is back at
    // rest. The body layer keeps its scale.
    EXPECT_NEAR(screen->headLayer()->positionY(), 3, 1e-3);
    EXPECT_NEAR(screen->headLayer()->scale(), 1.01f, 1e-4);
    EXPECT_EQ(screen->bodyLayer()->scale(), 1);
    stepTo(5);
    EXPECT_NEAR(screen->headLayer()->positionY(), 0, 1e-3);
    EXPECT_NEAR(screen->headLayer()->scale(), 1, 1e-4);
}

// Each decoration at the end of the first and of the second half of its loop
// (scales are multiples of W/1024, angles in degrees).
TEST_F(HomeScreenTest, DecorationsIdleInTheirOwnLoops) {
    // The A values hold after half seconds and the B values after twice that. For L_obj01.png this
    // means scale 1.2 and angle -5 at 3.5 s, then scale 1 and angle 5 at 7 s.
    struct Case {
        const char* picture;
        float half;  // seconds
        float scaleA, angleA, scaleB, angleB;
    };
    constexpr Case kCases[] = {
        {"image_flower.png", 3.5f, 1, 2, 1, 0},  {"M_obj01.png", 3.5f, 1.05f, 0, 1, 0},
        {"L_obj02.png", 4.5f, 1, -5, 1, 5},      {"L_obj01.png", 3.5f, 1.2f, -5, 1, 5},
        {"R_obj03.png", 4.5f, 1, 5, 1, -5},      {"R_obj02.png", 3.5f, 1, 0, 1, 0},  // still
        {"R_obj01.png", 3.5f, 0.9f, 0.1f, 1, 0}, {"top_r_obj01.png", 5.5f, 1, -1, 1, 0},
        {"top_r_obj02.png", 5.5f, 1, -5, 1, 0},  {"top_l_obj02.png", 5.5f, 1, -5, 1, 0},
        {"top_l_obj01.png", 3.5f, 1, 2, 1, 0},   {"image_grass.png", 3.5f, 1, 2, 1, 0},
    };
    struct Check {
        double at;
        const Case* c;
        bool firstHalf;
    };
    std::vector<Check> checks;
    for (const Case& c : kCases) {
        checks.push_back({c.half, &c, true});
        checks.push_back({2.0 * c.half, &c, false});
    }
    // One screen serves the whole table and time only moves forward, so the checks are put in
    // order of time. Rows due at the same moment keep their table order.
    std::stable_sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.at < b.at; });

    HomeScreen* screen = build();
    for (const Check& check : checks) {
        stepTo(check.at);
        SCOPED_TRACE(std::string(check.c->picture) + (check.firstHalf ? " first half" : " second half"));
        // Looked up again for each check, by the picture, so a decoration has to stay a direct
        // child of the screen and keep its picture.
        engine::Sprite* prop = childShowing(screen, check.c->picture);
        ASSERT_NE(prop, nullptr);
        const float scale = check.firstHalf ? check.c->scaleA : check.c->scaleB;
        EXPECT_NEAR(prop->scaleX(), scale, 1e-4);
        EXPECT_NEAR(prop->scaleY(), scale, 1e-4);
        EXPECT_NEAR(prop->rotation(), check.firstHalf ? check.c->angleA : check.c->angleB, 1e-4);
    }
}

// Once in place, the sound button throbs every 0.7 s and the play button
// stretches up twice every 5.8 s.
TEST_F(HomeScreenTest, ButtonsThrobOnceTheyAreIn) {
    struct Case {
        double at;
        float soundScale;
        float playScaleY;
    };
    // The sound button is in place at 0.5 s, peaks at 0.8, dips at 1.0 and is done at 1.2, one
    // round of 0.7 s. The play button is stretched at 5.7 and 6.1 s and again at 11.5, which is
    // 5.7 + 5.8.
    constexpr Case kCases[] = {
        {0.5, 1, 1},    {0.8, 1.1f, 1}, {1.0, 0.9f, 1}, {1.2, 1, 1}, {5.5, 1, 1},
        {5.7, 1, 1.1f}, {5.9, 1, 1},    {6.1, 1, 1.1f}, {6.3, 1, 1}, {11.5, 1, 1.1f},
    };
    HomeScreen* screen = build();
    for (const Case& c : kCases) {
        stepTo(c.at);
        SCOPED_TRACE(c.at);
        // The sound button goes on throbbing every 0.7 s, so later rows catch it at odd points of
        // a round; their soundScale is not read.
        if (c.at <= 1.2) {
            EXPECT_NEAR(screen->soundButton()->scaleX(), c.soundScale, 1e-4);
            EXPECT_NEAR(screen->soundButton()->scaleY(), c.soundScale, 1e-4);
        }
        // The play button stretches in height alone, so its width has to stay at 1 in every row.
        EXPECT_NEAR(screen->playButton()->scaleX(), 1, 1e-4);
        EXPECT_NEAR(screen->playButton()->scaleY(), c.playScaleY, 1e-4);
    }
}

}  // namespace
