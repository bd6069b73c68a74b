// The spa's washing: the shower carried to the head grows the lather while
// the mask fades, the towel rubs the bubbles off, and the last one gone moves
// the spa on from the hair to the face and from the face to the decorations.

#include <iterator>

#include "SpaMaskFixture.h"

using namespace engine;
using namespace spa_places;

// --- Picking the shower -------------------------------------------------------------------------

TEST_F(SpaMaskTest, TheShowerCanBePickedOnlyOnceTheMaskHasSetAndTheClockHasGone) {
    struct Moment {
        const char* when;
        double afterApplying;  // < 0: no mask applied yet
        bool picked;
    };
    const Moment moments[] = {
        {"no mask yet", -1, false},
        {"the mask being painted", 1, false},
        {"the clock showing", 4, false},
        {"the mask set", 6.1, true},
    };
    // Each row gets a spa of its own, so a mask or a picked shower from one row can't help the
    // next.
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.when);
        Princess_Phase3* spa = buildAtHairStep();
        if (m.afterApplying >= 0) {
            brushHairMask();
            wait(m.afterApplying);
        }
        touchDown(kShowerHandle);
        EXPECT_EQ(spa->state().showerInHand, m.picked);
        // Lifted whether or not the shower was picked, so that no finger is still down when the
        // next row builds its screen.
        touchUp(kShowerHandle);
        step();
    }
}

TEST_F(SpaMaskTest, PickingTheShowerRaisesItAndTurnsItOn) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    touchDown(kShowerHandle);
    ASSERT_TRUE(spa->state().showerInHand);
    // The order value is a running count: the first pick of a tool on a fresh spa gets 11, the
    // next one 12, which puts the tool picked last on top.
    EXPECT_EQ(spa->state().toolZOrder, 11);
    EXPECT_EQ(spa->sprites().shower->zOrder(), 11);
    EXPECT_TRUE(spa->sprites().showerEffect->isActive());
    // The spray is already active on the touch but is parked far off the screen. It joins the
    // finger only with the first move.
    EXPECT_TRUE(near(spa->sprites().showerEffect->position(), {10000, 10000}));
    ASSERT_EQ(audio().calls.size(), 3u);
    EXPECT_EQ(audio().calls[0].op, "stopAllEffects");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"tap button.mp3", "showerNew.mp3"}));
    EXPECT_TRUE(audio().calls[2].loop);

    touchMove(kShowerAway);
    // Sprite, probe and spray each keep their own offset from the finger. The probe is the point
    // to aim with: the towel tests place it on a bubble to wipe that bubble.
    EXPECT_TRUE(near(spa->sprites().shower->position(), kShowerAway + Vec2{45, 40}));
    EXPECT_TRUE(near(spa->sprites().toolProbe->position(), kShowerAway + Vec2{75, 50}));
    EXPECT_TRUE(near(spa->sprites().showerEffect->position(), kShowerAway + Vec2{65, 15}));
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    EXPECT_TRUE(spa->state().hairMaskOn) << "away from the head nothing washes";
}

// --- The shower over the head ---------------------------------------------------------------------

TEST_F(SpaMaskTest, OneTouchOfTheShowerOnTheHeadLathersItAndFadesTheMask) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    touchDown(kShowerHandle);
    step();
    touchMove(kShowerOnHead);
    // Checked with no frame stepped since the move, so the move itself starts the washing and the
    // mask counts as off before it has faded.
    EXPECT_FALSE(spa->state().hairMaskOn);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::idleSound));
    // Taken away at once: the lather and the fade go on by themselves.
    touchMove(kShowerAway);
    const double washedAt = now();

    // The lather grows evenly to 0.4 over 1.5 s, so half that time gives 0.2. The look at 1.55 s
    // then finds all twenty bubbles at full size.
    stepTo(washedAt + 0.75);
    EXPECT_NEAR(size(0), 0.2f, 0.01f);
    stepTo(washedAt + 1.55);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_NEAR(size(i), 0.4f, 0.001f) << i;
        EXPECT_NEAR(spa->sprites().bubbleSprites[i]->scaleX(), 0.4f, 0.001f) << i;
    }
    stepTo(washedAt + 2.05);
    EXPECT_EQ(spa->state().hairMaskBar->opacity(), 0);
    // The lather is full but nothing has moved since, and the shower stays in hand: with a finger
    // holding it, the end is noticed in the move handling.
    EXPECT_TRUE(spa->state().showerInHand) << "still held: it finishes on the next move";
}

