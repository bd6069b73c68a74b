// The shampoo and the soap: picking them from the panel, pouring the shampoo
// over her head and rubbing it into lather, rubbing the soap over her body
// into four layers of bubbles, and putting the tools back.

#include <string>

#include "BathTestFixture.h"

using engine::Sprite;
using engine::Vec2;
using namespace bath_places;

namespace {

// The lips' picture is how these tests read her expression. BathSceneTest ties the same pictures
// to the methods that show them and to the time until she smiles again.
constexpr const char* kSmile = "P1_char1_lips_1.png";
constexpr const char* kSad = "P1_char1_lips_5.png";
constexpr const char* kIrritated = "P1_char1_lips_4.png";

// Either line may answer a pick, so the tests accept both and do not depend on which one is drawn.
bool isShampooLine(const std::string& file) {
    return file == "the shampoo is very nice.mp3" || file == "hey i love that shampoo.mp3";
}
// The same for the soap, with three lines to choose from.
bool isSoapLine(const std::string& file) {
    return file == "the soap is so nice.mp3" || file == "this soap is awesome.mp3" ||
           file == "wow that's my favorite soap.mp3";
}

}  // namespace

// --- Picking and putting back ---------------------------------------------------------

TEST_F(BathTest, PickingAShampooPutsTheBottleInHerHandWithItsCapBesideThePanel) {
    // A new bath for each bottle, because a pick ends the pulse on the panel for good and the next
    // round needs it untouched.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        BathView* bath = buildWithFullTub();
        touchDown(kShampoos[n - 1]);
        EXPECT_EQ(count("tap button.mp3"), 1u);
        EXPECT_EQ(bath->state().shampooInHand, 1);
        EXPECT_EQ(bath->state().shampooChoice, n);
        EXPECT_EQ(bath->state().touchState, BathView::kToolPicked);
        EXPECT_EQ(bath->sprites().heldShampoo->picture(), "bath_use_sampoo_0" + std::to_string(n) + ".png");
        EXPECT_EQ(bath->sprites().heldShampoo->opacity(), 255);
        // At the pick the bottle stands right where the finger is. It rises to 100 above the
        // finger with the first move.
        EXPECT_EQ(bath->sprites().heldShampoo->position(), kShampoos[n - 1]);
        EXPECT_EQ(bath->panelShampoo(n)->opacity(), 0);
        // The cap's place depends on the bottle: x is 845, 905 or 965 for bottles 1 to 3.
        EXPECT_EQ(bath->sprites().shampooCap->position(), Vec2(60.0f * n + 785, 580));
        EXPECT_EQ(bath->sprites().shampooCap->opacity(), 255);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(bath->panelShampoo(i)->numberOfRunningActions(), 0u) << "the pulse ends for good";
        // The two kinds of tool pulse independently, so picking a shampoo leaves the soaps
        // inviting a touch.
        EXPECT_EQ(bath->panelSoap(1)->numberOfRunningActions(), 1u) << "the soaps still pulse";

        // Four frames are about 0.067 s, just past the delay of her line.
        step(4);  // her line comes 0.05 s later
        const auto played = effectsPlayed();
        // back() needs at least one sound in the list, so the test ends here if there is none.
        ASSERT_FALSE(played.empty());
        EXPECT_TRUE(isShampooLine(played.back())) << played.back();
        EXPECT_EQ(bath->state().voiceReady, 0);
        touchUp(kShampoos[n - 1]);
    }
}

