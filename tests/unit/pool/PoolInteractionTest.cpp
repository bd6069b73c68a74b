// What the child does at the pool: swims to the ball and the tube, the drink
// tap that brings her back to the chair, dragging the drink to her mouth,
// and putting it back.

#include <set>

#include "PoolTestFixture.h"
#include "nodes/ParticleSystem.h"

using engine::Sprite;
using engine::Vec2;
using namespace pool_places;

// --- Swims -------------------------------------------------------------------------

struct Swim {
    // Serves as the suffix of the generated test name and as the printed parameter, so it must be
    // unique among the rows and made of letters, digits or underscores.
    const char* name;
    Vec2 tapAt;
    int toy;               // swimToy while she swims
    // Checked through the sparkle at arrival, not through the body: in that same frame the body
    // already stands at (554, 187), the one floating place shared by both toys.
    Vec2 target;           // where the body sprite swims to
    const char* toyFrame;  // what the body shows while floating
    Vec2 headOffset;       // the head layer while floating
    Vec2 headSettles;      // where the floating breath takes it
};
// googletest picks this overload up by its name and signature, and prints a failing row as "Ball"
// instead of dumping the bytes of the struct.
void PrintTo(const Swim& c, std::ostream* os) { *os << c.name; }

const Swim kSwims[] = {
    {"Ball", kBall, Pool_View::kBall, {588, 288}, "body_ball_02.png", {-150, -310}, {-150, -310}},
    {"Tube", kTube, Pool_View::kTube, {730, 215}, "body_tube_02.png", {-143, -320}, {-145, -320}},
    // The tube swim, started last in the same touch, decides.
    {"BallAndTube", kBallAndTube, Pool_View::kTube, {730, 215}, "body_tube_02.png", {-143, -320}, {-145, -320}},
};

class PoolSwim : public PoolTest, public ::testing::WithParamInterface<Swim> {};