TEST_F(SpaMaskTest, TheShowerFinishesByItselfOnceTheLatherIsFullAndGoesHome) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    touchDown(kShowerHandle);
    step();
    touchMove(kShowerOnHead);
    const double washedAt = now();
    // At 1.25 s the bubbles are at 0.4 × 1.25 / 1.5 = 0.33, below the 0.35 that ends the washing.
    // At 1.4 s they are at 0.37, so the next move ends it.
    stepTo(washedAt + 1.25);
    touchMove(kShowerOnHead);
    EXPECT_TRUE(spa->state().showerInHand) << "not every bubble is above 0.35 yet";
    stepTo(washedAt + 1.4);
    clearRecords();
    // One unit aside from the earlier moves, so the spray's last position below can only come from
    // this move.
    const Vec2 finger = kShowerOnHead + Vec2{1, 0};
    touchMove(finger);
    EXPECT_FALSE(spa->state().showerInHand);
    // The stop has to come before the chime: it ends all effects, so in the other order it would
    // cut off the chime as well.
    EXPECT_EQ(audio().calls.front().op, "stopAllEffects");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"GLARES.mp3", "tap button.mp3"}));
    EXPECT_TRUE(spa->sprites().sparkleEffect->isActive());
    EXPECT_TRUE(near(spa->sprites().sparkleEffect->position(), spa->sprites().headTarget->position() + Vec2{0, -50}));
    EXPECT_FALSE(spa->sprites().showerEffect->isActive());
    EXPECT_TRUE(near(spa->sprites().showerEffect->position(), finger + Vec2{70, 60}));
    EXPECT_TRUE(near(spa->sprites().toolProbe->position(), {121, 361}));
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::idleSound));
    EXPECT_FLOAT_EQ(spa->idleInterval(), 5);
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::towelHandIndi));

    // Later moves and the lifted finger leave it alone.
    touchMove(kShowerAway);
    touchUp(kShowerAway);
    wait(0.55);
    EXPECT_TRUE(near(spa->sprites().shower->position(), kShower));
    EXPECT_FLOAT_EQ(spa->sprites().shower->scaleX(), 1);
    // Now 1.05 s after the finish, enough for the towel's hint to have run and shown the hand.
    wait(0.5);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible()) << "the towel's turn";
    touchDown(kShowerHandle);
    EXPECT_FALSE(spa->state().showerInHand) << "lathered: the shower no longer reacts";
}

TEST_F(SpaMaskTest, TheShowerPutBackOrCancelledBeforeTheHeadLeavesTheMaskSet) {
    // A cancelled touch must end just like a lifted one, so both go through the same checks, each
    // on a fresh spa.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lifted");
        Princess_Phase3* spa = buildWithHairMaskSet();
        touchDown(kShowerHandle);
        step();
        touchMove(kShowerAway);
        step();
        clearRecords();
        if (cancel)
            touchCancel(kShowerAway);
        else
            touchUp(kShowerAway);
        EXPECT_FALSE(spa->state().showerInHand);
        EXPECT_TRUE(called("stopAllEffects")) << "the shower's sound ends";
        EXPECT_FALSE(spa->sprites().showerEffect->isActive());
        EXPECT_TRUE(near(spa->sprites().toolProbe->position(), {121, 361}));
        EXPECT_FLOAT_EQ(spa->idleInterval(), 5);
        EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::towelHandIndi)) << "no lather to dry";
        wait(0.55);
        EXPECT_TRUE(near(spa->sprites().shower->position(), kShower));
        EXPECT_TRUE(spa->state().hairMaskOn);

        touchDown(kShowerHandle);
        EXPECT_TRUE(spa->state().showerInHand) << "it can be picked again";
        // The first pick in this pass took 11, so putting the shower back does not reset the
        // count.
        EXPECT_EQ(spa->state().toolZOrder, 12);
        touchUp(kShowerHandle);
        step();
    }
}

