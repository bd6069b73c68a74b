// The spa's hair and face masks: the buttons that bring each step in, the
// brush under the finger, the mask painted on and wiped in from the top, and
// the clock that lets it set.

#include "SpaMaskFixture.h"

using namespace engine;
using namespace spa_places;

namespace {

// Where a row of the hair step rests once it has slid away to the right: x grows by kOffScreen and
// y stays as it was. The hair shelf and its buttons are checked against this; the face buttons
// leave to the left and are checked by plain numbers instead.
Vec2 offScreen(Vec2 home) { return {home.x + Princess_Phase3::kOffScreen, home.y}; }

}  // namespace

// --- The hair step comes in -----------------------------------------------------------------

TEST_F(SpaMaskTest, ClosingTheTapBringsTheHairShelfInAndPointsFromItToTheHead) {
    Princess_Phase3* spa = build();
    fillTub();
    clearRecords();
    // One second after the tub is full hairView runs. The hint is only scheduled at this point, so
    // the test can see it pending before it shows.
    wait(1);
    EXPECT_EQ(spa->state().stepNo, SpaStep::HairMask);
    EXPECT_EQ(count("2.sparcle for dangling light.mp3"), 1u);
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::handIndicationView));

    // The hint is due two seconds after hairView. The extra 0.05 s steps past that moment, and by
    // then the shelf and buttons must have finished their bounce.
    wait(2.05);
    EXPECT_TRUE(near(spa->sprites().hairShelf->position(), spa->state().hairShelfHome));
    for (size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(near(spa->sprites().hairButtons[k]->position(), spa->state().hairButtonHomes[k])) << k;
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    EXPECT_EQ(events().ofKind("log").back().text, "STEP NO : 2");

    // The buttons breathe in place while they wait.
    wait(1);
    // Samples a second apart find a button near its smallest, 0.95, and then back at full size.
    // The tolerance of 0.004 is narrow beside the swing of 0.05, so a breath that stalls or runs
    // at another pace fails here.
    EXPECT_NEAR(spa->sprites().hairButtons[0]->scaleX(), 0.95f, 0.004f);
    wait(1);
    EXPECT_NEAR(spa->sprites().hairButtons[0]->scaleX(), 1, 0.004f);
}

// --- Picking a button --------------------------------------------------------------------

TEST_F(SpaMaskTest, AHairButtonPutsTheBrushUnderTheFingerAndChoosesItsMask) {
    Princess_Phase3* spa = buildAtHairStep();
    // Choices count from 1 while the sprite and button arrays count from 0, hence the k - 1
    // throughout.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Without this the tap sound of the previous turn would still be in the records, and the
        // exact comparison of effectsPlayed below would fail from the second turn on.
        clearRecords();
        touchDown(kHairButtons[k - 1]);
        EXPECT_EQ(spa->state().hairMaskChoice, k);
        EXPECT_TRUE(spa->state().brushInHand);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"tap button.mp3"});
        EXPECT_FALSE(spa->sprites().hintHand->isVisible());
        // At the pick the brush sits 45 left of the finger and 9 above it: button 1 at (788, 146)
        // gives (743, 155). While the finger drags, the upward offset is 35 instead, so the two
        // cases need separate numbers.
        EXPECT_TRUE(near(spa->sprites().hairBrush->position(), kHairButtons[k - 1] + Vec2{-45, 9}, 0.5f));
        EXPECT_FLOAT_EQ(spa->sprites().hairBrush->scaleX(), 1);
        wait(0.18);
        EXPECT_GT(spa->sprites().hairButtons[size_t(k - 1)]->scaleX(), 1.0f) << "the picked button swells";
        // The next turn picks again one frame later, while the brush may still be shrinking back
        // to this button. The position and scale of 1 expected right after that pick therefore
        // also show that a pick overrides a return in progress.
        touchUp(kHairButtons[k - 1]);
        step();
    }
}

