// The shower and the towel: the automatic rinse of lathered hair or a soaped
// body, the shower as the child's own switch, drying her with the towel, and
// the whole bath washed again in another order.

#include <string>

#include "BathTestFixture.h"

using engine::Sprite;
using engine::Vec2;
using namespace bath_places;

namespace {

// The lips tell the tests which face she wears: the smile she returns to, and the face that
// charSoulExpression() puts on.
constexpr const char* kSmile = "P1_char1_lips_1.png";
constexpr const char* kBlissful = "P1_char1_lips_3.png";

}  // namespace

// --- The automatic rinse ------------------------------------------------------------

TEST_F(BathTest, TheShowerRinsesTheLatheredHairInThreeAndAHalfSecondsAndTheTowelIsReady) {
    // Follows one rinse along its whole timeline, with times counted from the tap on the shower
    // head: wet by 2.5 s, lather gone at 3 s, shower off at 3.5 s, towel hint at 5 s.
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    latherHair();
    ASSERT_EQ(bath->state().hairState, HairState::Lathered);
    wait(1.2);  // after the shower hint

    // Earlier steps may have played this sound too. The count taken here is used twice, to show
    // that the first tap sounds and that the one during the rinse does not.
    const size_t taps = count("tap button.mp3");
    tap(kShowerHead);
    const double t0 = now();
    EXPECT_EQ(bath->state().showerState, ShowerState::AutoRinse);
    EXPECT_EQ(bath->state().hairState, HairState::Rinsing);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0) << "the shower hint is dismissed";
    // An id of 0 means the sound was not played. The id is kept to check later that this very
    // sound was stopped.
    const unsigned shower = lastIdOf("showerNew.mp3");
    ASSERT_NE(shower, 0u);
    EXPECT_EQ(bath->state().showerSoundId, shower);
    bool looped = false;
    for (const auto& c : audio().calls)
        if (c.id == shower && c.op == "playEffect") looped = c.loop;
    EXPECT_TRUE(looped) << "the shower runs until stopped";
    EXPECT_EQ(count("tap button.mp3"), taps + 1);
    EXPECT_TRUE(bath->sprites().showerSpray->isActive());
    step(2);
    EXPECT_EQ(bath->sprites().lips->picture(), kBlissful);

    // Halfway through both fades: the lather is at 255 x (1 - 1.5 / 3) and the water at 255 x (1.5
    // - 0.5) / 2, both 127.5. The tolerance of 3 covers a frame or so either way.
    stepTo(t0 + 1.5);
    EXPECT_NEAR(bath->bubblePart(1)->opacity(), 128, 3) << "the lather fades over 3 s";
    EXPECT_NEAR(bath->sprites().bodyWater->opacity(), 128, 3) << "she gets wet from 0.5 s to 2.5 s";
    stepTo(t0 + 2.55);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 255);

    // A tap during the rinse does nothing.
    tap(kShowerHead);
    EXPECT_EQ(bath->state().showerState, ShowerState::AutoRinse);
    EXPECT_EQ(count("tap button.mp3"), taps + 1);
    // The lather has gone, but the rinse runs half a second longer, and until it ends the towel is
    // not to be had.
    stepTo(t0 + 3.05);
    for (int p = 1; p <= 50; ++p) ASSERT_EQ(bath->bubblePart(p)->opacity(), 0) << p;
    EXPECT_EQ(bath->state().towelReady, 0);

    stepTo(t0 + 3.5);
    EXPECT_EQ(bath->state().showerState, ShowerState::Off);
    EXPECT_EQ(bath->state().hairState, HairState::Clean);
    EXPECT_EQ(bath->state().towelReady, 1);
    EXPECT_EQ(bath->state().tubHintDone, 1);
    EXPECT_TRUE(stopped(shower));
    EXPECT_FALSE(bath->sprites().showerSpray->isActive());
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 255);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 255) << "she stays wet";
    ASSERT_TRUE(bath->sparkle() != nullptr);
    EXPECT_EQ(bath->sparkle()->position(), Vec2(428, 631));
    step(2);
    EXPECT_EQ(bath->sprites().lips->picture(), kSmile);

    // The towel hint 5 s after the rinse began, with her prompt.
    stepTo(t0 + 4.98);
    EXPECT_EQ(count("towel please.mp3"), 0u);
    stepTo(t0 + 5.02);
    EXPECT_EQ(count("towel please.mp3"), 1u);
    EXPECT_EQ(bath->state().hintStep, HintStep::Towel);
    EXPECT_EQ(bath->state().hintLevel, HintLevel::Towel);
    EXPECT_TRUE(near(bath->sprites().hintHand->position(), {864, 193}, 11));
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), 180);
}