// Follows one swim along the clock: the tap locks touches and hides the head, the arrival 2.5 s
// later unlocks them, the toy's frame follows a quarter second after that, and the floating breath
// is sampled 2 s and 5 s after the arrival.
TEST_P(PoolSwim, SheSwimsToTheToyInTwoAndAHalfSecondsAndFloatsWithIt) {
    const Swim c = GetParam();
    Pool_View* pool = build();
    stepTo(0.2);
    // Taken right before the tap, so effectsSince(mark) holds just what the tap itself set off,
    // with no frame stepped in between.
    const size_t mark = effectsPlayed().size();
    tap(c.tapAt);

    std::vector<std::string> expectedSounds = {"tap button.mp3", "swim in water.mp3"};
    // The one touch lies on both toys and starts both swims, so the button and water sounds come
    // twice. The list is compared in order, which also pins that each swim plays its button sound
    // first.
    if (c.tapAt == kBallAndTube) expectedSounds.insert(expectedSounds.end(), {"tap button.mp3", "swim in water.mp3"});
    EXPECT_EQ(effectsSince(mark), expectedSounds);
    EXPECT_FALSE(pool->isTouchEnabled());
    EXPECT_FALSE(pool->sprites().headLayer->isVisible());
    EXPECT_FALSE(pool->sprites().restingOverlay->isVisible());
    // The body jumps to the left edge in the tap itself, before any frame is stepped, so the swim
    // has the same start whatever place she was in.
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(0, 215));
    EXPECT_EQ(pool->state().swimReady, SwimReady::Swimming);
    EXPECT_EQ(pool->state().swimToy, c.toy);
    // The toy she is not swimming to stays in its place.
    EXPECT_EQ(pool->sprites().ball->opacity(), 255);
    EXPECT_EQ(pool->sprites().tube->position(), Vec2(880, 215));

    const double start = now();
    // One frame before the arrival nothing may have changed yet. Together with the check at start
    // + 2.5 this pins the swim's length to a single frame of 1/60 s.
    stepTo(start + 2.5 - 1.0 / 60);
    EXPECT_EQ(pool->state().drinkStep, DrinkStep::AtStart) << "still swimming";
    EXPECT_EQ(pool->sprites().bodySprite->picture(), "swimming05.png");
    const size_t beforeArrival = effectsPlayed().size();
    stepTo(start + 2.5);
    EXPECT_EQ(effectsSince(beforeArrival), (std::vector<std::string>{"GLARES.mp3", "water tube & Ball pick.mp3"}));
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(554, 187));
    // The head's sprites are laid out at their chair coordinates, so the whole layer is shifted to
    // meet the floating body. For the ball the face goes from (714, 621) to (564, 311), just above
    // the body at (554, 187).
    EXPECT_EQ(pool->sprites().headLayer->position(), c.headOffset);
    EXPECT_TRUE(pool->sprites().headLayer->isVisible());
    EXPECT_TRUE(pool->isTouchEnabled());
    EXPECT_EQ(pool->state().swimReady, SwimReady::Ready);
    EXPECT_EQ(pool->state().swimToy, Pool_View::kNoToy);
    EXPECT_EQ(pool->state().drinkStep, DrinkStep::InWater);
    ASSERT_NE(pool->sprites().lastSparkle, nullptr);
    EXPECT_EQ(pool->sprites().lastSparkle->file(), "ToolComplate.plist");
    EXPECT_EQ(pool->sprites().lastSparkle->zOrder(), 200);
    EXPECT_TRUE(near(pool->sprites().lastSparkle->position(), c.target));

    // The toy she holds has left its place; the other one is there to tap.
    if (c.toy == Pool_View::kBall) {
        // The ball is made of three sprites. Picture and shadow turn transparent, while the
        // separate hit area is moved far off the screen so that no touch can land on it while she
        // holds the ball.
        EXPECT_EQ(pool->sprites().ball->opacity(), 0);
        EXPECT_EQ(pool->sprites().ballShadow->opacity(), 0);
        EXPECT_EQ(pool->sprites().ballHitArea->position(), Vec2(10000, 10000));
        EXPECT_EQ(pool->sprites().tube->opacity(), 255);
    } else {
        EXPECT_EQ(pool->sprites().tube->opacity(), 0);
        // The tube has no hit area of its own, so its own sprite has to leave the screen as well
        // as turn transparent.
        EXPECT_EQ(pool->sprites().tube->position(), Vec2(10000, 10000));
        EXPECT_EQ(pool->sprites().ball->opacity(), 255);
        EXPECT_EQ(pool->sprites().ballHitArea->position(), Vec2(728, 298));
    }

    // The last stroke shows for another quarter second, then the toy's frame stays.
    stepTo(start + 2.75 + 1.0 / 60);
    EXPECT_EQ(pool->sprites().bodySprite->picture(), c.toyFrame);
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(554, 187));
    EXPECT_EQ(pool->sprites().lips->picture(), "p3_girl_lips_3_02.png");
    // The breath has two halves: 2 s after the arrival the body layer is at its highest, 3 up and
    // 1.01 large, and at 5 s it is back at rest. The head layer keeps its settled place at both
    // times.
    stepTo(start + 2.5 + 2);
    EXPECT_TRUE(near(pool->sprites().headLayer->position(), c.headSettles));
    EXPECT_TRUE(near(pool->sprites().bodyLayer->position(), {0, 3}));
    EXPECT_FLOAT_EQ(pool->sprites().bodyLayer->scale(), 1.01f);
    stepTo(start + 2.5 + 5);
    EXPECT_TRUE(near(pool->sprites().headLayer->position(), c.headSettles));
    EXPECT_TRUE(near(pool->sprites().bodyLayer->position(), {0, 0}));
    EXPECT_FLOAT_EQ(pool->sprites().bodyLayer->scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Toys, PoolSwim, ::testing::ValuesIn(kSwims),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwimOn {
    const char* name;
    Vec2 first, second;
    // The same swim targets as in kSwims, seen again through the arrival sparkle. The body's final
    // place could not tell the toys apart, since it is (554, 187) for both.
    Vec2 secondTarget;
};
void PrintTo(const SwimOn& c, std::ostream* os) { *os << c.name; }

class PoolSwimOn : public PoolTest, public ::testing::WithParamInterface<SwimOn> {};

// The second swim has to run in full: the body goes back to (0, 215) instead of moving over from
// where she floats, and touches are off again until she arrives.
TEST_P(PoolSwimOn, FloatingWithOneToySheCanSwimToTheOtherFromTheStart) {
    const SwimOn c = GetParam();
    Pool_View* pool = build();
    swimAndArrive(c.first);
    tap(c.second);
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(0, 215));
    EXPECT_FALSE(pool->isTouchEnabled());
    // 150 frames of 1/60 s are the 2.5 s of a swim.
    step(150);
    EXPECT_EQ(pool->state().drinkStep, DrinkStep::InWater);
    EXPECT_TRUE(near(pool->sprites().lastSparkle->position(), c.secondTarget));
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(554, 187));
}