TEST_F(BathTest, ABottleDroppedAwayFromHerHeadGlidesBackAndThePanelBottleReturns) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        BathView* bath = buildWithFullTub();
        touchDown(kShampoos[n - 1]);
        step();
        touchMove(kNothing);
        step();
        EXPECT_EQ(bath->sprites().heldShampoo->position(), kNothing + Vec2(0, 100)) << "held 100 above the finger";
        touchUp(kNothing);
        EXPECT_EQ(bath->state().shampooInHand, 0);
        EXPECT_EQ(bath->state().hairState, HairState::Clean);
        // The glide takes half a second. Shortly before its end the panel's place is still empty;
        // on arrival the panel bottle returns and the cap vanishes together.
        stepSeconds(0.45);
        EXPECT_EQ(bath->panelShampoo(n)->opacity(), 0);
        stepSeconds(0.05);
        // x is 850, 910 or 970 for bottles 1 to 3.
        EXPECT_EQ(bath->sprites().heldShampoo->position(), Vec2(60.0f * n + 790, 620));
        EXPECT_EQ(bath->panelShampoo(n)->opacity(), 255);
        EXPECT_EQ(bath->sprites().shampooCap->opacity(), 0);
        // The held bottle is hidden one frame after the panel bottle returns, so the two overlap
        // for a frame and the bottle never blinks out.
        step();
        EXPECT_EQ(bath->sprites().heldShampoo->opacity(), 0);
        // Parking comes after the hiding, so the jump to the far place is not seen.
        stepSeconds(0.15);
        EXPECT_EQ(bath->sprites().heldShampoo->position(), BathView::kParked);
        EXPECT_EQ(bath->sprites().shampooCap->position(), BathView::kParked);
    }
}

TEST_F(BathTest, AToolPickedClosesTouchesForLongerAfterTheFingerLifts) {
    BathView* bath = buildWithFullTub();
    tap(kShampoos[0]);
    // Twice the 0.25 s of an ordinary touch, so a refusal after this can come only from the longer
    // gate of a picked tool.
    stepSeconds(0.5);
    tap(kShampoos[1]);
    EXPECT_EQ(bath->state().shampooInHand, 0) << "0.55 s after a pick";
    // Less than the ordinary gate of 0.25 s. That the next touch works shows that the refused tap
    // did not start a wait of its own when its finger lifted.
    stepSeconds(0.1);
    touchDown(kShampoos[1]);
    EXPECT_EQ(bath->state().shampooChoice, 2);
}

TEST_F(BathTest, PickingASoapPutsItInHerHandAndTheFirstPickOfTheBathShowsTheRubHint) {
    BathView* bath = buildWithFullTub();
    touchDown(kSoaps[1]);
    // One more than a shampoo pick leaves after the same build.
    EXPECT_EQ(count("tap button.mp3"), 2u);
    EXPECT_EQ(bath->state().soapInHand, 1);
    EXPECT_EQ(bath->state().soapChoice, 2);
    EXPECT_EQ(bath->state().touchState, BathView::kToolPicked);
    EXPECT_EQ(bath->sprites().heldSoap->picture(), "bath_use_soap02.png");
    EXPECT_EQ(bath->sprites().heldSoap->opacity(), 255);
    EXPECT_EQ(bath->panelSoap(2)->opacity(), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(bath->panelSoap(i)->numberOfRunningActions(), 0u);
    // The hint belongs to the first soap of a bath: its state moves from Showing to Dismissed once
    // she is rubbed, and the later pick below brings no hand.
    EXPECT_EQ(bath->state().soapHintState, SoapHintState::Showing);
    EXPECT_EQ(bath->state().hintStep, HintStep::RubBody);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 255) << "at once";
    EXPECT_EQ(bath->sprites().hintHand->position(), Vec2(428, 354));
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), -25);

    touchMove(kNothing);
    step();
    EXPECT_EQ(bath->sprites().heldSoap->position(), kNothing + Vec2(0, 70)) << "held 70 above the finger";
    touchUp(kNothing);
    EXPECT_EQ(bath->state().soapInHand, 0);
    // The same half-second return as the bottle's, with the panel soap coming back on arrival and
    // the held one hidden a frame later. For soap 2 the goal is 75 * 2 + 755 = 905.
    stepSeconds(0.45);
    EXPECT_EQ(bath->panelSoap(2)->opacity(), 0);
    stepSeconds(0.05);
    EXPECT_EQ(bath->sprites().heldSoap->position(), Vec2(75 * 2 + 755, 335));
    EXPECT_EQ(bath->panelSoap(2)->opacity(), 255);
    step();
    EXPECT_EQ(bath->sprites().heldSoap->opacity(), 0);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 255) << "the hint stays until she rubs";

    // A later pick shows no hint again.
    wait(0.1);
    tap(kTap);  // the hand goes with the tap's closing
    // Closing the tap shuts the gate for 0.55 s, so the soap can be picked only after this wait.
    wait(0.6);
    ASSERT_EQ(bath->sprites().hintHand->opacity(), 0);
    touchDown(kSoaps[0]);
    EXPECT_EQ(bath->state().soapInHand, 1);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
}

