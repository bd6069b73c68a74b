// The character's eyes, blink, wave, breathing and lips on a test screen,
// with the title screen's, the chooser's, the pool's and the bath's values.

#include <gmock/gmock.h>

#include "RigTestScreen.h"

using engine::Vec2;

namespace {

// Where the title's eyes rest. Some tests compare against these exactly, so a glide has to land on
// them and not merely near them.
constexpr Vec2 kTitleRestLeft{600, 423};
constexpr Vec2 kTitleRestRight{645, 420};
constexpr const char* kOpenEyes = "P1_char2_eye_ani_1.png";
constexpr const char* kBathSmile = "P1_char1_lips_1.png";

}  // namespace

// --- Eyes --------------------------------------------------------------------

struct FollowCase {
    const char* what;
    const CharacterValues* values;
    const CharacterPlaces* places;
    Vec2 touch;
    // Where each eye should be after the touch; the two differ because each starts from its own
    // rest position.
    Vec2 left, right;
};

// The eye goes from its rest towards the touch by a fixed share of the distance. On the title this
// is 0.008: a touch at (0, 0) takes the left eye from (600, 423) to 600 - 4.8 = 595.2 and 423 -
// 3.384 = 419.616. The bath's numbers fit 0.002 of the way from (400, 575).
TEST_F(RigTest, EyeballsMoveTheFollowFactorOfTheWayToTheFinger) {
    const FollowCase cases[] = {
        {"title, at the left eye's rest: that eye stays",
         &kHomeScreenRig,
         &kTitlePlaces,
         {600, 423},
         {600, 423},
         {644.64f, 420.024f}},
        {"title, bottom-left corner", &kHomeScreenRig, &kTitlePlaces, {0, 0}, {595.2f, 419.616f}, {639.84f, 416.64f}},
        {"title, top-right corner",
         &kHomeScreenRig,
         &kTitlePlaces,
         {1024, 768},
         {603.392f, 425.76f},
         {648.032f, 422.784f}},
        {"bath, bottom-left corner", &kBathViewRig, &kBathPlaces, {0, 0}, {399.2f, 573.85f}, {446.106f, 570.856f}},
    };
    for (const FollowCase& c : cases) {
        RigTestScreen screen(*c.values, *c.places);
        ASSERT_TRUE(screen.init());
        screen.charEyeRotateStart(c.touch);
        // Set at once, without waiting for a frame.
        expectAt(screen.eyeLeft, c.left, c.what);
        expectAt(screen.eyeRight, c.right, c.what);
    }
}

// The glide takes 12 frames, 0.2 s at 60 frames a second. Its duration is fixed: from (0, 0) the
// left eye has 4.8 units to travel in x, from (610, 430) only 0.08, and both must be half way at
// frame 6.
TEST_F(RigTest, LiftingTheFingerGlidesBothEyesToRestInExactlyATwentiethOfTheTimeWhateverTheDistance) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces);
    for (Vec2 touch : {Vec2{0, 0}, Vec2{1024, 768}, Vec2{610, 430}}) {
        screen->charEyeRotateStart(touch);
        const Vec2 from = screen->eyeLeft->position();
        screen->charEyeRotateStop();
        step(6);
        expectAt(screen->eyeLeft, from + (kTitleRestLeft - from) * 0.5f, "half way after 0.1 s");
        step(5);
        EXPECT_NE(screen->eyeLeft->position(), kTitleRestLeft) << "still gliding after 11 frames";
        step(1);
        EXPECT_EQ(screen->eyeLeft->position(), kTitleRestLeft);
        EXPECT_EQ(screen->eyeRight->position(), kTitleRestRight);
    }
}

TEST_F(RigTest, AMoveDuringTheGlideBackDoesNotInterruptIt) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces);
    screen->charEyeRotateStart({0, 0});
    const Vec2 from = screen->eyeLeft->position();
    screen->charEyeRotateStop();
    step(3);

    screen->charEyeRotateStart({1024, 768});
    step(1);
    // The fourth frame of twelve. The glide computes its position from its own start, not from
    // where the touch put the eye, so x is 595.2 + 4.8 x 4 / 12 = 596.8.
    expectAt(screen->eyeLeft, from + (kTitleRestLeft - from) * (4.0f / 12.0f), "the glide sets the position again");
    step(8);
    EXPECT_EQ(screen->eyeLeft->position(), kTitleRestLeft) << "the glide lands on time";

    // Once the glide has landed, the finger leads again.
    screen->charEyeRotateStart({1024, 768});
    // With no glide left to overwrite it, the touch position survives a frame.
    step(1);
    expectAt(screen->eyeLeft, {603.392f, 425.76f});
}