INSTANTIATE_TEST_SUITE_P(Toys, PoolSwimOn,
                         ::testing::Values(SwimOn{"BallThenTube", kBall, kTube, {730, 215}},
                                           SwimOn{"TubeThenBall", kTube, kBall, {588, 288}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Back to the chair -------------------------------------------------------------------

TEST_F(PoolTest, ADrinkTapWhileSheFloatsFadesHerOutAndBringsHerBackToTheChairWithTheDrink) {
    // The way back is a fade with a cut in the middle: by 0.4 s she is invisible, at 0.5 s body,
    // head and drink switch to the chair, and by 0.8 s she is fully visible again. The cut must
    // fall where nothing of her shows.
    Pool_View* pool = build();
    swimAndArrive(kBall);
    const size_t mark = effectsPlayed().size();
    const double tapAt = now();
    tap(kDrink);
    EXPECT_EQ(effectsSince(mark), (std::vector<std::string>{"tap button.mp3"}));
    // The two states part here: drinkStep changes with the tap, while drinkState waits for the cut
    // at 0.5 s. Code that reads one of them during the fade can't infer the other.
    EXPECT_EQ(pool->state().drinkStep, DrinkStep::FetchedBack);
    EXPECT_EQ(pool->state().drinkState, DrinkState::Waiting) << "the drink comes with her, not yet";
    EXPECT_TRUE(pool->isVanishing());

    stepTo(tapAt + 0.1);
    EXPECT_EQ(pool->sprites().bodySprite->opacity(), 255);
    // Any value strictly between the ends will do: this shows that she fades gradually and does
    // not blink out.
    stepTo(tapAt + 0.25);
    EXPECT_GT(pool->sprites().bodySprite->opacity(), 0);
    EXPECT_LT(pool->sprites().bodySprite->opacity(), 255);
    stepTo(tapAt + 0.4 + 1.0 / 60);
    // She is drawn from nine separate sprites and each one has to fade. One left out would hang in
    // the air while the rest is gone, so they are checked one by one and named by their picture on
    // failure.
    for (Sprite* part : {pool->sprites().bodySprite, pool->sprites().face, pool->sprites().hair, pool->sprites().lips,
                         pool->sprites().eyelids, pool->sprites().eyeWhiteLeft, pool->sprites().eyeWhiteRight,
                         pool->sprites().eyeballLeft, pool->sprites().eyeballRight})
        EXPECT_EQ(part->opacity(), 0) << part->picture();
    EXPECT_EQ(count("GLARES.mp3"), 1u) << "only the arrival's so far";

    stepTo(tapAt + 0.5);
    EXPECT_FALSE(pool->isVanishing());
    // The first play belongs to the swim's arrival, the second to her return in this frame.
    EXPECT_EQ(count("GLARES.mp3"), 2u);
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(668, 533));
    EXPECT_EQ(pool->sprites().headLayer->position(), Vec2(0, 0));
    EXPECT_TRUE(pool->sprites().headLayer->isVisible());
    EXPECT_TRUE(pool->sprites().restingOverlay->isVisible());
    EXPECT_FALSE(pool->sprites().drinkingOverlay->isVisible());
    // Two units lower than the place it is built at, (702, 618), so the return sets this position
    // anew and the two values are not interchangeable.
    EXPECT_EQ(pool->sprites().drinkingOverlay->position(), Vec2(702, 616));
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 255);
    // Built at z-order 0 and raised once it is in her hand, which draws it over the chair overlays
    // at z-order 1.
    EXPECT_EQ(pool->sprites().drinkInHand->zOrder(), 10);
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 0);
    EXPECT_TRUE(pool->isScheduled(&Pool_View::on_chair_sound));
    EXPECT_FALSE(pool->isScheduled(&Pool_View::in_water_sound));
    EXPECT_TRUE(near(pool->sprites().lastSparkle->position(), {668, 533}));
    // The toys are all back in the pool.
    EXPECT_EQ(pool->sprites().ball->opacity(), 255);
    EXPECT_EQ(pool->sprites().ballHitArea->position(), Vec2(728, 298));
    EXPECT_EQ(pool->sprites().tube->position(), Vec2(880, 215));

    stepTo(tapAt + 0.8 + 1.0 / 60);
    for (Sprite* part : {pool->sprites().bodySprite, pool->sprites().face, pool->sprites().hair, pool->sprites().lips,
                         pool->sprites().eyelids, pool->sprites().eyeWhiteLeft, pool->sprites().eyeWhiteRight,
                         pool->sprites().eyeballLeft, pool->sprites().eyeballRight})
        EXPECT_EQ(part->opacity(), 255) << part->picture();
    EXPECT_EQ(pool->sprites().bodySprite->picture(), "chair-body.png");
    // She breathes on the chair: the head settles 2 left and 3 up.
    stepTo(tapAt + 0.5 + 2);
    EXPECT_TRUE(near(pool->sprites().headLayer->position(), {-2, 3}));
    EXPECT_FLOAT_EQ(pool->sprites().headLayer->scale(), 1.007f);
    EXPECT_FLOAT_EQ(pool->sprites().bodyLayer->scale(), 1.007f);
}