// Soap starts the same automatic rinse as lather does. Bubbles are gone after 3 s, and the states
// change once the 3.5 s are over.
TEST_F(BathTest, TheShowerRinsesTheSoapedBodyAndLeavesTheHairAlone) {
    BathView* bath = buildWithFullTub();
    soapBody(1);
    ASSERT_EQ(bath->state().bodyState, BodyState::Soaped);
    tap(kShowerHead);
    EXPECT_EQ(bath->state().showerState, ShowerState::AutoRinse);
    EXPECT_EQ(bath->state().bodyState, BodyState::Rinsing);
    EXPECT_EQ(bath->state().hairState, HairState::Clean);
    wait(3.05);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(bath->bodyBubble(n)->opacity(), 0) << n;
    wait(0.5);
    EXPECT_EQ(bath->state().bodyState, BodyState::Clean);
    EXPECT_EQ(bath->state().towelReady, 1);
    EXPECT_EQ(bath->state().showerState, ShowerState::Off);
}

// --- The shower as a switch ---------------------------------------------------------

TEST_F(BathTest, AtOtherTimesTheShowerHeadSwitchesTheShowerOnAndOff) {
    BathView* bath = buildWithFullTub();
    tap(kShowerHead);
    EXPECT_EQ(bath->state().showerState, ShowerState::SwitchedOn);
    EXPECT_TRUE(bath->sprites().showerSpray->isActive());
    const unsigned shower = lastIdOf("showerNew.mp3");
    ASSERT_NE(shower, 0u);
    EXPECT_EQ(count("tap button.mp3"), 1u);
    EXPECT_EQ(bath->state().towelReady, 0) << "the towel waits until the shower is off";
    wait(2.6);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 255);
    tap(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 0);
    // The touch gate stays shut for 0.25 s after a touch ends; without this wait the next tap
    // would be dropped.
    wait(0.3);

    tap(kShowerHead);
    EXPECT_EQ(bath->state().showerState, ShowerState::Off);
    EXPECT_TRUE(stopped(shower));
    EXPECT_FALSE(bath->sprites().showerSpray->isActive());
    EXPECT_EQ(bath->state().towelReady, 1);
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 255);
    wait(0.3);
    // Finger down only, because lifting it would drop the towel before its state could be read.
    touchDown(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 1);
    touchUp(kTowel);
}

TEST_F(BathTest, TheShowerSwitchedOnWithShampooJustPouredWashesTheFoamAwayAndFreesTheShampoos) {
    BathView* bath = buildWithFullTub();
    pourShampoo(2);
    touchUp(kBottleOverHead);
    wait(3.5);  // the bottle is back on the panel
    ASSERT_EQ(bath->foamZone(2)->opacity(), 255);
    // Shampoo has been poured but not rubbed to a full lather, so this tap does not begin a rinse.
    // The hair still goes back to Clean at once, while the foam takes about two seconds to fade.
    tap(kShowerHead);
    EXPECT_EQ(bath->state().showerState, ShowerState::SwitchedOn) << "unfinished lather: the shower is a switch";
    EXPECT_EQ(bath->state().hairState, HairState::Clean);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    wait(2.05);
    EXPECT_EQ(bath->foamZone(2)->opacity(), 0);
    // Picking up another bottle proves that the hair accepts shampoo again. The places are counted
    // from 0 and the bottles from 1, so place 0 gives bottle 1.
    touchDown(kShampoos[0]);
    EXPECT_EQ(bath->state().shampooInHand, 1);
    touchUp(kShampoos[0]);
}

TEST_F(BathTest, TheShowerWashesUnfinishedSoapAwayAndTheNextSoapStartsFromTheFirstLayer) {
    BathView* bath = buildWithFullTub();
    touchDown(kSoaps[0]);
    step();
    touchMove(kBodyA);
    step();
    // Three strokes make a step, and the move from the panel was the first, hence one fewer here.
    // A step adds 51, so five steps fill layer 1 to 255 and steps six and seven bring layer 2 to
    // 102.
    rubBetween(kBodyA, kBodyB, 3 * 7 - 1);  // seven steps: the second layer begun
    touchUp(kBodyA);
    ASSERT_EQ(bath->state().bodyBubbleIndex, 2);
    ASSERT_EQ(bath->bodyBubble(2)->opacity(), 102);
    wait(0.6);
    tap(kShowerHead);
    wait(2.1);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(bath->bodyBubble(n)->opacity(), 0) << n;
    tap(kShowerHead);  // off
    wait(0.3);

    touchDown(kSoaps[1]);
    step();
    touchMove(kBodyA);
    step();
    // With the move onto her body this makes three strokes, a single step. It shows on layer 1 at
    // 51 while layer 2 stays at 0, so the layer index was reset along with the soap.
    rubBetween(kBodyA, kBodyB, 2);
    EXPECT_EQ(bath->bodyBubble(1)->opacity(), 51);
    EXPECT_EQ(bath->bodyBubble(2)->opacity(), 0);
    touchUp(kBodyA);
}

