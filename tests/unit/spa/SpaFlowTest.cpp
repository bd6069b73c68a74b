// The course of the spa: the hint hand's places for each step, the prompt at
// the tap, the idle voice lines and the routing of touches in the first step.

#include "SpaTestFixture.h"
#include <set>

#include "actions/Action.h"

using namespace engine;
using namespace spa_places;

namespace {

// Runs the spa on a simulated clock and checks what happens when: the hint hand for the current
// step, the one spoken prompt at the tap, the idle voice lines and the touches that must have no
// effect. stepTo goes to a moment counted from the build, while wait and stepSeconds go on from
// the present one. The build schedules the first hint for 2.5 s and the first idle line for a
// drawn interval, so tests that look at one often have to remove or filter out the other. Sounds
// are judged from the recorded audio calls, which some tests clear to start counting afresh.
const std::vector<std::string> kIdleLines = {
    "come on join me.mp3",
    "hey i wanna relax.mp3",
    "i'm having fun and waiting for you.mp3",
};

// Compares the bare file name in full, so the names must be given without the "playEffect " that
// the raw call list puts before them.
bool isIdleLine(const std::string& file) {
    return std::find(kIdleLines.begin(), kIdleLines.end(), file) != kIdleLines.end();
}

// Keeps order and repeats, so the size of the result is the number of times an idle line was
// played. The filter is needed because the prompt at 2.5 s lands in the same record.
std::vector<std::string> idleLinesIn(const std::vector<std::string>& played) {
    std::vector<std::string> lines;
    for (const auto& file : played)
        if (isIdleLine(file)) lines.push_back(file);
    return lines;
}

}  // namespace

// --- The hint hand ---------------------------------------------------------------------

// Where the hand starts for a step, where it is `later` seconds on, its rotation.
struct HintCase {
    int step;
    Vec2 start;
    float rotation;
    // Seconds from the call that shows the hint, not from the build.
    double later;
    Vec2 there;
    // Differs from 1 just for the decoration step, where the hand shrinks in place instead of
    // travelling.
    float scaleThere;
};
// Step 4 stays last because the test ends by checking the last log line. Steps 1 and 2 appear
// twice to catch two moments of one motion: for step 2 the arrival at 1.0 s and the jump back by
// 1.27 s.
const HintCase kHintCases[] = {
    {1, {810, 330}, 180, 0.7, {810, 310}, 1},  // taps down at the tap
    {1, {810, 330}, 180, 1.4, {810, 340}, 1},
    {2, {915, 112}, 0, 1.0, {581, 469}, 1},     // from the hair buttons to the head
    {2, {915, 112}, 0, 1.27, {915, 112}, 1},    // and jumps back
    {3, {306, 77}, 0, 1.0, {551, 301}, 1},      // from the face buttons to the face
    {5, {306, 77}, 0, 1.0, {551, 301}, 1},      // from the plate to the mouth
    {4, {906, 276}, 0, 0.5, {906, 276}, 0.9f},  // pulses at the decoration panel
};

TEST_F(SpaTest, TheHintHandShowsTheNextThingToDoForEachStep) {
    Princess_Phase3* spa = build();
    // The first two cases use up 0.7 + 1.4 = 2.1 s, so the build's hint at 2.5 s would restart the
    // hand in the middle of the third and leave it short of the head.
    spa->unschedule(&Princess_Phase3::handIndicationView);  // the build's own, at 2.5 s
    for (const HintCase& c : kHintCases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " after " << c.later << " s");
        spa->stateForSetUp().stepNo = c.step;
        // Hidden again for each case, so that its showing is the work of this call and not left
        // over from the case before.
        spa->sprites().hintHand->setVisible(false);
        spa->handIndicationView();
        EXPECT_TRUE(spa->sprites().hintHand->isVisible());
        // Checked before time moves on: the call itself must put the hand at the start and turn
        // it, wherever the previous hint left it.
        EXPECT_TRUE(near(spa->sprites().hintHand->position(), c.start));
        EXPECT_FLOAT_EQ(spa->sprites().hintHand->rotation(), c.rotation);
        stepSeconds(c.later);
        EXPECT_TRUE(near(spa->sprites().hintHand->position(), c.there, 0.5f))
            << spa->sprites().hintHand->position().x << ", " << spa->sprites().hintHand->position().y;
        EXPECT_NEAR(spa->sprites().hintHand->scaleX(), c.scaleThere, 0.001);
    }
    EXPECT_EQ(events().logLines().back(), "STEP NO : 4");
}