TEST_F(SpaMaskTest, PickingAButtonBeforeTheHintCallsTheHintOff) {
    // The scene is built by hand here because buildAtHairStep waits 3.1 s, which is past the
    // moment the hint appears.
    Princess_Phase3* spa = build();
    fillTub();
    wait(1.5);  // hairView has run, its hint is 1.5 s away
    // This must hold first, or the check after the pick would pass without the pick having
    // cancelled anything.
    ASSERT_TRUE(spa->isScheduled(&Princess_Phase3::handIndicationView));
    wait(1);  // the buttons are nearly home
    touchDown(kHairButtons[1]);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::handIndicationView));
    // The pick comes 2.5 s after the tub is full and the hint was due at 3 s. Waiting until 4.5 s
    // shows that it was dropped and not just late.
    wait(2);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
}

TEST_F(SpaMaskTest, TheBrushFollowsTheFingerUntilItReachesTheHead) {
    Princess_Phase3* spa = buildAtHairStep();
    pickAndDrag(kHairButtons[0], kBrushAway);
    EXPECT_TRUE(spa->state().brushInHand);
    // The drag offset is (-45, 35), so a finger at (700, 250) holds the brush at (655, 285).
    EXPECT_TRUE(near(spa->sprites().hairBrush->position(), kBrushAway + Vec2{-45, 35}, 0.5f));
    EXPECT_EQ(spa->state().hairMaskBar, nullptr);

    // The finger at (620, 470) puts the brush at (575, 505), almost on the head target's centre at
    // (575, 501). The hand-over happens inside the touch itself: no frame passes before the brush
    // is out of the finger's control and the wipe exists.
    touchMove(kBrushOnHead);
    EXPECT_FALSE(spa->state().brushInHand);
    ASSERT_NE(spa->state().hairMaskBar, nullptr);
    // The brush is working on its own now: the finger no longer moves it.
    step();
    // The position is read after a frame, when the strokes have taken over, and compared with no
    // frame in between. The brush's own motion thus cannot be mistaken for following the finger.
    const Vec2 working = spa->sprites().hairBrush->position();
    touchMove(kBrushAway);
    EXPECT_TRUE(near(spa->sprites().hairBrush->position(), working));
}

// --- Lifting the brush before it reaches the target ------------------------------------------