// A bottle and then a soap, each in its own bath, since the soap has a running rub sound to end as
// well.
TEST_F(BathTest, ACancelledTouchPutsTheHeldToolBackLikeALiftedOne) {
    {
        BathView* bath = buildWithFullTub();
        touchDown(kShampoos[0]);
        step();
        touchCancel(kShampoos[0]);
        EXPECT_EQ(bath->state().shampooInHand, 0);
        // Covers both the half-second glide home and the longer gate after a pick.
        wait(0.6);
        EXPECT_EQ(bath->panelShampoo(1)->opacity(), 255);
        EXPECT_EQ(bath->sprites().heldShampoo->opacity(), 0);
        EXPECT_EQ(bath->state().touchState, BathView::kTouchReady) << "the gate opened again";
    }
    {
        BathView* bath = buildWithFullTub();
        touchDown(kSoaps[0]);
        step();
        // Dragging onto her body counts as rubbing and starts the sound whose id is looked up
        // below.
        touchMove(kBodyA);
        step();
        const unsigned rub = lastIdOf("soap.mp3");
        // An id of 0 means the file was never played, and then there would be nothing to look for
        // among the stopped sounds.
        ASSERT_NE(rub, 0u);
        touchCancel(kBodyA);
        EXPECT_EQ(bath->state().soapInHand, 0);
        EXPECT_TRUE(stopped(rub)) << "the rub sound ends with the touch";
        wait(0.6);
        EXPECT_EQ(bath->panelSoap(1)->opacity(), 255);
        EXPECT_EQ(bath->sprites().heldSoap->opacity(), 0);
    }
}

// --- Pouring the shampoo ------------------------------------------------------------

TEST_F(BathTest, ABottleThatOverlapsThePourZonePoursWhereverTheFingerIs) {
    // A finger position and whether the bottle held above it reaches the zone. With half sizes of
    // 28 and 58, a finger at (465, 480) puts the bottle's top at 480 + 100 + 58 = 638, inside the
    // zone's 631 to 701; at (465, 470) the top is 628.
    struct Case {
        Vec2 finger;
        bool pours;
    };
    // The bottle (56 x 116) is held 100 above the finger; the zone spans
    // (395, 631) to (535, 701).
    const Case cases[] = {
        {{465, 560}, true},                        // the bottle right over the zone
        {{465, 480}, true},                        // the finger well below the zone, the bottle's top in it
        {{465, 470}, false},                       // the bottle's top 3 units short
        {{560, 600}, true},                        // its left edge over the zone's right edge
        {{570, 600}, false}, {{465, 660}, false},  // above it: the bottom edge at 702
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.finger));
        // Each case needs a clean head, because a pour changes the hair state and would spoil the
        // next one.
        BathView* bath = buildWithFullTub();
        touchDown(kShampoos[0]);
        step();
        touchMove(c.finger);
        // Read before any frame passes: the pour is decided while the move is handled, not in a
        // later update.
        EXPECT_EQ(bath->state().hairState, c.pours ? HairState::ShampooPoured : HairState::Clean);
        touchUp(c.finger);
    }
}