TEST_F(SpaTest, WithoutAStepToShowTheHintHandStandsStill) {
    Princess_Phase3* spa = build();
    spa->stateForSetUp().stepNo = 6;
    // An arbitrary place that no hint uses, so a step that moved the hand anyway would show up.
    spa->sprites().hintHand->setPosition({10, 20});
    spa->handIndicationView();
    stepSeconds(1);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    EXPECT_TRUE(near(spa->sprites().hintHand->position(), {10, 20}));
    EXPECT_EQ(events().logLines().back(), "STEP NO : 6");
}

TEST_F(SpaTest, TheWashingHintPointsFromTheToolsToTheHeadOrTheFace) {
    struct WashCase {
        int step;
        Vec2 from;
        Vec2 to;
    };
    const WashCase cases[] = {{2, {228, 337}, {573, 473}}, {3, {179, 337}, {573, 423}}};
    Princess_Phase3* spa = build();
    // The two cases take 2 s and the last part one more, so the build's hint would fall into that
    // part at 2.5 s and carry the hand off to the decoration panel.
    spa->unschedule(&Princess_Phase3::handIndicationView);  // the build's own, at 2.5 s
    for (const WashCase& c : cases) {
        SCOPED_TRACE(c.step);
        spa->stateForSetUp().stepNo = c.step;
        // The hint at the tap leaves the hand turned by 180, so this one has to turn it back
        // itself.
        spa->sprites().hintHand->setRotation(180);
        spa->towelHandIndi();
        EXPECT_TRUE(spa->sprites().hintHand->isVisible());
        EXPECT_FLOAT_EQ(spa->sprites().hintHand->rotation(), 0);
        EXPECT_TRUE(near(spa->sprites().hintHand->position(), c.from));
        stepSeconds(1);
        EXPECT_TRUE(near(spa->sprites().hintHand->position(), c.to, 0.5f));
    }
    // In any other step it only shows, without moving.
    spa->stateForSetUp().stepNo = SpaStep::Decoration;
    spa->sprites().hintHand->setPosition({10, 20});
    spa->towelHandIndi();
    stepSeconds(1);
    EXPECT_TRUE(near(spa->sprites().hintHand->position(), {10, 20}));
}

TEST_F(SpaTest, ThePromptPlaysWithTheFirstTapHintOnly) {
    Princess_Phase3* spa = build();
    stepTo(2.4);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    EXPECT_EQ(count("fill the tub with water.mp3"), 0u);
    stepTo(2.5);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    EXPECT_EQ(count("fill the tub with water.mp3"), 1u);
    EXPECT_NE(spa->state().fillVoiceId, 0u);

    tap(kTap);  // the hand hides and comes back 2.3 s later, silent
    step();
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    // The hand is back at about 2.5 + 2.3 = 4.8 s, and the unchanged count shows that the prompt
    // belongs to the first hint alone.
    wait(2.3);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    EXPECT_EQ(count("fill the tub with water.mp3"), 1u);
}

// The first hint is still pending when the child opens the tap early; it
// comes at its time but does not ask for what is already happening.
TEST_F(SpaTest, ATapOpenedBeforeTheFirstHintIsNotAskedForAgain) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kTap);
    stepTo(2.5);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    // A return counted from the tap would be due at 0.5 + 2.3 = 2.8 s, so the hand seen at 2.5 s
    // is the build's. The tolerance of 20 covers its tapping motion.
    EXPECT_TRUE(near(spa->sprites().hintHand->position(), {810, 330}, 20));
    EXPECT_EQ(count("fill the tub with water.mp3"), 0u);
}

// --- Idle voice lines ---------------------------------------------------------------------