// --- Blink and wave ------------------------------------------------------------

TEST_F(RigTest, ABlinkPlaysItsFramesOverTheEyeballsWithoutMovingThem) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces);
    // Turns the eyes away from rest first, so a blink that put them back there would show.
    screen->charEyeRotateStart({0, 0});
    const Vec2 left = screen->eyeLeft->position();
    const Vec2 right = screen->eyeRight->position();

    screen->eye_animation_girl();
    // Starts with the picture set by the call itself, then adds one only when it changes, so a
    // frame held for several steps counts once.
    std::vector<std::string> shown{screen->eyelids->picture()};
    for (int frame = 0; frame < 60; ++frame) {
        step();
        if (screen->eyelids->picture() != shown.back()) shown.push_back(screen->eyelids->picture());
        ASSERT_EQ(screen->eyeLeft->position(), left) << "frame " << frame;
        ASSERT_EQ(screen->eyeRight->position(), right) << "frame " << frame;
    }
    const std::vector<std::string> blink(rig_frames::kGirlBlink, std::end(rig_frames::kGirlBlink));
    EXPECT_EQ(shown, blink);
    EXPECT_EQ(screen->eyelids->picture(), kOpenEyes) << "the eyes end open";
}

struct IdleTimerCase {
    const char* screen;
    const CharacterValues* values;
    std::vector<float> blinkChoices;
    std::vector<float> waveChoices;
};

// googletest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// failures then show the screen's name instead of raw bytes.
void PrintTo(const IdleTimerCase& c, std::ostream* os) { *os << c.screen; }

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class IdleTimersTest : public RigTest, public ::testing::WithParamInterface<IdleTimerCase> {};

TEST_P(IdleTimersTest, BlinkAndWaveRepeatAtTheScreensIntervalsDrawnOnce) {
    const IdleTimerCase& c = GetParam();
    RigTestScreen* screen = show(*c.values, kTitlePlaces);
    screen->startIdleTimers();
    const double start = now();
    // The intervals come from a set of choices, so the test asks the rig which were drawn instead
    // of assuming one.
    const float blink = screen->rig.blinkInterval();
    const float wave = screen->rig.waveInterval();
    EXPECT_THAT(c.blinkChoices, ::testing::Contains(blink));
    EXPECT_THAT(c.waveChoices, ::testing::Contains(wave));

    stepTo(start + blink - 1.0 / 60);
    EXPECT_EQ(screen->blinks, 0);
    step();
    EXPECT_EQ(screen->blinks, 1);
    stepTo(start + 3 * blink);
    EXPECT_EQ(screen->blinks, 3) << "the same interval every time";
    // Whole wave intervals elapsed so far. The 1e-6 keeps a quotient that rounds to just under a
    // whole number from losing a wave: with a blink of 4 and a wave of 3, 12 / 3 may come out as
    // 3.9999999 and must count as 4.
    const int wavesDue = int((now() - start) / double(wave) + 1e-6);
    EXPECT_EQ(screen->waves, wavesDue);
}

INSTANTIATE_TEST_SUITE_P(Screens, IdleTimersTest,
                         ::testing::Values(IdleTimerCase{"title", &kHomeScreenRig, {3, 4, 5}, {1, 2, 3}},
                                           IdleTimerCase{"chooser", &kLevelSelectionRig, {1.5f}, {1.5f}}),
                         [](const auto& info) { return std::string(info.param.screen); });

TEST_F(RigTest, TheHandKeepsTheLastWaveFrameAfterWaving) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces);
    screen->girl_animation();
    EXPECT_EQ(picturesOver(screen->hand, 30),
              (std::vector<std::string>{"girl_R-hand08-01.png", "girl_R-hand08-02.png", "girl_R-hand08-03.png"}));
    EXPECT_EQ(screen->hand->numberOfRunningActions(), 0u);
}

// --- Breathing -----------------------------------------------------------------