TEST_F(SpaMaskTest, TheLatherFinishesGrowingAfterTheShowerIsPutBackOffTheHead) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    touchDown(kShowerHandle);
    step();
    touchMove(kShowerOnHead);
    // Half a second on the head brings the bubbles to only about 0.13 of their 0.4, so the rest of
    // the growth must happen with the shower out of hand.
    step(30);
    touchUp(kShowerOnHead);
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::towelHandIndi)) << "lather is on the head";
    // With the half second before, 2.1 s have passed since the shower touched the head. That
    // covers both the 1.5 s of growth and the mask's fade.
    wait(1.6);
    EXPECT_TRUE(allBubbles(0.4f, 0.401f));
    EXPECT_EQ(spa->state().hairMaskBar->opacity(), 0);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    // The shower is tried first and must refuse, since there is lather already. Its touch is
    // lifted before the towel is tried, so the two tries stay apart.
    touchDown(kShowerHandle);
    EXPECT_FALSE(spa->state().showerInHand);
    touchUp(kShowerHandle);
    touchDown(kTowel);
    EXPECT_TRUE(spa->state().towelInHand);
}

// Picked again while still gliding home, a tool follows the finger at once
// instead of being pulled along the rest of its way home.
TEST_F(SpaMaskTest, AToolPickedAgainOnItsWayHomeFollowsTheFinger) {
    struct Case {
        const char* tool;
        bool towel;
    };
    for (const Case& c : {Case{"shower", false}, Case{"towel", true}}) {
        SCOPED_TRACE(c.tool);
        Princess_Phase3* spa = buildWithHairMaskSet();
        // The towel reacts only when there is lather, so its case has to wash first; the shower's
        // case needs just the set mask.
        if (c.towel) shower();
        Sprite* tool = c.towel ? spa->sprites().towel : spa->sprites().shower;
        // Where each tool sits relative to the finger while it is held, the same offsets the
        // picking tests check.
        const Vec2 held = c.towel ? Vec2{15, 60} : Vec2{45, 40};
        touchDown(c.towel ? kTowel : kShowerHandle);
        step();
        touchMove({300, 250});
        step();
        touchUp({300, 250});
        // Three frames, about 0.05 s, leave the tool well short of home, as the glide takes around
        // half a second.
        step(3);
        // Where the tool is now, clear of the other one.
        touchDown(tool->position() + Vec2{25, -10});
        ASSERT_TRUE(c.towel ? spa->state().towelInHand : spa->state().showerInHand);
        touchMove({400, 250});
        // Ten frames with the finger still: a glide left running would pull the tool off the
        // finger during them.
        step(10);
        EXPECT_TRUE(near(tool->position(), Vec2{400, 250} + held, 0.5f));
        touchUp({400, 250});
        step();
    }
}

// --- The towel ------------------------------------------------------------------------------------

TEST_F(SpaMaskTest, TheTowelCanBePickedOnlyOnceThereIsLatherToDry) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    touchDown(kTowel);
    EXPECT_FALSE(spa->state().towelInHand);
    EXPECT_TRUE(effectsPlayed().empty());
    touchUp(kTowel);
    step();

    shower();
    clearRecords();
    touchDown(kTowel);
    EXPECT_TRUE(spa->state().towelInHand);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"tap button.mp3"});
    EXPECT_EQ(spa->state().toolZOrder, 12) << "the shower was 11";
    EXPECT_EQ(spa->sprites().towel->zOrder(), 12);
    EXPECT_FALSE(spa->state().showerInHand) << "the towel lies over the shower and takes the touch";
}

TEST_F(SpaMaskTest, TheTowelWipesOnlyTheBubblesUnderIt) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    shower();
    touchDown(kTowel);
    step();
    clearRecords();
    // towelOver(i) gives the finger position that brings the probe onto bubble i; the towel's
    // picture is drawn at its own offset of (15, 60) from the finger.
    touchMove(towelOver(0));
    EXPECT_TRUE(near(spa->sprites().towel->position(), towelOver(0) + Vec2{15, 60}));
    EXPECT_TRUE(near(spa->sprites().toolProbe->position(), spa->sprites().bubbleSprites[0]->position(), 0.5f));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"towel.mp3"});
    const auto logs = events().logLines();
    // One move tests the probe against all twenty bubbles and logs a line for each, hit or miss,
    // so both texts must turn up among the twenty.
    EXPECT_EQ(logs.size(), 20u);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Intersect"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "NOT Intersect"), logs.end());
    wait(0.35);
    EXPECT_FLOAT_EQ(size(0), 0);
    size_t left = 0;
    // The comparison adds 1 for each bubble still at nearly its full 0.4. The bound below is loose
    // because the towel may also cover neighbours of the bubble it is aimed at.
    for (size_t i = 0; i < 20; ++i) left += size(i) > 0.39f;
    EXPECT_GE(left, 10u) << "bubbles away from the towel stay";
    EXPECT_TRUE(spa->state().towelInHand);
    EXPECT_EQ(spa->state().stepNo, SpaStep::HairMask);
}