TEST_F(BathTest, PouringTipsTheBottleOverHerHeadAndTheFoamBlobAppears) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    // pourShampoo lets one frame pass after the move that pours, so the pour itself lies a frame
    // back. The times below count from it, mostly checked 0.02 s before or after an event.
    const double t0 = now() - 1.0 / 60;
    EXPECT_EQ(bath->state().hairState, HairState::ShampooPoured);
    EXPECT_EQ(bath->state().touchState, BathView::kTouchesIgnored);
    EXPECT_EQ(bath->sprites().lips->picture(), kIrritated);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0) << "the hint is dismissed";

    stepTo(t0 + 0.62);
    // The bottle has left the finger for a fixed place beside her head, whatever point it was
    // poured from.
    EXPECT_EQ(bath->sprites().heldShampoo->position(), Vec2(326, 715));
    EXPECT_FLOAT_EQ(bath->sprites().heldShampoo->rotation(), 100);
    EXPECT_EQ(count("shampoo.mp3"), 1u) << "the pouring sound at 0.6 s";
    stepTo(t0 + 0.75);
    EXPECT_EQ(bath->sprites().shampooStream->opacity(), 255);
    stepTo(t0 + 1.52);
    // Of the five zones just the second becomes foam; the others must stay transparent.
    EXPECT_EQ(bath->foamZone(2)->opacity(), 255);
    for (int z : {1, 3, 4, 5}) EXPECT_EQ(bath->foamZone(z)->opacity(), 0);
    stepTo(t0 + 2.55);
    EXPECT_EQ(bath->sprites().shampooStream->opacity(), 0) << "three rounds of the stream, then gone";
    EXPECT_EQ(bath->sprites().shampooStream->picture(), "bath_sampoo-ani03.png");

    // Touches open again at 2.3 s; the sparkle at 2.9 s; her sad face at 3 s.
    stepTo(t0 + 2.88);
    // The sparkle is already placed on the foam at (396, 632) and waits for its moment, which
    // falls between this check and the next one.
    EXPECT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(396, 632));
    stepTo(t0 + 2.92);
    EXPECT_FALSE(bath->isSparkleWaiting());
    stepTo(t0 + 3.02);
    EXPECT_EQ(bath->sprites().lips->picture(), kSad);

    // The rub-the-hair hint 4 s after the pour.
    stepTo(t0 + 3.98);
    // Unlike the soap's hint, which shows with the pick, this one waits, so the hand must still be
    // hidden a moment before the four seconds are over.
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
    stepTo(t0 + 4.02);
    EXPECT_EQ(bath->state().hintStep, HintStep::RubHair);
    EXPECT_EQ(bath->state().hintLevel, HintLevel::RubHair);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 255);
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), -25);
}

TEST_F(BathTest, ThePouredBottleStaysTippedForAWhileAfterTheFingerLifts) {
    BathView* bath = buildWithFullTub();
    pourShampoo(3);
    // Lifts the finger while the pour is still going on. The way back is then timed from the lift
    // and not from the pour.
    stepSeconds(1);
    touchUp(kBottleOverHead);
    const double lifted = now();
    EXPECT_EQ(bath->state().shampooInHand, 0);
    stepTo(lifted + 2.2);
    EXPECT_FLOAT_EQ(bath->sprites().heldShampoo->rotation(), 100);
    EXPECT_EQ(bath->sprites().heldShampoo->position(), Vec2(326, 715));
    // Upright again at about 2.35 s, after which the glide takes the same half second as that of a
    // bottle that was not poured, ending near 2.85 s.
    stepTo(lifted + 2.37);
    EXPECT_FLOAT_EQ(bath->sprites().heldShampoo->rotation(), 0);
    stepTo(lifted + 2.82);
    EXPECT_EQ(bath->panelShampoo(3)->opacity(), 0);
    stepTo(lifted + 2.85);
    // For bottle 3 the goal is 60 * 3 + 790 = 970.
    EXPECT_TRUE(near(bath->sprites().heldShampoo->position(), {60 * 3 + 790, 620}));
    EXPECT_EQ(bath->panelShampoo(3)->opacity(), 255);
    EXPECT_EQ(bath->sprites().shampooCap->opacity(), 0);
    step();
    EXPECT_EQ(bath->sprites().heldShampoo->opacity(), 0);
    // By now the bottle has been hidden and then parked, in the same order as after a plain drop.
    stepTo(lifted + 3.1);
    EXPECT_EQ(bath->sprites().heldShampoo->position(), BathView::kParked);
}

// --- Lathering the hair --------------------------------------------------------------