// A tap on a toy during the fade must be dropped, not queued: a swim begun then would collide with
// the cut to the chair at 0.5 s. The same tap after the cut starts a swim as usual.
TEST_F(PoolTest, TheToysWaitWhileSheIsOnHerWayBackToTheChair) {
    Pool_View* pool = build();
    swimAndArrive(kBall);
    tap(kDrink);
    // Six frames are 0.1 s, well inside the fade.
    step(6);
    tap(kTube);
    EXPECT_EQ(pool->state().swimReady, SwimReady::Ready);
    // The one play is from the first swim, so the tap during the fade started nothing.
    EXPECT_EQ(count("swim in water.mp3"), 1u);
    stepTo(now() + 0.5);
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(668, 533));
    tap(kTube);
    EXPECT_EQ(pool->state().swimToy, Pool_View::kTube) << "from the chair she swims again";
}

// A finger held through the fade: lifting it glides the eyes back, which must
// not leave them half faded while the rest of her face is back.
TEST_F(PoolTest, LiftingTheFingerDuringTheFadeLeavesNoEyeHalfFaded) {
    Pool_View* pool = build();
    swimAndArrive(kBall);
    const double tapAt = now();
    touchDown(kDrink);
    stepTo(tapAt + 0.5 + 2.0 / 60);  // fading in again, eyeballs over 0.1 s
    // The release starts the eyes' glide back to rest just as the fade is raising their opacity.
    // Both act on the same two sprites, so stopping one to start the other could freeze the
    // opacity part-way.
    touchUp(kNothing);
    stepTo(tapAt + 1.0);
    EXPECT_EQ(pool->sprites().eyeballLeft->opacity(), 255);
    EXPECT_EQ(pool->sprites().eyeballRight->opacity(), 255);
    EXPECT_EQ(pool->sprites().eyeballLeft->position(), Vec2(703, 711));

    // And the same through the fade out.
    swimAndArrive(kTube);
    // The clock is read again because the second swim has moved it on. From here the release comes
    // at 0.25 s, in the middle of the fade out.
    const double second = now();
    touchDown(kDrink);
    stepTo(second + 0.25);
    touchUp(kNothing);
    // Still before the cut at 0.5 s: the glide must not have kept the eyeballs from reaching full
    // transparency with the rest of her.
    stepTo(second + 0.45);
    EXPECT_EQ(pool->sprites().eyeballLeft->opacity(), 0);
    stepTo(second + 1.0);
    EXPECT_EQ(pool->sprites().eyeballLeft->opacity(), 255);
}