// --- The towel ---------------------------------------------------------------------

TEST_F(BathTest, TheTowelCannotBePickedBeforeARinseOrTheShowerHasEnded) {
    BathView* bath = buildWithFullTub();
    tap(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 0);
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 155);
    wait(0.3);
    soapBody(1);
    tap(kShowerHead);  // the rinse
    wait(2);
    tap(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 0) << "still rinsing";
    // With the two seconds before, this passes the 3.5 s of the rinse.
    wait(1.6);
    touchDown(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 1);
    // The two refused taps on the towel add nothing to the count, so the total stays at four.
    EXPECT_EQ(count("tap button.mp3"), 1u + 2u + 1u) << "shower, soap (two), towel";
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 0);
    EXPECT_EQ(bath->sprites().heldTowel->opacity(), 255);
    EXPECT_EQ(bath->sprites().heldTowel->position(), kTowel);
    touchUp(kTowel);
}

// Five strokes make a step of 20 percent. Each of the first four takes 51 off the water: 255, 204,
// 153, 102, 51. The fifth fills the bar and ends the drying without touching the water again.
TEST_F(BathTest, TheTowelDriesHerInFourStepsAndFinishesOnTheFifth) {
    BathView* bath = buildWithFullTub();
    soapBody(1);
    rinse();
    wait(2);  // after the towel hint
    ASSERT_EQ(bath->sprites().hintHand->opacity(), 255);

    touchDown(kTowel);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0) << "picking the towel dismisses the hint";
    step();
    Vec2 at = kBodyA;
    touchMove(at);  // the first stroke, from the panel
    step();
    EXPECT_EQ(bath->sprites().heldTowel->position(), kBodyA + Vec2(0, 60)) << "held 60 above the finger";
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 255);
    const unsigned rub = lastIdOf("towel.mp3");
    EXPECT_NE(rub, 0u);
    // Moves the finger between the two body points, one frame for each stroke. It captures by
    // reference so that the next call goes on from where the last one stopped; moving to the same
    // point twice would be no stroke.
    auto strokes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            at = at == kBodyA ? kBodyB : kBodyA;
            touchMove(at);
            step();
        }
    };

    // Four strokes and the first one from the panel complete step one.
    strokes(4);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 20);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 204);
    for (uint8_t water : {153, 102, 51}) {
        strokes(5);
        EXPECT_EQ(bath->sprites().bodyWater->opacity(), water);
    }
    // One stroke short of the fifth step, 24 in all: she must still be holding the towel, and it
    // must still count as ready.
    strokes(4);
    EXPECT_EQ(bath->state().towelReady, 1);
    EXPECT_EQ(bath->state().towelInHand, 1);

    strokes(1);  // the fifth step: she is dry
    EXPECT_EQ(bath->state().towelReady, 0);
    EXPECT_EQ(bath->state().towelInHand, 0);
    EXPECT_EQ(temp, 0);
    EXPECT_TRUE(stopped(bath->state().towelSoundId));
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 100);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 51) << "the last step's water stays";
    ASSERT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(405, 416));

    // The finger is still down and moving, yet the towel has to stay at its starting place. These
    // 30 frames also use up half a second, so with the 0.6 s below the bar's one second has
    // passed.
    strokes(30);  // the towel no longer follows
    EXPECT_EQ(bath->sprites().heldTowel->position(), Vec2(210, 220));
    EXPECT_EQ(bath->sprites().heldTowel->opacity(), 0);
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 155);
    touchUp(at);
    wait(0.6);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 0) << "the bar goes a second after";
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 51);
    tap(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 0);
}