TEST_F(BathTest, TwentyStrokesOnHerHairTurnTheFoamBlobIntoLather) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    touchUp(kBottleOverHead);
    // Touches open 2.3 s after the pour; a rub that began earlier would count for nothing.
    wait(2.4);
    touchDown(kHairA);
    // Two strokes make one step of ten percent. The parts gain a tenth of 255, cut to 25, and the
    // foam blob loses as much, 255 - 25 = 230.
    rubBetween(kHairA, kHairB, 2);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 10);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 255);
    EXPECT_EQ(bath->sprites().progressBack->opacity(), 255);
    EXPECT_EQ(bath->bubblePart(1)->opacity(), 25);
    EXPECT_EQ(bath->bubblePart(50)->opacity(), 25);
    EXPECT_EQ(bath->foamZone(2)->opacity(), 230);
    EXPECT_EQ(bath->sprites().lips->picture(), kIrritated);
    // Pouring and rubbing play the same file, so the rub's id has to be the latest one, taken
    // after the strokes.
    const unsigned rub = lastIdOf("shampoo.mp3");
    EXPECT_EQ(bath->state().shampooSoundId, rub);

    rubBetween(kHairA, kHairB, 17);  // 19 strokes
    // Nineteen strokes hold nine whole steps, hence 90 and not 95; the odd stroke waits for its
    // partner. Nine tenths of 255 cut to a whole number gives 229.
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 90);
    EXPECT_EQ(bath->bubblePart(7)->opacity(), 229);
    EXPECT_EQ(bath->state().hairState, HairState::ShampooPoured);

    // The arguments are swapped because seventeen moves, an odd number, left the finger at kHairB.
    // Going to B again would be no movement and no stroke.
    rubBetween(kHairB, kHairA, 1);  // the twentieth
    EXPECT_EQ(bath->state().hairState, HairState::Lathered);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 100);
    for (int p = 1; p <= 50; ++p) EXPECT_EQ(bath->bubblePart(p)->opacity(), 255) << p;
    EXPECT_EQ(bath->foamZone(2)->opacity(), 0);
    // The stroke counter is a global shared with the soap and the towel, so finishing one job has
    // to leave it at zero for the next.
    EXPECT_EQ(temp, 0);
    EXPECT_TRUE(stopped(bath->state().shampooSoundId));
    EXPECT_EQ(bath->sprites().lips->picture(), kSad);
    ASSERT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(421, 632));

    // More rubbing changes nothing now.
    rubBetween(kHairB, kHairA, 6);
    // With the hair lathered, strokes no longer reach the bar, so it cannot start over while it
    // waits to be hidden.
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 100);
    touchUp(kHairA);

    // A second later the bar is gone and the hand points at the shower, with her prompt.
    const size_t prompts = count("shower please.mp3");
    // Past the one second after which the bar is hidden and emptied and the next hint begins.
    wait(1.05);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 0);
    EXPECT_EQ(bath->sprites().progressBack->opacity(), 0);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    EXPECT_EQ(count("shower please.mp3"), prompts + 1);
    EXPECT_EQ(bath->state().hintStep, HintStep::Shower);
    EXPECT_EQ(bath->state().hintLevel, HintLevel::Shower);
    EXPECT_TRUE(near(bath->sprites().hintHand->position(), {309, 725}, 25));
    // The hand points sideways at the shower, while the rub hints hold it at -25 degrees.
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), 90);
}

TEST_F(BathTest, JitterOnHerHairNeverLathersAndRubbingBesideItOnlyKeepsTheBarUp) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    touchUp(kBottleOverHead);
    wait(2.4);

    // Moves of 14 units either way, however many.
    touchDown(kHairA);
    // The slanted move is almost 20 units long and still no stroke, while the 30 units between
    // kHairA and kHairB are one. It must not add to the counter either, or patience alone would
    // lather her.
    rubBetween(kHairA, kHairA + Vec2(14, 14), 60);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    EXPECT_EQ(temp, 0);
    touchUp(kHairA);
    // Longer than the gate of an ordinary touch, so the next touch is taken.
    wait(0.3);

    // Big strokes on the wall beside her, outside the five foam zones.
    const size_t rubSounds = count("shampoo.mp3");
    touchDown(kNothing);
    // Strokes of 100 units are long enough, so only the place can keep them from counting. The bar
    // and her face answer to rubbing as such, the percentage and the sound to the hair.
    rubBetween(kNothing, kNothing + Vec2(100, 0), 30);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 255) << "the bar shows while she is rubbed";
    EXPECT_EQ(bath->sprites().lips->picture(), kIrritated);
    EXPECT_EQ(count("shampoo.mp3"), rubSounds) << "no rub sound off her hair";
    EXPECT_EQ(bath->state().hairState, HairState::ShampooPoured);
    touchUp(kNothing);
}