TEST_F(SpaMaskTest, TheRubSoundPlaysAtMostOnceEveryThreeTenthsOfASecond) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    shower();
    touchDown(kTowel);
    step();
    clearRecords();
    // 0.5 s of rubbing over the first bubbles, a move a frame.
    for (int f = 0; f < 30; ++f) {
        touchMove(towelOver(size_t(f % 3)));
        step();
    }
    // The sound plays on the first move and again about 0.3 s later. A third would be due near 0.6
    // s, after the 0.5 s of rubbing, which is also why the sound is not ready yet.
    EXPECT_EQ(count("towel.mp3"), 2u);
    EXPECT_FALSE(spa->state().towelSoundReady);
    wait(0.3);
    EXPECT_TRUE(spa->state().towelSoundReady);
}

TEST_F(SpaMaskTest, DryingTheLastBubbleOfTheHairBringsTheFaceStep) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    shower();
    clearRecords();
    rubAll();
    // rubAll leaves the finger down with the last bubbles still shrinking. After this wait they
    // are small enough for the next move to find the head dry and finish the step.
    wait(0.25);
    touchMove(towelOver(0));
    EXPECT_FALSE(spa->state().towelInHand);
    EXPECT_EQ(audio().calls.back().file, "GLARES.mp3");
    EXPECT_TRUE(near(spa->sprites().sparkleEffect->position(), spa->sprites().headTarget->position() + Vec2{0, -50}));
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::faceView));
    // Noted before the finger lifts, because the towel has already left the hand by itself: the
    // late touchUp must not shift the probe.
    const Vec2 probe = spa->sprites().toolProbe->position();
    touchUp(towelOver(0));
    EXPECT_TRUE(near(spa->sprites().toolProbe->position(), probe)) << "the hair's towel leaves the probe where it was";
    wait(0.55);
    EXPECT_TRUE(near(spa->sprites().towel->position(), kTowel));
    EXPECT_EQ(spa->state().stepNo, SpaStep::HairMask);
    // The face step is due a second after the drying. At 0.55 s the towel is home but the step is
    // still the hair's; at 1.05 s it has changed.
    wait(0.5);
    EXPECT_EQ(spa->state().stepNo, SpaStep::FaceMask);
    EXPECT_EQ(count("2.sparcle for dangling light.mp3"), 1u);
    EXPECT_TRUE(allBubbles(0, 0.0001f));
    // With all bubbles at 0 there is nothing to dry, so the towel refuses again, as it did before
    // the first washing.
    touchDown(kTowel);
    EXPECT_FALSE(spa->state().towelInHand);
}

TEST_F(SpaMaskTest, DryingTheFaceBringsTheDecorations) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    shower();
    dry();
    wait(1.1);
    ASSERT_EQ(spa->state().stepNo, SpaStep::FaceMask);
    wait(2);
    brushFaceMask(2);
    // The face mask takes the same 6 s to set as the hair mask, and the shower reacts only after
    // that.
    wait(6.1);
    ASSERT_TRUE(spa->state().faceMaskOn);
    shower();
    EXPECT_FALSE(spa->state().faceMaskOn);
    wait(0.7);
    EXPECT_EQ(spa->state().faceMaskBar->opacity(), 0);
    // The same twenty bubble sprites serve hair and face. For the face they sit at the face
    // points, each shifted by (48, -19).
    for (size_t i = 0; i < 20; ++i)
        EXPECT_TRUE(near(spa->sprites().bubbleSprites[i]->position(), spa->state().faceBubblePoints[i] + Vec2{48, -19}))
            << i;
    // Drops the shower's chime, so the single one counted below belongs to the drying.
    clearRecords();
    dry();
    EXPECT_EQ(count("GLARES.mp3"), 1u);
    EXPECT_TRUE(near(spa->sprites().toolProbe->position(), kShower)) << "the face's towel puts the probe at the shower";
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::decorationView));
    wait(1.05);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::decorationView));
    EXPECT_EQ(spa->state().stepNo, SpaStep::Decoration);
}

