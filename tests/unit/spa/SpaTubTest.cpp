// The spa's tap and tub: opening the tap fills the tub over two seconds,
// closing it once the water is high enough hands over to the hair masks, the
// princess starts breathing as the water rises.

#include "SpaTestFixture.h"
#include "actions/Action.h"

using namespace engine;
using namespace spa_places;

// --- Opening ---------------------------------------------------------------------------

TEST_F(SpaTest, OpeningTheTapRunsTheWaterWithItsSoundsAndASparkle) {
    // The spa is first stepped to 0.5 s and its records cleared, so the build's own calls are gone
    // and index 0 below is the first call the tap itself makes.
    Princess_Phase3* spa = build();
    stepTo(0.5);
    clearRecords();
    tap(kTap);
    EXPECT_TRUE(spa->state().tapOpen);
    EXPECT_FALSE(spa->state().tapDone);
    EXPECT_EQ(spa->state().stepNo, SpaStep::Tub);
    EXPECT_EQ(spa->sprites().tapButton->picture(), "tap-off.png");
    // Stops the test before the indexing if calls are missing. One stop and three effects make
    // four entries, so calls[3] is the bathtub sound, the one that must loop.
    ASSERT_GE(audio().calls.size(), 4u);
    EXPECT_EQ(audio().calls[0].op, "stopAllEffects");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"water on.mp3", "GLARES.mp3", "bathtub fill with water.mp3"}));
    EXPECT_TRUE(audio().calls[3].loop) << "the filling sound loops";
    EXPECT_TRUE(spa->sprites().sparkleEffect->isActive());
    EXPECT_TRUE(near(spa->sprites().sparkleEffect->position(), {759 + 60, 199}));
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::idleSound));

    stepSeconds(0.1);
    EXPECT_FLOAT_EQ(spa->sprites().tapStream->scaleY(), 1) << "the stream has grown down from the spout";
    // Scaling leaves the anchor point where it is, so with anchor y at 1 the top edge stays put
    // while the height grows from it.
    EXPECT_TRUE(near(spa->sprites().tapStream->anchorPoint(), {0.5f, 1}));
}

// Both water pictures grow from (0.6, 0) to full over 2 s; the water picture
// is clear for its first second and fades in while the fill picture fades out.
TEST_F(SpaTest, TheTubFillsOverTwoSecondsAsTheWaterTakesOverFromTheFillPicture) {
    // One expected state, `at` seconds after the tap. The level is the y scale shared by both
    // pictures; the width is only a lower bound, so the rows don't fix how it grows on the way.
    struct Moment {
        double at;
        float level;
        float widthAtLeast;
        int waterOpacity;
        int fillOpacity;
    };
    // The level is time over 2 s: 0.5 gives 0.25 and 1.7 gives 0.85. The late fill opacities fit a
    // one-second fade that ends at 2.2 s: half left at 1.7 s is 128, a fifth left at 2.0 s is 51.
    const Moment moments[] = {
        {0.5, 0.25f, 0.6f, 0, 255}, {1.0, 0.5f, 0.6f, 0, 255}, {1.7, 0.85f, 0.6f, 255, 128},
        {2.0, 1, 1, 255, 51},       {2.2, 1, 1, 255, 0},       {5.0, 1, 1, 255, 0},
    };
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kTap);
    const double openedAt = now();
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // One spa runs through all the rows and time only moves forward, so the rows must stay in
        // ascending order of `at`.
        stepTo(openedAt + m.at);
        EXPECT_NEAR(spa->sprites().tubWater->scaleY(), m.level, 0.01);
        EXPECT_NEAR(spa->sprites().tubFill->scaleY(), m.level, 0.01);
        EXPECT_GE(spa->sprites().tubWater->scaleX(), m.widthAtLeast - 0.001f);
        // At 60 frames a second a one-second fade moves about 255 / 60 = 4.25 a frame, so these
        // tolerances allow roughly one frame of drift and no more.
        EXPECT_NEAR(spa->sprites().tubWater->opacity(), m.waterOpacity, 4);
        EXPECT_NEAR(spa->sprites().tubFill->opacity(), m.fillOpacity, 5);
    }
}

// --- Closing -------------------------------------------------------------------------------

TEST_F(SpaTest, TheTapClosesOnlyOnceTheWaterIsNinetyPercentUp) {
    struct Try {
        double after;
        bool closes;
    };
    // With the level at time over 2 s, the tries meet the water at 0.025, 0.5, 0.85 and 0.95, so
    // only the last is past 0.9. The refused taps must leave the fill running, or the last one
    // would not find the water high enough.
    const Try tries[] = {{0.05, false}, {1.0, false}, {1.7, false}, {1.9, true}};
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kTap);
    const double openedAt = now();
    for (const Try& t : tries) {
        SCOPED_TRACE(t.after);
        stepTo(openedAt + t.after);
        tap(kTap);
        EXPECT_EQ(spa->state().tapDone, t.closes);
        EXPECT_EQ(spa->state().tapOpen, !t.closes);
    }
    // Counted over all five taps: a refused tap plays neither sound, so it has not closed the tap
    // and opened it again in between.
    EXPECT_EQ(count("water off.mp3"), 1u);
    EXPECT_EQ(count("water on.mp3"), 1u);
}