TEST_F(BathTest, RubbingTheHairWaitsUntilTouchesOpenAfterThePour) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    // The same finger goes on rubbing at once: nothing counts before 2.3 s.
    rubBetween(kHairA, kHairB, 60);  // one second
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    // With the second of rubbing above this makes about 2.4 s since the pour, just past the
    // opening at 2.3 s.
    wait(1.4);
    // The finger was never lifted: the touch that poured may go on to lather once the gate is
    // open.
    rubBetween(kHairA, kHairB, 2);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 10);
}

TEST_F(BathTest, WithTheHairLatheredNoSoapOrShampooCanBePicked) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    latherHair();
    ASSERT_EQ(bath->state().hairState, HairState::Lathered);
    for (Vec2 tool : {kSoaps[0], kSoaps[1], kSoaps[2], kShampoos[1]}) {
        tap(tool);
        // Longer than the gate after a touch, so each refusal comes from the lathered hair and not
        // from the tap before it.
        wait(0.3);
    }
    EXPECT_EQ(bath->state().soapInHand, 0);
    EXPECT_EQ(bath->state().shampooInHand, 0);
    EXPECT_EQ(bath->sprites().heldSoap->opacity(), 0);
}

// --- Soaping the body -------------------------------------------------------------------

TEST_F(BathTest, SoapCountsOnlyWhereTheFingerIsOnHerBodyWhateverTheSoapCovers) {
    // A pair of places the finger moves between and whether that rubs her. The finger's own place
    // decides: at (300, 500) it is 4 units above the zone's upper edge of 496, although the soap
    // is drawn elsewhere.
    struct Case {
        Vec2 a, b;
        bool counts;
    };
    // Body bubble 3 spans (282, 216) to (522, 496).
    const Case cases[] = {
        {{300, 300}, {360, 300}, true},  {{300, 490}, {300, 420}, true},
        {{300, 500}, {360, 500}, false},  // the finger just above: the soap (70 higher) over her chest
        {{530, 300}, {590, 300}, false},  // right of her
        {{300, 300}, {340, 340}, false},  // 40 units each way: not a stroke
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " " + testing::PrintToString(c.b));
        BathView* bath = buildWithFullTub();
        touchDown(kSoaps[0]);
        touchMove(c.a);
        step();
        // The way from the panel to the first place may itself be a stroke, so the progress is
        // measured from after it.
        const float after = bath->sprites().progressBar->percentage();
        rubBetween(c.a, c.b, 6);
        // Three strokes make a step of five percent, so six add ten. A stroke carried over from
        // the panel leaves the difference the same: seven strokes still hold two steps.
        EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage() - after, c.counts ? 10 : 0);
        touchUp(c.a);
    }
}