class SpaIdleTest : public SpaTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SpaIdleTest, IdleLinesStartSixToEightSecondsAfterTheBuildAndRepeat) {
    Princess_Phase3* spa = build(GetParam());
    // The interval is drawn from the seed during the build, so the test reads it back and places
    // its checks 0.05 s either side of it.
    const double every = spa->idleInterval();
    EXPECT_GE(every, 6);
    EXPECT_LE(every, 8);
    stepTo(every - 0.05);
    EXPECT_TRUE(idleLinesIn(effectsPlayed()).empty());
    // Drops the prompt of 2.5 s from the record, so exactly one effect is expected next.
    audio().calls.clear();
    stepTo(every + 0.05);
    ASSERT_EQ(effectsPlayed().size(), 1u);
    EXPECT_TRUE(isIdleLine(effectsPlayed()[0])) << effectsPlayed()[0];
    // The stop comes before the line, so an idle line does not talk over a sound that is still
    // playing.
    ASSERT_EQ(audio().calls.size(), 2u);
    EXPECT_EQ(audio().calls[0].op, "stopAllEffects");
    // One draw serves for the repeats too: with an interval of 7 s the lines come at 7 and 14 s.
    stepTo(2 * every + 0.05);
    EXPECT_EQ(idleLinesIn(effectsPlayed()).size(), 2u);
}
// Five seeds try the 6 to 8 s range with several draws instead of one lucky value.
INSTANTIATE_TEST_SUITE_P(Seeds, SpaIdleTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

TEST_F(SpaTest, ATouchSilencesTheIdleLinesAndLiftingTheFingerStartsThemAfresh) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    touchDown(kNothing);
    // Beyond 8 s, the longest interval the build can draw, so a line that was still scheduled
    // would have been heard.
    stepTo(12);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::idleSound));
    for (const auto& played : effectsPlayed()) EXPECT_FALSE(isIdleLine(played)) << "while the finger is down";

    touchUp(kNothing);
    // Lifting the finger draws a new interval, from 4 to 6 s this time.
    const double every = spa->idleInterval();
    EXPECT_GE(every, 4);
    EXPECT_LE(every, 6);
    audio().calls.clear();
    // Later moments are reckoned from here, so small errors of single waits do not add up.
    const double liftedAt = now();
    wait(every - 0.05);
    EXPECT_TRUE(effectsPlayed().empty());
    stepTo(liftedAt + every + 0.05);
    ASSERT_EQ(effectsPlayed().size(), 1u);
    EXPECT_TRUE(isIdleLine(effectsPlayed()[0]));
    stepTo(liftedAt + 2 * every + 0.05);
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(SpaTest, LiftingTheFingerWhileTheTubFillsDoesNotStartTheIdleLines) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kTap);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::idleSound));
    // A lift away from the tap normally starts the idle lines; while the water runs it must not.
    tap(kNothing);
    // With at most 6 s between lines after a lift, 20 s would have let several through.
    stepTo(20);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::idleSound));
    for (const auto& played : effectsPlayed()) EXPECT_FALSE(isIdleLine(played)) << played;
}

TEST_F(SpaTest, EachIdleLineIsOneOfTheThreeByTheDraw) {
    Princess_Phase3* spa = build();
    std::set<std::string> heard;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Seeding before each call makes the draw repeatable, and calling idleSound directly
        // avoids waiting for the schedule.
        engine::seedRandom(seed);
        spa->idleSound();
        heard.insert(effectsPlayed().back());
    }
    // Equal sets prove both directions: nothing outside the three lines is played, and none of the
    // three is out of the draw's reach.
    EXPECT_EQ(heard, std::set<std::string>(kIdleLines.begin(), kIdleLines.end()));
}

// --- Touch routing in the first step ------------------------------------------------------

TEST_F(SpaTest, TouchesOnTheShowerTowelAndHiddenButtonsDoNothingAtTheTub) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    audio().calls.clear();
    for (Vec2 place : {kShower, kTowel, Vec2{222, 169} /* face button 1, hidden */,
                       Vec2{348, 170} /* the plate, hidden */, Vec2{1020, 146} /* where hair button 1 will be */}) {
        SCOPED_TRACE(::testing::Message() << place.x << ", " << place.y);
        touchDown(place);
        // The small move matters: a tool that had been picked up would follow the finger and fail
        // the position checks below.
        touchMove(place + Vec2{5, 5});
        touchUp(place);
        step();
    }
    // The clock has moved just a few steps past 0.5 s, well before the prompt at 2.5 s, so silence
    // can be expected here.
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(spa->state().stepNo, SpaStep::Tub);
    EXPECT_EQ(spa->state().toolZOrder, 10);
    EXPECT_FALSE(spa->state().showerInHand || spa->state().towelInHand || spa->state().brushInHand ||
                 spa->state().foodInHand);
    EXPECT_TRUE(near(spa->sprites().shower->position(), {212, 418}));
    EXPECT_TRUE(near(spa->sprites().towel->position(), {208, 417}));
}

TEST_F(SpaTest, LiftingTheFingerWritesWhereItWas) {
    build();
    stepTo(0.5);
    tap({300, 650});
    const auto lines = events().logLines();
    // Searched for in the whole log, since lifting the finger may write other lines as well. The
    // coordinates appear as whole numbers.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ccp(POSX*300,POSY*650)"), lines.end());
}

TEST_F(SpaTest, ACancelledTouchEndsLikeALiftedOne) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    touchDown(kNothing);
    touchMove({100, 700});
    touchCancel({100, 700});
    // A cancelled touch has to restart the idle lines too, or the spa would stay silent until the
    // next touch.
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::idleSound));
    stepSeconds(0.25);
    // The other half of ending a touch: within a quarter of a second the eye is back at rest and
    // no longer turned to the finger.
    EXPECT_TRUE(near(spa->sprites().leftEyeball->position(), spa->state().eyeRestLeft));
}