TEST_F(SpaMaskTest, TheTowelLiftedMidwayGoesHomeAndPickingItAgainGoesOnDrying) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lifted");
        Princess_Phase3* spa = buildWithHairMaskSet();
        shower();
        touchDown(kTowel);
        step();
        // Only ten of the twenty bubbles are wiped, so lifting here leaves lather behind and the
        // step must not finish.
        for (size_t i = 0; i < 10; ++i) {
            touchMove(towelOver(i));
            step();
        }
        if (cancel)
            touchCancel(towelOver(9));
        else
            touchUp(towelOver(9));
        EXPECT_FALSE(spa->state().towelInHand);
        // Put back unfinished, the towel sends the probe to the same resting point as the shower
        // does, unlike the finished hair drying, which leaves the probe alone.
        EXPECT_TRUE(near(spa->sprites().toolProbe->position(), {121, 361}));
        wait(0.55);
        EXPECT_TRUE(near(spa->sprites().towel->position(), kTowel));
        EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::faceView));

        dry();
        EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::faceView));
    }
}

// The last bubble still shrinking when the finger lifts: no bubble is big
// enough to pick the towel again, so the step must finish without it.
TEST_F(SpaMaskTest, TheTowelLiftedAsTheLastBubbleGoesStillFinishesTheStep) {
    Princess_Phase3* spa = buildWithHairMaskSet();
    shower();
    rubAll();
    touchUp(towelOver(19));
    // Right after the lift the last bubble is still on its way to 0, so the step is not finished
    // yet. It finishes within the next 0.35 s without another touch.
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::faceView));
    wait(0.35);
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::faceView));
    EXPECT_EQ(count("GLARES.mp3"), 2u) << "the shower's, then the drying's";
    wait(1);
    EXPECT_EQ(spa->state().stepNo, SpaStep::FaceMask);
}

// --- Masks applied more than once ------------------------------------------------------------------

TEST_F(SpaMaskTest, WashingFadesEveryWipeOfAMaskAppliedTwice) {
    Princess_Phase3* spa = buildAtHairStep();
    brushHairMask(1);
    wait(1);
    brushHairMask(2);
    wait(6);
    // Each application adds a wipe of its own to the list. Fading just the newest would leave the
    // first colour on the hair, so the loop below checks them all.
    ASSERT_EQ(spa->state().hairMaskWipes.size(), 2u);
    shower();
    wait(2);
    for (ProgressBar* wipe : spa->state().hairMaskWipes) EXPECT_EQ(wipe->opacity(), 0);
}

// Applied again after the first clock has gone, the mask gets a second clock
// later on. Washing calls that clock off: it would set the hair mask again
// while it washes off and, coming after the drying, set the face mask before
// one was put on.
class SpaLateClockTest : public SpaMaskTest {
protected:
    // Applied at 0 s and again at 3.6 s, from button 1 on its way out: the
    // first clock sets the mask at 6 s, the second is due at about 6.1 s.
    Princess_Phase3* buildWithLateClock() {
        Princess_Phase3* spa = buildAtHairStep();
        brushHairMask(1);
        // Time is read after the brushing has returned. Taking two frames off puts 0 at the moment
        // the mask was applied, the base for the times below.
        firstAt_ = now() - 2.0 / 60;
        stepTo(firstAt_ + 3.6);
        // The button is sliding out, so its position is read now; a fixed home position would miss
        // it.
        const Vec2 leaving = spa->sprites().hairButtons[0]->position();
        pickAndDrag(leaving, kBrushOnHead);
        touchUp(kBrushOnHead);
        step();
        EXPECT_EQ(spa->state().hairMaskWipes.size(), 2u);
        // A narrow gap: the first clock has set the mask at 6 s and gone, and the second is not
        // due until about 6.1 s. The checks below confirm the spa is in that gap, with the second
        // clock still scheduled.
        stepTo(firstAt_ + 6.03);
        EXPECT_TRUE(spa->state().hairMaskOn);
        EXPECT_FALSE(spa->sprites().clockFace->isVisible());
        EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::clockRun));
        return spa;
    }
    // When the mask was first applied, on the simulated clock; tests count from it to reach a
    // given point of the second clock.
    double firstAt_ = 0;
};