TEST_F(SpaMaskTest, ABrushLiftedOrCancelledShortOfItsTargetShrinksBackToTheChosenButton) {
    struct Case {
        // The name goes to the trace of a failing case; face selects the row of buttons and brush,
        // and cancel selects how the touch ends. Both endings must have the same result.
        const char* name;
        bool face;
        bool cancel;
    };
    const Case cases[] = {
        {"hair, lifted", false, false},
        {"hair, cancelled", false, true},
        {"face, lifted", true, false},
        {"face, cancelled", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Princess_Phase3* spa = buildAtHairStep();
        if (c.face) {
            // Calling faceView directly jumps to the face step without painting a hair mask, which
            // this case does not need.
            spa->faceView();
            wait(1.1);  // the face buttons have jumped
        }
        const Vec2* buttons = c.face ? kFaceButtons : kHairButtons;
        Sprite* brush = c.face ? spa->sprites().faceBrush : spa->sprites().hairBrush;
        pickAndDrag(buttons[1], kBrushAway);
        if (c.cancel)
            touchCancel(kBrushAway);
        else
            touchUp(kBrushAway);
        EXPECT_FALSE(spa->state().brushInHand);
        // The return trip has to be over within 0.45 s, both the movement and the shrinking.
        wait(0.45);
        // A brush is put away by its scale and not by its visibility: the scene builds it visible
        // at scale 0, and a pick sets the scale to 1.
        EXPECT_FLOAT_EQ(brush->scaleX(), 0);
        EXPECT_TRUE(near(brush->position(), buttons[1], 0.5f));
        EXPECT_EQ(c.face ? spa->state().faceMaskBar : spa->state().hairMaskBar, nullptr);

        // It can be picked again, from another button.
        touchDown(buttons[2]);
        // The lifted touch must leave nothing behind that blocks a new pick. This one uses button
        // 3 after button 2, so the choice has to change as well.
        EXPECT_TRUE(spa->state().brushInHand);
        EXPECT_EQ(c.face ? spa->state().faceMaskChoice : spa->state().hairMaskChoice, 3);
        EXPECT_FLOAT_EQ(brush->scaleX(), 1);
        touchUp(buttons[2]);
        step();
    }
}

// --- The hair mask, from the brush's first touch on the head -----------------------------------

TEST_F(SpaMaskTest, TheHairMaskIsPaintedOnWipedInFromTheTopAndSetsAfterTheClock) {
    Princess_Phase3* spa = buildAtHairStep();
    // The brush is first dragged to a neutral place so that the tap sound of the pick can be
    // cleared. What is recorded afterwards comes from the touch on the head alone.
    pickAndDrag(kHairButtons[1], kBrushAway);
    clearRecords();
    touchMove(kBrushOnHead);
    // Taken before any frame passes, so this is the exact time of the application, and the
    // schedule below is counted from it.
    const double appliedAt = now();

    ASSERT_GE(audio().calls.size(), 3u);
    // The stop has to come first; issued after the new sounds it would silence them too.
    EXPECT_EQ(audio().calls[0].op, "stopAllEffects");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"hair brush.mp3", "hey i love that shampoo.mp3"}));
    EXPECT_TRUE(audio().calls[1].loop) << "the brushing sound loops";
    // The idle voice is off while the brush and the clock are at work, and is scheduled again once
    // the mask has set.
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::idleSound));
    EXPECT_TRUE(spa->sprites().sparkleEffect->isActive());
    EXPECT_TRUE(near(spa->sprites().sparkleEffect->position(), spa->sprites().headTarget->position() + Vec2{20, -40}));

    ProgressBar* mask = spa->state().hairMaskBar;
    ASSERT_NE(mask, nullptr);
    // As a child of the head layer the mask belongs to the princess's head and not to the scene,
    // and at order 100 it is drawn over the hair (2) and the bubbles (10).
    EXPECT_EQ(mask->parent(), spa->sprites().headLayer);
    EXPECT_EQ(mask->zOrder(), 100);
    EXPECT_EQ(mask->sprite()->picture(), "hairMaskPhase3_mask02.png");
    EXPECT_TRUE(near(mask->position(), {619, 396}));
    // A change rate of (0, 1) keeps the full width and lets only the height grow, and a midpoint
    // with y = 1 pins the growth to the top edge.
    EXPECT_TRUE(near(mask->midpoint(), {1, 1}));
    EXPECT_TRUE(near(mask->barChangeRate(), {0, 1}));
    // Revealed from the top edge down: half way, the upper half shows.
    stepTo(appliedAt + 1.2);
    // Half at 1.2 s means the wipe is full at 2.4 s. One frame is worth about 0.7 percent, so the
    // tolerance allows for two frames.
    EXPECT_NEAR(mask->percentage(), 50, 1.5);
    const Rect shown = mask->visibleRect();
    // With y pointing up, a visible part whose maxY equals the full height touches the top edge.
    EXPECT_NEAR(shown.maxY(), mask->contentSize().height, 0.01f);
    EXPECT_NEAR(shown.size.height, mask->contentSize().height / 2, 3);

    struct Moment {
        double at;
        Vec2 brush;  // (-1, -1): not checked
        // A scale of -1 means not checked, as during the return trip, when the brush is part of
        // the way through shrinking.
        float brushScale;
        bool clockShown;
        bool buttonsHome;
    };
    const Vec2 unchecked{-1, -1};
    const Moment moments[] = {
        {2.25, {591, 338}, 1, false, true},  // the last stroke
        {2.45, unchecked, 1, false, true},
        {2.55, unchecked, -1, true, true},   // the clock shows; the brush starts back
        {2.95, {887, 151}, 0, true, true},   // the brush is back at its button, shrunk
        {4.05, unchecked, 0, true, false},   // the buttons have left
        {6.05, unchecked, 0, false, false},  // the clock has gone: the mask has set
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // stepTo takes a time on the clock and not a duration, so the rows of the table have to
        // stay in ascending order.
        stepTo(appliedAt + m.at);
        if (m.brush.x >= 0) {
            EXPECT_TRUE(near(spa->sprites().hairBrush->position(), m.brush, 0.5f));
        }
        if (m.brushScale >= 0) {
            EXPECT_NEAR(spa->sprites().hairBrush->scaleX(), m.brushScale, 0.001f);
        }
        EXPECT_EQ(spa->sprites().clockFace->isVisible(), m.clockShown);
        EXPECT_EQ(spa->sprites().minuteHand->isVisible(), m.clockShown);
        EXPECT_EQ(spa->sprites().hourHand->isVisible(), m.clockShown);
        for (size_t k = 0; k < 3; ++k) {
            const Vec2 where =
                m.buttonsHome ? spa->state().hairButtonHomes[k] : offScreen(spa->state().hairButtonHomes[k]);
            EXPECT_TRUE(near(spa->sprites().hairButtons[k]->position(), where, 0.5f)) << k;
        }
        if (m.at >= 2.45) {
            EXPECT_NEAR(mask->percentage(), 100, 0.01);
        }
        // Just the last row, 6.05, lies after 6 s, so the flag must stay false through all the
        // earlier ones, even while the clock is showing.
        EXPECT_EQ(spa->state().hairMaskOn, m.at > 6);
    }
    EXPECT_TRUE(near(spa->sprites().hairShelf->position(), offScreen(spa->state().hairShelfHome), 0.5f));
    // The washing hint points from the tools to the hair.
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::idleSound));
}