struct BreathSample {
    double after;  // seconds after Character_Breathing
    Vec2 body;
    float bodyScale;
    Vec2 head;
    float headScale;
};

void expectBreath(const RigTestScreen& screen, const BreathSample& s) {
    SCOPED_TRACE(testing::Message() << s.after << " s into the breathing");
    expectAt(screen.bodyLayer, s.body, "body");
    expectAt(screen.headLayer, s.head, "head");
    // Scales differ from 1 by as little as 0.007, so the tolerance has to be far smaller than
    // that.
    EXPECT_NEAR(screen.bodyLayer->scale(), s.bodyScale, 1e-5f);
    EXPECT_NEAR(screen.headLayer->scale(), s.headScale, 1e-5f);
}

TEST_F(RigTest, TheTitleHeadRisesAndSwellsOver2sAndSettlesOver3s) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces);
    screen->Character_Breathing();
    const double start = now();
    // A cycle lasts 2 + 3 = 5 s. At 3.5 s the head is half way down, at 7 s it is at the top of
    // the second cycle.
    const BreathSample samples[] = {
        {2.0, {0, 0}, 1, {0, 3}, 1.01f},
        {3.5, {0, 0}, 1, {0, 1.5f}, 1.005f},
        {5.0, {0, 0}, 1, {0, 0}, 1},
        {7.0, {0, 0}, 1, {0, 3}, 1.01f},
    };
    for (const BreathSample& s : samples) {
        stepTo(start + s.after);
        expectBreath(*screen, s);
    }
}

TEST_F(RigTest, ThePoolBodyOnlyPulsesWhileTheHeadSettlesUpAndLeft) {
    RigTestScreen* screen = show(kPoolViewRig, kTitlePlaces);
    screen->Character_Breathing();
    const double start = now();
    // The head stays at (-2, 3) while only its scale returns to 1. The sample at 7 s shows that
    // the second cycle does not add the offset again, which would give (-4, 6).
    const BreathSample samples[] = {
        {2.0, {0, 0}, 1.007f, {-2, 3}, 1.007f},
        {5.0, {0, 0}, 1, {-2, 3}, 1},
        {7.0, {0, 0}, 1.007f, {-2, 3}, 1.007f},
    };
    for (const BreathSample& s : samples) {
        stepTo(start + s.after);
        expectBreath(*screen, s);
    }
}

TEST_F(RigTest, BreathingCalledAgainRestartsFromTheRiseInsteadOfStacking) {
    RigTestScreen* screen = show(kPrincessPhase3Rig, kTitlePlaces);
    screen->Character_Breathing();
    const double first = now();
    stepTo(first + 1);
    screen->Character_Breathing();
    const double second = now();

    stepTo(first + 2);
    // This is only 1 s after the second call, so the head is still rising.
    EXPECT_LT(screen->headLayer->positionY(), 3.0f) << "the first loop's top is gone";
    stepTo(second + 2);
    expectBreath(*screen, {2, {0, 3}, 1.01f, {0, 3}, 1.01f});
    EXPECT_EQ(screen->headLayer->numberOfRunningActions(), 1u);
    EXPECT_EQ(screen->bodyLayer->numberOfRunningActions(), 1u);
    stepTo(second + 5);
    expectBreath(*screen, {5, {0, 0}, 1, {0, 0}, 1});
}

// --- Lips (the bath) -----------------------------------------------------------

struct ExpressionCase {
    const char* name;
    void (RigTestScreen::*expression)();
    const char* lips;
    double smileAfter;  // 0: no smile back
};

void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.name; }

class BathLipsTest : public RigTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(BathLipsTest, EachExpressionShowsItsLipsAndSmilesAgainAfterItsTime) {
    const ExpressionCase& c = GetParam();
    RigTestScreen* screen = show(kBathViewRig, kBathPlaces);
    (screen->*c.expression)();
    const double start = now();
    // Read after the expression ran, so the checks below count only smiles that come back by
    // timer.
    const int smilesBefore = screen->smiles;  // the smile itself counts one
    EXPECT_EQ(screen->lips->picture(), c.lips);
    if (c.smileAfter == 0) {
        stepTo(start + 5);
        EXPECT_EQ(screen->lips->picture(), c.lips);
        EXPECT_EQ(screen->smiles, smilesBefore) << "nothing comes back";
        return;
    }
    // Checked one frame early and again on the due frame, so the wait is pinned to a single frame.
    stepTo(start + c.smileAfter - 1.0 / 60);
    EXPECT_EQ(screen->lips->picture(), c.lips);
    EXPECT_EQ(screen->smiles, smilesBefore);
    step();
    EXPECT_EQ(screen->smiles, smilesBefore + 1);
    EXPECT_EQ(screen->lips->picture(), kBathSmile);
}