// Twenty steps of three strokes fill the bar, five steps to a layer at 51 of opacity each: 20 * 3
// = 60 strokes and 5 * 51 = 255. The counts of moves below add up to that, with the drag from the
// panel as the first.
TEST_F(BathTest, RubbingTheSoapFillsFourLayersOfBubblesAndFinishesTheBody) {
    BathView* bath = buildWithFullTub();
    touchDown(kSoaps[2]);
    step();
    touchMove(kBodyA);  // the first stroke, from the panel
    step();
    EXPECT_EQ(bath->state().soapHintState, SoapHintState::Dismissed) << "rubbing dismisses the hint";
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 255);
    EXPECT_EQ(bath->sprites().lips->picture(), kIrritated);
    const unsigned rub = lastIdOf("soap.mp3");
    EXPECT_NE(rub, 0u);
    // Her line comes 0.05 s after the soap first touches her; with the frame above, four frames
    // have passed.
    step(3);
    const auto played = effectsPlayed();
    EXPECT_TRUE(isSoapLine(played.back())) << played.back();
    EXPECT_NE(bath->state().soapVoiceId, 0u);

    // One stroke from the panel and these two make the first step.
    rubBetween(kBodyA, kBodyB, 2);  // three strokes: the first step
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 5);
    EXPECT_EQ(bath->bodyBubble(1)->opacity(), 51);
    // Fifteen strokes in all. The index moves on as soon as the first layer is full, while the
    // second is still transparent.
    rubBetween(kBodyA, kBodyB, 12);  // five steps
    EXPECT_EQ(bath->bodyBubble(1)->opacity(), 255);
    EXPECT_EQ(bath->bodyBubble(2)->opacity(), 0);
    EXPECT_EQ(bath->state().bodyBubbleIndex, 2);
    // Brings the total to 57 strokes, nineteen steps. Fifteen steps filled three layers and the
    // other four give the last one 4 * 51 = 204.
    rubBetween(kBodyA, kBodyB, 3 * 14);  // nineteen steps
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 95);
    EXPECT_EQ(bath->bodyBubble(3)->opacity(), 255);
    EXPECT_EQ(bath->bodyBubble(4)->opacity(), 204);
    EXPECT_EQ(bath->state().bodyState, BodyState::Clean);
    EXPECT_EQ(
        count("the soap is so nice.mp3") + count("this soap is awesome.mp3") + count("wow that's my favorite soap.mp3"),
        1u)
        << "one soap line a wash";

    // The twentieth step finds the bar at 95 %: she is soaped.
    rubBetween(kBodyA, kBodyB, 3);
    EXPECT_EQ(bath->state().bodyState, BodyState::Soaped);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(bath->bodyBubble(n)->opacity(), 255) << n;
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 100);
    // The index and the voice id go back to their starting values, so that a later wash fills from
    // the first layer and has its line again.
    EXPECT_EQ(bath->state().bodyBubbleIndex, 1);
    EXPECT_EQ(bath->state().soapVoiceId, 0u);
    EXPECT_EQ(temp, 0);
    EXPECT_TRUE(stopped(bath->state().soapSoundId));
    EXPECT_EQ(bath->sprites().lips->picture(), kSad);
    ASSERT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(405, 416));
    // A bottle or soap usually goes back when the finger lifts; here finishing the job does it.
    EXPECT_EQ(bath->state().soapInHand, 0) << "the soap goes back while the finger is still down";

    // The soap no longer follows the finger; it is back on the panel half a second later.
    rubBetween(kBodyA, kBodyB, 31);
    // Thirty-one frames are a little over half a second, enough for the glide and the frame that
    // hides the soap. For soap 3 the goal is 75 * 3 + 755 = 980.
    EXPECT_EQ(bath->sprites().heldSoap->position(), Vec2(75 * 3 + 755, 335));
    EXPECT_EQ(bath->sprites().heldSoap->opacity(), 0);
    EXPECT_EQ(bath->panelSoap(3)->opacity(), 255);
    EXPECT_EQ(bath->state().hintStep, HintStep::Shower);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
    // Together with the 31 frames above this comes to just over a second since she was soaped.
    wait(0.5);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 255) << "the shower hint a second after";
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), 90);
    touchUp(kBodyA);
}

TEST_F(BathTest, WithTheBodySoapedNeitherToolCanBePicked) {
    BathView* bath = buildWithFullTub();
    soapBody(1);
    ASSERT_EQ(bath->state().bodyState, BodyState::Soaped);
    for (Vec2 tool : {kShampoos[0], kSoaps[1]}) {
        tap(tool);
        // Outlasts the gate of the refused tap, so the soap is turned down because of the foam on
        // her body.
        wait(0.3);
    }
    EXPECT_EQ(bath->state().shampooInHand, 0);
    EXPECT_EQ(bath->state().soapInHand, 0);
}

TEST_F(BathTest, PickingASoapWhileTheTowelIsReadyPutsTheTowelAwayAndDriesHer) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    latherHair();
    // Rinsing off the lather is what makes her wet and the towel ready; the three checks that
    // follow make sure of that starting point.
    rinse();
    ASSERT_EQ(bath->state().towelReady, 1);
    ASSERT_EQ(bath->sprites().bodyWater->opacity(), 255);
    ASSERT_EQ(bath->sprites().panelTowel->opacity(), 255);

    touchDown(kSoaps[0]);
    // Picking the soap begins a new wash and takes back what the rinse set up: the water on her,
    // the ready towel and its full opacity. 155 is the opacity the towel is built with.
    EXPECT_EQ(bath->state().towelReady, 0);
    EXPECT_EQ(bath->sprites().bodyWater->opacity(), 0);
    EXPECT_EQ(bath->sprites().panelTowel->opacity(), 155);
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    touchUp(kSoaps[0]);
    // Long enough for the gate after a picked tool. The towel must then be refused because it is
    // no longer ready.
    wait(0.6);
    tap(kTowel);
    EXPECT_EQ(bath->state().towelInHand, 0);
}