TEST_F(SpaMaskTest, TheClockTicksForThreeSecondsWhileTheMaskSets) {
    Princess_Phase3* spa = buildAtHairStep();
    brushHairMask();
    // brushHairMask applies the mask on its touchMove and then steps two frames, one after the
    // move and one after the lift. Taking them off gives the moment of application.
    const double appliedAt = now() - 2.0 / 60;
    stepTo(appliedAt + 2.45);
    // Cleared just before the clock appears at 2.5 s, so the first call recorded is the stop that
    // ends the looping brush sound, followed by the ticking.
    clearRecords();
    stepTo(appliedAt + 2.55);
    ASSERT_TRUE(spa->sprites().clockFace->isVisible());
    ASSERT_GE(audio().calls.size(), 2u);
    EXPECT_EQ(audio().calls[0].op, "stopAllEffects");
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Time clock.mp3"});
    EXPECT_TRUE(audio().calls[1].loop);

    struct Hands {
        double after;
        float hour;
        float minute;
    };
    // Both hands turn evenly for three seconds: the hour hand from -65 to 0 and the minute hand
    // through three turns, 1080 degrees. After 0.05 s that is about -64 and 18, after 1.5 s -32.5
    // and 540. The row at 3.4 shows them resting before the clock goes at 3.5.
    const Hands hands[] = {{0.05f, -64, 18}, {1.5, -32.5f, 540}, {3, 0, 1080}, {3.4, 0, 1080}};
    const double started = appliedAt + 2.5;
    for (const Hands& h : hands) {
        SCOPED_TRACE(h.after);
        stepTo(started + h.after);
        EXPECT_NEAR(spa->sprites().hourHand->rotation(), h.hour, 1.5f);
        EXPECT_NEAR(spa->sprites().minuteHand->rotation(), h.minute, 20);
        EXPECT_FALSE(spa->state().hairMaskOn);
    }
    clearRecords();
    stepTo(started + 3.55);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
    EXPECT_TRUE(spa->state().hairMaskOn);
    // Both steps use the same clock, so its end must set the flag of the step in progress and
    // leave the other alone.
    EXPECT_FALSE(spa->state().faceMaskOn);
    EXPECT_TRUE(called("stopAllEffects")) << "the ticking ends";
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::idleSound));
    EXPECT_GE(spa->idleInterval(), 4);
    EXPECT_LE(spa->idleInterval(), 6);
}

// Before the clock has run out, a button still on screen can be picked and the
// mask applied again: a new wipe goes over the earlier one, and the clock
// keeps to the first application's time.
TEST_F(SpaMaskTest, AMaskAppliedAgainBeforeItSetsLaysANewWipeOverTheFirst) {
    Princess_Phase3* spa = buildAtHairStep();
    brushHairMask(1);
    const double firstAt = now() - 2.0 / 60;
    ProgressBar* first = spa->state().hairMaskBar;
    // At one second the first wipe is not yet half way and the brush is still making its strokes,
    // so this pick takes the brush away from its work.
    stepTo(firstAt + 1);
    brushHairMask(3);
    ASSERT_NE(spa->state().hairMaskBar, first);
    EXPECT_EQ(spa->state().hairMaskBar->sprite()->picture(), "hairMaskPhase3_mask03.png");
    // The first wipe stays in the list, in order of application, and is not replaced by the
    // second.
    EXPECT_EQ(spa->state().hairMaskWipes, (std::vector<ProgressBar*>{first, spa->state().hairMaskBar}));
    EXPECT_EQ(spa->state().hairMaskChoice, 3);

    stepTo(firstAt + 2.45);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
    // The second mask goes on about 1.02 s after the first. A clock restarted by it would not show
    // until about 3.52 s and the mask would not set until about 7.02 s, so the checks at 2.6 and
    // 6.1 tell the two apart.
    stepTo(firstAt + 2.6);
    EXPECT_TRUE(spa->sprites().clockFace->isVisible()) << "the clock keeps the first application's time";
    stepTo(firstAt + 6.1);
    EXPECT_TRUE(spa->state().hairMaskOn);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
}