TEST_F(SpaLateClockTest, ALaterClockIsCalledOffOnceTheWashingStarts) {
    Princess_Phase3* spa = buildWithLateClock();
    shower();
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::clockRun));
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::clockStop));
    dry();
    wait(1.1);
    ASSERT_EQ(spa->state().stepNo, SpaStep::FaceMask);
    // The second clock would have set a mask at 3.6 + 6 = 9.6 s after the first application. Eight
    // more seconds go well past that, so a clock left running would show up here.
    wait(8);
    EXPECT_FALSE(spa->state().hairMaskOn);
    EXPECT_FALSE(spa->state().faceMaskOn) << "no face mask has been put on";
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
}

TEST_F(SpaLateClockTest, ALaterClockShowingWhenTheWashingStartsIsHiddenAndFallsSilent) {
    Princess_Phase3* spa = buildWithLateClock();
    touchDown(kShowerHandle);
    ASSERT_TRUE(spa->state().showerInHand) << "picked between the two clocks";
    step();
    // Past 6.1 s, so the second clock is now showing. The shower picked in the gap stays in hand,
    // as holding it away from the head does not call the clock off.
    stepTo(firstAt_ + 6.3);
    ASSERT_TRUE(spa->sprites().clockFace->isVisible());
    clearRecords();
    touchMove(kShowerOnHead);
    EXPECT_FALSE(spa->state().hairMaskOn);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
    EXPECT_FALSE(spa->sprites().minuteHand->isVisible());
    EXPECT_TRUE(called("stopEffect")) << "the ticking is stopped";
    // This reaches at least 10.3 s, beyond the 9.6 s at which the second clock would have set the
    // mask again.
    wait(4);
    EXPECT_FALSE(spa->state().hairMaskOn);
    EXPECT_FALSE(spa->sprites().clockFace->isVisible());
}

// --- Leaving in the middle of a step ----------------------------------------------------------------

// Effects are stopped on the way out; a chime, a clock or a sparkle still due
// from the step in hand must not be heard during the fade, nor move the spa on.
TEST_F(SpaMaskTest, LeavingWhileAStepIsStillDueIsSilentDuringTheFade) {
    const char* const leaves[] = {
        "the hair masks due after closing the tap",
        "the clock due after brushing the mask on",
        "the face step due after drying the hair",
        "the last bubble still shrinking under the towel",
    };
    // The index picks both the label and the switch case, so the two must keep the same order. The
    // last label goes with `default`.
    for (int l = 0; l < int(std::size(leaves)); ++l) {
        SCOPED_TRACE(leaves[l]);
        switch (l) {
            case 0:
                build();
                fillTub();
                wait(0.5);
                break;
            case 1:
                buildAtHairStep();
                brushHairMask();
                wait(1);
                break;
            case 2:
                buildWithHairMaskSet();
                shower();
                dry();
                break;
            default:
                buildWithHairMaskSet();
                shower();
                rubAll();
                break;
        }
        // The cases build through different helpers, so the spa is taken from the fixture's
        // pointer, which the latest build has set.
        Princess_Phase3* spa = spa_;
        const int stepBefore = spa->state().stepNo;
        backKey();
        // Counted after the back key, so a sound that the key itself may play is not held against
        // the fade.
        const size_t before = effectsPlayed().size();
        step(54);  // most of the fade: the spa still runs under it
        EXPECT_EQ(effectsPlayed().size(), before) << "nothing played after the effects were stopped";
        EXPECT_EQ(spa->state().stepNo, stepBefore);
        EXPECT_FALSE(spa->sprites().clockFace->isVisible());
        // Goes on to 1.2 s after the back key, beyond the one-second delays of the hair and face
        // steps, so a call that outlived the screen would still be caught.
        stepSeconds(0.3);
        EXPECT_EQ(effectsPlayed().size(), before);
        EXPECT_EQ(events().ofKind("sceneRunning").back().name, "LevelSelection");
    }
}