// --- The drink ---------------------------------------------------------------------------

TEST_F(PoolTest, ADrinkTapOnTheChairOnlyPutsTheDrinkInReach) {
    Pool_View* pool = build();
    // Past the greeting at 1 s, so the hint pointer is already bobbing and its opacity of 0 after
    // the touch is a real change. The greeting's sound also falls before the mark.
    stepTo(1.5);
    const size_t mark = effectsPlayed().size();
    // A touch held down, not a tap: a release away from her mouth would put the drink back and end
    // the InHand state checked below.
    touchDown(kDrink);
    EXPECT_EQ(effectsSince(mark), (std::vector<std::string>{"tap button.mp3"}));
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 255);
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 0);
    EXPECT_EQ(pool->sprites().hintPointer->opacity(), 0);
    EXPECT_FALSE(pool->isVanishing());
    stepTo(2.5);
    EXPECT_EQ(pool->sprites().bodySprite->opacity(), 255) << "not faded";
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(668, 533));
    EXPECT_EQ(count("GLARES.mp3"), 0u);
}

TEST_F(PoolTest, DroppingTheDrinkAwayFromHerMouthPutsItBackAndTheNextTapTakesItAgain) {
    // The release sends the hidden sprite home to (807, 540) and shows the one on the table, so
    // just one drink is ever visible. Finished does not block a new touch on the drink from taking
    // it again.
    Pool_View* pool = build();
    touchDown(kDrink);
    touchMove({400, 300});
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(400, 360)) << "hangs 60 above the finger";
    touchUp({400, 300});
    EXPECT_EQ(pool->state().drinkState, DrinkState::Finished);
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(807, 540));
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 0);
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 255);

    touchDown(kDrink);
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 255);
    EXPECT_FALSE(pool->isVanishing());
}

TEST_F(PoolTest, ADragWithoutTheDrinkMovesOnlyTheEyes) {
    Pool_View* pool = build();
    // The touch begins on nothing, so drinkState stays Waiting. In that state a finger that passes
    // over her mouth neither carries the drink nor makes her drink.
    touchDown(kNothing);
    touchMove(kMouth);
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(807, 540));
    EXPECT_NE(pool->sprites().eyeballLeft->position(), Vec2(703, 711));
    EXPECT_TRUE(pool->isTouchEnabled());
    EXPECT_EQ(pool->state().drinkState, DrinkState::Waiting);
}

// The line is compared as a whole, uneven spaces around the second "==" included, so a change to
// the log format has to be made here too.
TEST_F(PoolTest, TheReleaseIsLoggedInGlCoordinates) {
    build();
    tap({123, 456});
    const auto lines = events().logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "posx == 123 and posy== 456"), lines.end());
}