TEST_F(SpaTest, ClosingTheTapStopsTheWaterAndHandsOverToTheHairMasksASecondLater) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kTap);
    // Longer than the 2 s fill, so the close is accepted and the tub is already full when the
    // later check finds its level unchanged.
    wait(2.5);
    clearRecords();
    tap(kTap);
    EXPECT_FALSE(spa->state().tapOpen);
    EXPECT_TRUE(spa->state().tapDone);
    EXPECT_EQ(spa->sprites().tapButton->picture(), "tap-on.png");
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    ASSERT_GE(audio().calls.size(), 2u);
    EXPECT_EQ(audio().calls[0].op, "stopAllEffects") << "the looping fill sound ends";
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"water off.mp3"});
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::idleSound));
    EXPECT_GE(spa->idleInterval(), 4);
    EXPECT_LE(spa->idleInterval(), 6);
    // Only scheduled at this point: the hand-over waits a second, and the end of the test steps
    // past that.
    EXPECT_TRUE(spa->isScheduled(&Princess_Phase3::hairView));

    EXPECT_TRUE(near(spa->sprites().tapStream->position(), {746, 185}));
    // The anchor y has gone from 1 at the opening to 0, so the other end of the stream now stays
    // put. No frame has run since the tap, so the close sets position and anchor at once instead
    // of animating them.
    EXPECT_TRUE(near(spa->sprites().tapStream->anchorPoint(), {0.5f, 0}));
    stepSeconds(0.1);
    EXPECT_FLOAT_EQ(spa->sprites().tapStream->scaleY(), 0) << "the stream shrinks back up into the spout";
    EXPECT_FLOAT_EQ(spa->sprites().tapStream->scaleX(), 1);
    // Together with the 0.1 s above this makes 1.05 s, just past the one-second delay. The
    // schedule being gone also shows that the call does not repeat.
    stepSeconds(0.95);
    EXPECT_FALSE(spa->isScheduled(&Princess_Phase3::hairView)) << "hairView ran 1 s after the close";
    EXPECT_FLOAT_EQ(spa->sprites().tubWater->scaleY(), 1) << "the water stays where it is";
}

TEST_F(SpaTest, AClosedTapNoLongerReacts) {
    Princess_Phase3* spa = build();
    fillTub();
    // Lets the hand-over, due a second after the close, pass before the records are cleared, so
    // that its own sounds can't mix with the taps' below.
    stepSeconds(2);
    clearRecords();
    // An odd number of taps, because a tap button that still toggled would end up open after three
    // of them but look untouched after two or four.
    for (int i = 0; i < 3; ++i) {
        tap(kTap);
        step(10);
    }
    EXPECT_FALSE(spa->state().tapOpen);
    EXPECT_TRUE(spa->state().tapDone);
    EXPECT_EQ(spa->sprites().tapButton->picture(), "tap-on.png");
    EXPECT_EQ(count("water on.mp3") + count("water off.mp3"), 0u);
    EXPECT_FLOAT_EQ(spa->sprites().tubWater->scaleY(), 1);
    EXPECT_FLOAT_EQ(spa->sprites().tapStream->scaleY(), 0);
}

// Closed before the hint that the opening set: the hand must not come back
// to point at a tap that no longer works.
TEST_F(SpaTest, AHintStillDueFromTheOpeningIsCalledOffByTheClose) {
    Princess_Phase3* spa = build();
    stepTo(3);  // after the build's hint
    tap(kTap);
    // At 1.9 s the water stands at 0.95, high enough for the close to be accepted, and the
    // opening's hint is not due yet. The check at 2.5 s comes after the moment it would have
    // shown.
    stepTo(3 + 1.9);
    tap(kTap);
    ASSERT_TRUE(spa->state().tapDone);
    stepTo(3 + 2.5);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
}

// --- Breathing -----------------------------------------------------------------------------

TEST_F(SpaTest, SheStartsBreathingOnceAsTheWaterPassesEightyPercent) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kTap);
    const double openedAt = now();
    // The two looks straddle the mark: 1.55 / 2 is 0.775, still below 0.8, and 1.65 / 2 is 0.825,
    // just above it.
    stepTo(openedAt + 1.55);
    EXPECT_FALSE(spa->state().breathingStarted);
    EXPECT_TRUE(near(spa->sprites().headLayer->position(), {0, 0}));
    stepTo(openedAt + 1.65);
    EXPECT_TRUE(spa->state().breathingStarted);

    // Rise to (0, 3) and 1.01 over 2 s, settle over 3 s, forever, both layers
    // (started within the frame that passed the mark: a frame's tolerance).
    const double startedAt = now();
    stepTo(startedAt + 2);
    for (Node* layer : {spa->sprites().bodyLayer, spa->sprites().headLayer}) {
        EXPECT_NEAR(layer->positionY(), 3, 0.1);
        EXPECT_NEAR(layer->scaleX(), 1.01, 0.001);
    }
    stepTo(startedAt + 5);
    EXPECT_NEAR(spa->sprites().headLayer->positionY(), 0, 0.1);
    // One breath lasts 2 + 3 = 5 s, so 7 s is the top of the second rise. A breath that ran only
    // once would still be at 0 here.
    stepTo(startedAt + 7);
    EXPECT_NEAR(spa->sprites().headLayer->positionY(), 3, 0.1) << "the second breath";
}

TEST_F(SpaTest, NoBreathingBeforeTheTubIsFilled) {
    Princess_Phase3* spa = build();
    // Ten seconds with the tap untouched: breathing hangs on the water level, not on the time
    // since the build.
    stepTo(10);
    EXPECT_FALSE(spa->state().breathingStarted);
    EXPECT_TRUE(near(spa->sprites().bodyLayer->position(), {0, 0}));
    EXPECT_FLOAT_EQ(spa->sprites().bodyLayer->scaleX(), 1);
}