TEST_F(BathTest, AFreshShampooPickedWhileTheLastBottleIsStillOnItsWayBackStaysInHerHand) {
    BathView* bath = buildWithFullTub();
    pourShampoo(1);
    touchUp(kBottleOverHead);  // the bottle stays tipped for 2.25 s, then glides back
    // The bottle is upright again but still gliding, as it arrives about 2.85 s after the lift.
    wait(2.4);
    tap(kShowerHead);  // the shower washes the foam away: a shampoo may be picked again
    ASSERT_EQ(bath->state().hairState, HairState::Clean);
    // Just past the gate of the tap on the shower, and still before the first bottle is home. The
    // two picks overlap only in this short time, so longer waits here would empty the test.
    wait(0.3);
    touchDown(kShampoos[1]);
    ASSERT_EQ(bath->state().shampooInHand, 1);
    touchMove(kNothing);
    step();
    // Runs past the moments when the first return would hide, park and straighten the bottle. One
    // sprite serves all three shampoos, so a return left running would take the new bottle out of
    // her hand.
    wait(1);
    touchMove(kNothing + Vec2(5, 0));
    step();
    EXPECT_EQ(bath->sprites().heldShampoo->opacity(), 255);
    EXPECT_FLOAT_EQ(bath->sprites().heldShampoo->rotation(), 0);
    EXPECT_EQ(bath->sprites().heldShampoo->position(), kNothing + Vec2(5, 100));
    EXPECT_EQ(bath->sprites().shampooCap->opacity(), 255);
    // Calling off the glide must not lose the first bottle: its place on the panel is filled
    // again, while that of the one in hand stays empty.
    EXPECT_EQ(bath->panelShampoo(1)->opacity(), 255) << "the first bottle is back on the panel";
    EXPECT_EQ(bath->panelShampoo(2)->opacity(), 0);
    touchUp(kNothing);
}

TEST_F(BathTest, SheSmilesAgainAfterTheWashing) {
    BathView* bath = buildWithFullTub();
    soapBody(2);
    EXPECT_EQ(bath->sprites().lips->picture(), kSad);
    // The sad face gives way to the smile 1.5 s after it appears, and soapBody has already waited
    // 0.6 s of that.
    wait(1.6);
    EXPECT_EQ(bath->sprites().lips->picture(), kSmile);
}

TEST_F(BathTest, HerSoapLineComesAsTheSoapFirstTouchesHerEvenWhileTheRubbingGoesOnAndInEveryWash) {
    // Adds up the three lines, since which of them she says may differ from wash to wash. The
    // sounds are not cleared in between, so the sum should equal the number of washes.
    auto soapLines = [this] {
        return count("the soap is so nice.mp3") + count("this soap is awesome.mp3") +
               count("wow that's my favorite soap.mp3");
    };
    BathView* bath = buildWithFullTub();
    for (int wash = 1; wash <= 2; ++wash) {
        SCOPED_TRACE(wash);
        touchDown(kSoaps[0]);
        step();
        touchMove(kBodyA);
        step();
        // The finger moves on in every frame here. A delay that started again with each move would
        // never run out, and her line would not come until the rubbing stopped.
        rubBetween(kBodyA, kBodyB, 4);  // a move every frame
        EXPECT_EQ(soapLines(), size_t(wash)) << "0.05 s after the first touch on her body";
        // With the drag from the panel and the four moves above this makes sixty strokes, exactly
        // a full wash.
        rubBetween(kBodyA, kBodyB, 55);
        ASSERT_EQ(bath->state().bodyState, BodyState::Soaped);
        touchUp(kBodyA);
        wait(0.6);
        EXPECT_EQ(soapLines(), size_t(wash)) << "one line a wash";
        // The soap cannot be picked while she is soaped, so she has to be rinsed and dried before
        // the second wash.
        rinse();
        dry();
        wait(3);  // her line is over
    }
}