// Times count from the moment the drink reaches her mouth: the second drinking picture shows at
// 0.6 s, the third at 1.3 s, and at 2.25 s touches, the resting overlay and the drink on the table
// all return in one frame.
TEST_F(PoolTest, DraggingTheDrinkToHerMouthMakesHerDrinkForTwoAndAQuarterSeconds) {
    Pool_View* pool = build();
    stepTo(1.2);
    dragDrinkToMouth();
    const double reached = now();
    EXPECT_FALSE(pool->isTouchEnabled());
    EXPECT_FALSE(pool->sprites().restingOverlay->isVisible());
    EXPECT_TRUE(pool->sprites().drinkingOverlay->isVisible());
    // While she drinks, the glass is part of the overlay's picture, so the sprite in hand goes
    // home unseen and the one on the table stays hidden. Otherwise a second drink would show.
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(807, 540));
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 0);
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 0);
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);
    touchUp(kMouth);  // touches are off: nobody hears it
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);

    stepTo(reached + 0.6);
    EXPECT_EQ(pool->sprites().drinkingOverlay->picture(), "chair-body02.png");
    EXPECT_EQ(pool->sprites().lips->picture(), "lips_drink.png");
    stepTo(reached + 1.3);
    EXPECT_EQ(pool->sprites().drinkingOverlay->picture(), "chair-body03.png");

    const size_t mark = effectsPlayed().size();
    stepTo(reached + 2.25 - 1.0 / 60);
    EXPECT_TRUE(effectsSince(mark).empty());
    EXPECT_FALSE(pool->isTouchEnabled());
    stepTo(reached + 2.25);
    const auto said = effectsSince(mark);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "GLARES.mp3");
    // Which of the two lines she says is drawn at random, so the test accepts either and checks
    // just that one of them follows the sparkle sound.
    EXPECT_TRUE(said[1] == "wow it's cool and refreshing.mp3" || said[1] == "it's so refreshing.mp3") << said[1];
    EXPECT_TRUE(pool->isTouchEnabled());
    EXPECT_FALSE(pool->sprites().drinkingOverlay->isVisible());
    EXPECT_TRUE(pool->sprites().restingOverlay->isVisible());
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 255);
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand) << "until the next release";
    EXPECT_TRUE(near(pool->sprites().lastSparkle->position(), {807, 540}));
    EXPECT_TRUE(pool->isScheduled(&Pool_View::on_chair_sound));
    stepTo(reached + 2.25 + 0.6);
    EXPECT_EQ(pool->sprites().lips->picture(), "girl_lips_1_02.png") << "smiling";
    stepTo(reached + 2.25 + 2 + 1.0 / 60);
    EXPECT_TRUE(near(pool->sprites().headLayer->position(), {-2, 3})) << "breathing again";
}

// The chair lines start over when a drink is finished: the next one comes a
// whole new interval after the drink, not on the old rhythm.
class PoolDrinkVoices : public PoolTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PoolDrinkVoices, AFinishedDrinkStartsTheChairLinesOverWithANewInterval) {
    // clang-format off
    const std::set<std::string> chairLines = {
        "i feel like drinking something.mp3", "let me do some swimming.mp3", "i shall have fresh coconut.mp3",
        "let me play with the ball.mp3",      "wow this place is so good.mp3",
    };
    // clang-format on
    Pool_View* pool = build(GetParam());
    stepTo(1.2);
    drinkOnce();
    const double finished = now();
    // Read after the drink, because finishing it draws a new interval. The value from the build
    // would give the wrong time to wait for.
    const double interval = pool->voiceInterval();
    const size_t mark = effectsPlayed().size();
    auto chairLinesSince = [&] {
        size_t n = 0;
        // A set's count is 0 or 1, so this adds one for each chair line and nothing for other
        // sounds.
        for (const std::string& e : effectsSince(mark)) n += chairLines.count(e);
        return n;
    };
    // Two frames of slack on each side absorb rounding to whole frames. With an interval of 6 s
    // there must be silence up to 5.97 s after the drink and one line by 6.03 s.
    stepTo(finished + interval - 2.0 / 60);
    EXPECT_EQ(chairLinesSince(), 0u) << "nothing before " << interval << " s after the drink";
    stepTo(finished + interval + 2.0 / 60);
    EXPECT_EQ(chairLinesSince(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoolDrinkVoices, ::testing::Values(1u, 3u, 9u));

// Odd and even draws pick the two lines.
TEST_F(PoolTest, BothRefreshedLinesAreHeardOverManyDrinks) {
    Pool_View* pool = build();
    for (int i = 0; i < 12; ++i) {
        touchDown(i == 0 ? kDrink : kNothing);  // drinkState is still 2 after a drink
        touchMove(kMouth);
        ASSERT_FALSE(pool->isTouchEnabled()) << i;
        touchUp(kMouth);
        // A little longer than the 2.25 s of a drink, so touches are on again when the next round
        // presses.
        stepTo(now() + 2.3);
    }
    EXPECT_GT(count("wow it's cool and refreshing.mp3"), 0u);
    EXPECT_GT(count("it's so refreshing.mp3"), 0u);
    // The sum shows that every drink ended in exactly one of the lines, while the two checks above
    // show that neither is left out.
    EXPECT_EQ(count("wow it's cool and refreshing.mp3") + count("it's so refreshing.mp3"), 12u);
}

TEST_F(PoolTest, AfterADrinkTheHiddenDrinkFollowsTheNextDragUntilAReleaseAndCanBeDrunkAgain) {
    Pool_View* pool = build();
    drinkOnce();
    ASSERT_EQ(pool->state().drinkState, DrinkState::InHand);

    // The release at the end of a drink goes unheard, so drinkState is still InHand. Any later
    // drag therefore moves the drink, even one that starts on empty sky.
    touchDown(kNothing);
    touchMove({400, 300});
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(400, 360));
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 0) << "still hidden";
    touchMove(kMouth);
    EXPECT_FALSE(pool->isTouchEnabled()) << "she drinks again";
    touchUp(kMouth);
    stepTo(now() + 2.3);