// A button picked just before the buttons leave and the brush held through
// the clock: once the mask has set the brush no longer follows the finger nor
// paints; lifting the finger sends it back all the same, so that it does not
// hang in mid-air and the face brush does not follow the finger unpicked.
TEST_F(SpaMaskTest, ABrushHeldUntilTheMaskHasSetStaysPutAndGoesBackWhenLifted) {
    Princess_Phase3* spa = buildAtHairStep();
    brushHairMask(1);
    const double appliedAt = now() - 2.0 / 60;
    // At 2.9 s the clock is already showing but the buttons are still at home, which leaves a
    // short time in which one can be picked.
    stepTo(appliedAt + 2.9);
    touchDown(kHairButtons[0]);
    ASSERT_TRUE(spa->state().brushInHand);
    stepTo(appliedAt + 6.1);
    ASSERT_TRUE(spa->state().hairMaskOn);
    const Vec2 held = spa->sprites().hairBrush->position();
    touchMove(kBrushOnHead);
    EXPECT_TRUE(near(spa->sprites().hairBrush->position(), held));
    // The move over the head would have started a second wipe if the brush still painted.
    EXPECT_EQ(spa->state().hairMaskWipes.size(), 1u);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());

    touchUp(kBrushOnHead);
    EXPECT_FALSE(spa->state().brushInHand);
    wait(0.45);
    EXPECT_FLOAT_EQ(spa->sprites().hairBrush->scaleX(), 0);
    EXPECT_TRUE(spa->state().hairMaskOn);

    spa->faceView();
    wait(1.1);
    // This touch begins away from the buttons. If brushInHand were still set from the hair step,
    // the move onto the face would paint a mask.
    touchDown(kBrushAway);
    touchMove(kBrushOnFace);
    EXPECT_EQ(spa->state().faceMaskBar, nullptr) << "no face mask without a pick";
    EXPECT_FLOAT_EQ(spa->sprites().faceBrush->scaleX(), 0);
}

// --- The face step -----------------------------------------------------------------------------

TEST_F(SpaMaskTest, TheFaceStepShowsItsButtonsWithAJumpEachAndPointsFromThemToTheFace) {
    Princess_Phase3* spa = buildAtHairStep();
    // Removed first, so that finding it scheduled afterwards shows that faceView itself starts it.
    spa->unschedule(&Princess_Phase3::idleSound);
    clearRecords();
    spa->faceView();
    EXPECT_EQ(spa->state().stepNo, SpaStep::FaceMask);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"2.sparcle for dangling light.mp3"});
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::idleSound));
    EXPECT_GE(spa->idleInterval(), 4);
    EXPECT_LE(spa->idleInterval(), 6);
    for (Sprite* button : spa->sprites().faceButtons) EXPECT_TRUE(button->isVisible());

    // One after the other, 0.2 s apart.
    wait(0.1);
    // At 0.1 s the first button is in the air and the second has not begun. At 0.3 s the second is
    // up while the third, due at 0.4 s, still rests exactly on its home.
    EXPECT_GT(spa->sprites().faceButtons[0]->positionY(), kFaceButtons[0].y + 5);
    EXPECT_FLOAT_EQ(spa->sprites().faceButtons[1]->positionY(), kFaceButtons[1].y);
    wait(0.2);
    EXPECT_GT(spa->sprites().faceButtons[1]->positionY(), kFaceButtons[1].y + 5);
    EXPECT_FLOAT_EQ(spa->sprites().faceButtons[2]->positionY(), kFaceButtons[2].y);
    wait(0.8);
    for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(near(spa->sprites().faceButtons[k]->position(), kFaceButtons[k])) << k;

    wait(1);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    EXPECT_EQ(events().ofKind("log").back().text, "STEP NO : 3");
}