TEST_F(BathTest, ATowelDroppedBeforeSheIsDryGoesBackReadyAndDryingGoesOnFromThere) {
    BathView* bath = buildWithFullTub();
    soapBody(1);
    rinse();
    touchDown(kTowel);
    step();
    touchMove(kBodyA);
    step();
    // With the stroke from the panel that makes ten, so the drop falls exactly between two steps:
    // the bar at 40 and the water at 255 - 2 x 51 = 153.
    rubBetween(kBodyA, kBodyB, 4 + 5);  // two steps
    ASSERT_EQ(bath->sprites().bodyWater->opacity(), 153);
    touchUp(kBodyB);
    EXPECT_EQ(bath->state().towelInHand, 0);
    EXPECT_EQ(bath->state().towelReady, 1);
    // The glide back takes half a second. Just before its end the panel still looks empty; at the
    // end its towel appears, and the held one vanishes a frame later.
    stepSeconds(0.45);
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 0);
    stepSeconds(0.05);
    EXPECT_EQ(bath->sprites().heldTowel->position(), Vec2(210, 220));
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 255);
    step();
    EXPECT_EQ(bath->sprites().heldTowel->opacity(), 0);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 40);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 153);

    touchDown(kTowel);
    step();
    touchMove(kBodyA);
    step();
    // Five more strokes with the first move, one step on top of the two kept from before: 60
    // percent and 153 - 51 = 102.
    rubBetween(kBodyA, kBodyB, 4);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 60);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 102);
    touchUp(kBodyA);
}

TEST_F(BathTest, TheTowelPickedAgainRightAfterItWasDroppedStaysInHerHand) {
    BathView* bath = buildWithFullTub();
    soapBody(1);
    rinse();
    tap(kTowel);
    // Long enough for the touch gate to reopen, but short of the half second the glide lasts.
    wait(0.3);  // the towel is still gliding back
    touchDown(kTowel);
    ASSERT_EQ(bath->state().towelInHand, 1);
    step();
    touchMove(kNothing);
    step();
    // Runs past the moment the first glide would have ended. If picking the towel up did not call
    // that glide off, its end would hide the towel in her hand and show the one on the panel.
    wait(0.5);
    touchMove(kNothing + Vec2(0, 5));
    step();
    EXPECT_EQ(bath->sprites().heldTowel->opacity(), 255);
    // The finger is 5 above kNothing and the towel is held 60 above the finger.
    EXPECT_EQ(bath->sprites().heldTowel->position(), kNothing + Vec2(0, 65));
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 0) << "the panel towel waits while it is held";
    touchUp(kNothing);
}

// A touch taken away by the system must end like a lifted finger: rubbing sound off, towel gliding
// home and still ready to use.
TEST_F(BathTest, ACancelledTouchPutsTheTowelBackReady) {
    BathView* bath = buildWithFullTub();
    soapBody(1);
    rinse();
    touchDown(kTowel);
    step();
    touchMove(kBodyA);
    step();
    const unsigned rub = lastIdOf("towel.mp3");
    touchCancel(kBodyA);
    EXPECT_EQ(bath->state().towelInHand, 0);
    EXPECT_TRUE(stopped(rub));
    wait(0.6);
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 255);
    EXPECT_EQ(bath->state().towelReady, 1);
}

// --- The course of the bath ---------------------------------------------------------

TEST_F(BathTest, TheBathCanBeWashedAgainInAnotherOrderWithEachGuidedHintGivenOnce) {
    BathView* bath = buildWithFullTub();
    // Body first: the rub-the-body hint at the soap, the shower hint, the towel hint.
    soapBody(3);
    wait(1);
    EXPECT_EQ(count("shower please.mp3"), 1u);
    rinse();
    wait(1.5);
    EXPECT_EQ(count("towel please.mp3"), 1u);
    dry();
    EXPECT_EQ(bath->state().towelReady, 0);
    // The level has reached the towel, and it is from here on that no guided prompt may be given a
    // second time.
    EXPECT_EQ(bath->state().hintLevel, HintLevel::Towel);

    // Then the hair: poured, lathered, rinsed and dried again, without the hints.
    pourShampoo(2);
    EXPECT_EQ(bath->state().hairState, HairState::ShampooPoured);
    latherHair();
    EXPECT_EQ(bath->state().hairState, HairState::Lathered);
    rinse();
    EXPECT_EQ(bath->state().hairState, HairState::Clean);
    EXPECT_EQ(bath->state().towelReady, 1);
    // Drying left the water at 51, so the second rinse has to wet her fully again before she can
    // be dried once more.
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 255);
    dry();
    EXPECT_EQ(bath->state().towelReady, 0);

    // And the body once more.
    soapBody(1);
    EXPECT_EQ(bath->state().bodyState, BodyState::Soaped);
    rinse();
    EXPECT_EQ(bath->state().bodyState, BodyState::Clean);
    dry();
    // Longer than the five seconds from the start of a rinse to the towel hint, so a repeated
    // prompt would have been counted by now.
    wait(6);
    EXPECT_EQ(count("shower please.mp3"), 1u);
    EXPECT_EQ(count("towel please.mp3"), 1u);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
}