    // Touches are on again, so this release is heard: it ends InHand, and the drink stops
    // following the finger.
    touchDown(kNothing);
    touchUp(kNothing);
    EXPECT_EQ(pool->state().drinkState, DrinkState::Finished);
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(807, 540));
}

TEST_F(PoolTest, ASwimStartedWithTheDrinkInHandLeavesItDraggable) {
    Pool_View* pool = build();
    drinkOnce();
    ASSERT_EQ(pool->state().drinkState, DrinkState::InHand);

    tap(kBall);  // the release is not heard: the swim switched touches off
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(807, 540));
    // The swim leaves drinkState alone, so she arrives floating with InHand still set, a
    // combination the drag code has to cope with.
    stepTo(now() + 2.5);
    ASSERT_EQ(pool->state().drinkStep, DrinkStep::InWater);

    touchDown(kNothing);
    touchMove({500, 400});
    EXPECT_EQ(pool->sprites().drinkInHand->position(), Vec2(500, 460));
    // Her mouth is not on the chair while she floats: the drink only follows.
    touchMove(kMouth);
    EXPECT_TRUE(pool->isTouchEnabled());
    EXPECT_FALSE(pool->sprites().drinkingOverlay->isVisible());
    EXPECT_EQ(pool->state().drinkState, DrinkState::InHand);
    // Over the mouth's place a release while floating counts like one anywhere else: the drink
    // goes back to the table.
    touchUp(kMouth);
    EXPECT_EQ(pool->state().drinkState, DrinkState::Finished);
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 255);
}

TEST_F(PoolTest, BackOnTheChairFromTheWaterTheDrinkInHandReachesHerMouth) {
    Pool_View* pool = build();
    swimAndArrive(kTube);
    touchDown(kDrink);  // held: at 0.5 s she is back with the drink in hand
    stepTo(now() + 0.5);
    ASSERT_EQ(pool->state().drinkState, DrinkState::InHand);
    touchMove(kBesideTable);
    touchMove(kMouth);
    EXPECT_FALSE(pool->isTouchEnabled());
    EXPECT_TRUE(pool->sprites().drinkingOverlay->isVisible());
    stepTo(now() + 2.25);
    EXPECT_TRUE(pool->isTouchEnabled());
    // The return from the water leaves drinkStep at FetchedBack, and drinking does not reset it.
    // Her mouth must accept the drink in this step as well as in AtStart.
    EXPECT_EQ(pool->state().drinkStep, DrinkStep::FetchedBack);
}