TEST_F(SpaMaskTest, TheFaceMaskGathersTheLatherOnTheFaceAndSetsAfterTheClock) {
    Princess_Phase3* spa = buildAtHairStep();
    spa->faceView();
    wait(2.1);
    touchDown(kFaceButtons[2]);
    EXPECT_EQ(spa->state().faceMaskChoice, 3);
    // The face brush hangs to the right of the finger: (55, 5) at the pick and (55, 30) during the
    // drag. At (568, 378) the finger therefore puts it at (623, 408), the centre of the face
    // target.
    EXPECT_TRUE(near(spa->sprites().faceBrush->position(), kFaceButtons[2] + Vec2{55, 5}, 0.5f));
    step();
    touchMove(kBrushAway);
    EXPECT_TRUE(near(spa->sprites().faceBrush->position(), kBrushAway + Vec2{55, 30}, 0.5f));
    clearRecords();
    touchMove(kBrushOnFace);
    const double appliedAt = now();
    EXPECT_FALSE(spa->state().brushInHand);

    EXPECT_EQ(audio().calls.front().op, "stopAllEffects");
    // Unlike the hair mask, this one starts the brushing sound without a voice line.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"hair brush.mp3"});
    EXPECT_TRUE(near(spa->sprites().sparkleEffect->position(), spa->sprites().faceTarget->position() + Vec2{-10, 0}));
    // The bubbles begin the game on the hair points. Applying the face mask moves them to the face
    // points, still at scale 0, so that they are in place and unseen when the washing starts.
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(spa->sprites().bubbleSprites[i]->scaleX(), 0) << i;
        EXPECT_FLOAT_EQ(spa->sprites().bubbleSprites[i]->scaleY(), 0) << i;
        EXPECT_TRUE(near(spa->sprites().bubbleSprites[i]->position(), spa->state().faceBubblePoints[i] + Vec2{48, -19}))
            << i;
    }
    ProgressBar* mask = spa->state().faceMaskBar;
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->parent(), spa->sprites().headLayer);
    EXPECT_EQ(mask->zOrder(), 1) << "over the face, under the lips and hair";
    EXPECT_EQ(mask->sprite()->picture(), "faceMaskPhase3_mask03.png");
    EXPECT_TRUE(near(mask->position(), {623, 408}));

    stepTo(appliedAt + 2.45);
    EXPECT_TRUE(near(spa->sprites().faceBrush->position(), {537, 400}, 0.5f)) << "the last of eight strokes";
    EXPECT_NEAR(mask->percentage(), 100, 0.01);
    stepTo(appliedAt + 2.95);
    EXPECT_TRUE(near(spa->sprites().faceBrush->position(), kFaceButtons[2], 0.5f));
    EXPECT_FLOAT_EQ(spa->sprites().faceBrush->scaleX(), 0);
    EXPECT_TRUE(spa->sprites().clockFace->isVisible());
    stepTo(appliedAt + 4.55);
    for (size_t k = 0; k < 3; ++k) {
        // These buttons leave to the left, to x = -100, unlike the hair buttons, and their height
        // must not change on the way.
        EXPECT_NEAR(spa->sprites().faceButtons[k]->positionX(), -100, 0.5f) << k;
        EXPECT_FLOAT_EQ(spa->sprites().faceButtons[k]->positionY(), kFaceButtons[k].y) << k;
    }
    stepTo(appliedAt + 6.05);
    EXPECT_TRUE(spa->state().faceMaskOn);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
    EXPECT_TRUE(spa->sprites().hintHand->isVisible()) << "the washing hint, from the tools to the face";
    // The hand is moving between the tools and the face, so the wide tolerance just places it near
    // the tools, where the hint starts.
    EXPECT_NEAR(spa->sprites().hintHand->positionX(), 179, 25);

    // Gone to x = -100: the buttons can no longer be reached.
    touchDown({0, kFaceButtons[0].y});
    EXPECT_FALSE(spa->state().brushInHand);
}