INSTANTIATE_TEST_SUITE_P(
    Bath, BathLipsTest,
    ::testing::Values(ExpressionCase{"smile", &RigTestScreen::charSmileAnim, kBathSmile, 0},
                      ExpressionCase{"sad", &RigTestScreen::charSadAnim, "P1_char1_lips_5.png", 1.5},
                      ExpressionCase{"irritated", &RigTestScreen::charIritateExpression, "P1_char1_lips_4.png", 1.0},
                      ExpressionCase{"blissful", &RigTestScreen::charSoulExpression, "P1_char1_lips_3.png", 3.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigTest, TheBathSmilesAgainAfterTheLatestExpressionNotTheFirst) {
    RigTestScreen* screen = show(kBathViewRig, kBathPlaces);
    screen->charSadAnim();
    const double start = now();
    stepTo(start + 1);
    screen->charIritateExpression();

    // The sad face alone would smile at 1.5 s. The irritated one came at 1 s and waits 1 s, which
    // moves the smile to 2 s.
    stepTo(start + 1.5);
    EXPECT_EQ(screen->lips->picture(), "P1_char1_lips_4.png") << "the sad face's smile was replaced";
    EXPECT_EQ(screen->smiles, 0);
    stepTo(start + 2);
    EXPECT_EQ(screen->smiles, 1);
    EXPECT_EQ(screen->lips->picture(), kBathSmile);
    stepTo(start + 5);
    EXPECT_EQ(screen->smiles, 1) << "one smile, not one per expression";
}

TEST_F(RigTest, TheSmileBackIsTheScreensOwnCharSmileAnimTimer) {
    RigTestScreen* screen = show(kBathViewRig, kBathPlaces);
    screen->charSadAnim();
    EXPECT_TRUE(screen->isScheduled(&RigTestScreen::charSmileAnim));

    // The shower re-arms the smile itself: the pending one is the same timer.
    screen->unschedule(&RigTestScreen::charSmileAnim);
    screen->scheduleOnce(&RigTestScreen::charSmileAnim, 0.01f);
    // Waits past the sad face's 1.5 s too: a surviving first timer would make it two smiles.
    stepTo(now() + 3);
    EXPECT_EQ(screen->smiles, 1);
}

TEST_F(RigTest, TheBlissfulFaceClosesTheEyesUntilTheNextBlinkAFullIntervalLater) {
    RigTestScreen* screen = show(kBathViewRig, kBathPlaces);
    screen->rig.startBlinking({screen, &RigTestScreen::eye_animation_girl});
    const double start = now();
    // The blink interval is 4 s, so this is 0.2 s into the first blink, with its frames still
    // playing.
    stepTo(start + 4.2);
    ASSERT_EQ(screen->blinks, 1);
    ASSERT_EQ(screen->eyelids->numberOfRunningActions(), 1u) << "a blink is under way";

    screen->charSoulExpression();
    EXPECT_EQ(screen->eyelids->picture(), "P1_char2_eye_ani_4.png");
    EXPECT_EQ(screen->eyelids->numberOfRunningActions(), 0u) << "the running blink stopped";
    EXPECT_EQ(screen->lips->picture(), "P1_char1_lips_3.png");

    // Without a restart the second blink would come at 8 s. Counted anew from the blissful face it
    // is due at 4.2 + 4 = 8.2 s.
    stepTo(start + 8.0);
    EXPECT_EQ(screen->blinks, 1) << "the old rhythm is gone";
    EXPECT_EQ(screen->eyelids->picture(), "P1_char2_eye_ani_4.png");
    stepTo(start + 8.2);
    EXPECT_EQ(screen->blinks, 2);
    // 0.7 s later that blink is over and has opened the eyes by its last frame.
    stepTo(start + 8.9);
    EXPECT_EQ(screen->eyelids->picture(), kOpenEyes);
}
