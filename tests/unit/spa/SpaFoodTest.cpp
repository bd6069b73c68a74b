// Feeding the princess: a piece taken from the plate, carried to her mouth,
// chewed while the screen waits, praised; a piece let go elsewhere goes back.

#include <set>

#include "SpaTeaPartyFixture.h"
#include "actions/Action.h"

using namespace engine;
using namespace spa_places;

namespace {

std::string pieceOf(int food, int variant) {
    return "phase3_foodNw_M-side_0" + std::to_string(food) + "_0" + std::to_string(variant) + ".png";
}

}  // namespace

// The spa with food k on the plate, landed, its hint come and gone.
class SpaFeedingTest : public SpaTeaPartyTest {
protected:
    Princess_Phase3* buildWithFood(int k, unsigned seed = 1) {
        Princess_Phase3* spa = buildWithPanelHome(seed);
        chooseFood(k);
        wait(1.1);
        clearRecords();
        return spa;
    }
};

TEST_F(SpaTeaPartyTest, BeforeAFoodIsChosenTheTableHasNothingToTake) {
    Princess_Phase3* spa = buildWithPanelHome();
    touchDown(kPlate);
    step();
    EXPECT_FALSE(spa->state().foodInHand);
    EXPECT_EQ(count("tap button.mp3"), 0u);
    touchMove(kMouth);
    step(10);
    EXPECT_TRUE(spa->isTouchEnabled());
    EXPECT_EQ(count("eating.mp3"), 0u);
}

TEST_F(SpaFeedingTest, TakingAPieceShowsItAboveTheFingerAndCallsTheHandOff) {
    Princess_Phase3* spa = buildWithPanelHome();
    chooseFood(1);
    wait(0.7);  // landed; the hand is due 1 s after the choice
    touchDown(kPlate);
    EXPECT_TRUE(spa->state().foodInHand);
    EXPECT_EQ(count("tap button.mp3"), 1u);
    EXPECT_TRUE(near(spa->sprites().foodPiece->position(), kPlate + Vec2{0, 30}));
    EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleX(), 0.6f);
    EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleY(), 0.6f);
    EXPECT_TRUE(spa->sprites().foodPiece->picture() == pieceOf(1, 1) ||
                spa->sprites().foodPiece->picture() == pieceOf(1, 2))
        << spa->sprites().foodPiece->picture();
    step(12);
    EXPECT_NEAR(spa->sprites().foodPlate->scaleX(), 1.01f, 0.002f);  // the plate gives a little
    touchMove({400, 250});
    step();
    EXPECT_TRUE(near(spa->sprites().foodPiece->position(), Vec2{400, 250} + Vec2{0, 44}));
    wait(2);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
}

TEST_F(SpaFeedingTest, EachFoodOffersItsOwnPieces) {
    struct PieceCase {
        int food;
        int variants;
    };
    const PieceCase cases[] = {{1, 2}, {2, 3}, {3, 2}};
    Princess_Phase3* spa = buildWithPanelHome(7);
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.food);
        chooseFood(c.food);
        wait(0.7);
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            touchDown(kPlate);
            seen.insert(spa->sprites().foodPiece->picture());
            if (c.food == 3) {
                EXPECT_EQ(spa->sprites().foodPiece->picture(), pieceOf(3, spa->state().foodVariant));
            }
            touchUp(kPlate);
            step();
        }
        std::set<std::string> expected;
        for (int v = 1; v <= c.variants; ++v) expected.insert(pieceOf(c.food, v));
        EXPECT_EQ(seen, expected);
    }
}

// --- Eating ---------------------------------------------------------------------------------

struct FeedCase {
    const char* name;
    int food;
    const char* chewing;
    std::set<std::string> praise;
};
void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.name; }

class SpaEatingTest : public SpaFeedingTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(SpaEatingTest, APieceAtHerLipsIsChewedPraisedAndSwallowed) {
    const FeedCase& c = GetParam();
    Princess_Phase3* spa = buildWithFood(c.food);
    touchDown(kPlate);
    step();
    touchMove(kMouth);  // the bite touches her lips
    const double t0 = now();
    EXPECT_FALSE(spa->isTouchEnabled());
    EXPECT_FALSE(spa->state().foodInHand);  // the piece has left the hand for her mouth
    EXPECT_TRUE(near(spa->sprites().foodPiece->position(), kMouth + Vec2{0, 44}));

    stepTo(t0 + 0.05);
    EXPECT_EQ(count(c.chewing), 0u);
    const size_t mark = audio().calls.size();
    stepTo(t0 + 0.12);
    EXPECT_EQ(callsSince(mark), (std::vector<std::string>{"stopAllEffects", std::string("playEffect ") + c.chewing}));

    // She chews: nine frames of 0.1 s, there and back.
    const char* frames[] = {"01", "02", "03", "04", "05", "04", "03", "02", "01"};
    for (int i = 0; i < 9; ++i) {
        stepTo(t0 + 0.15 + 0.1 * i);
        EXPECT_EQ(spa->sprites().lips->picture(), std::string("girl_lips_3_") + frames[i] + ".png") << "frame " << i;
    }
    stepTo(t0 + 0.95);
    EXPECT_FALSE(spa->isTouchEnabled());
    const size_t beforePraise = audio().calls.size();
    stepTo(t0 + 1.05);
    EXPECT_TRUE(spa->isTouchEnabled());
    const auto praised = callsSince(beforePraise);
    ASSERT_EQ(praised.size(), 2u);
    EXPECT_EQ(praised[0], "stopAllEffects");  // the chewing ends with the praise
    EXPECT_EQ(c.praise.count(praised[1].substr(std::string("playEffect ").size())), 1u) << praised[1];

    // The piece waits at her lips, then shrinks into her mouth.
    stepTo(t0 + 1.25);
    EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleX(), 0.6f);
    stepTo(t0 + 1.65);
    EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleX(), 0);
    EXPECT_TRUE(near(spa->sprites().foodPiece->position(), spa->sprites().lips->position()));
    EXPECT_EQ(count(c.chewing), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Foods, SpaEatingTest,
    ::testing::Values(
        FeedCase{"Cake", 1, "eating.mp3", {"wow the cake is yummy.mp3", "wow it was tasty and yummy.mp3"}},
        FeedCase{"Fruits", 2, "eating.mp3", {"the food is delicious.mp3", "i just love the fresh fruits.mp3"}},
        FeedCase{"Juice", 3, "juice sip.mp3", {"wow it's so natural.mp3", "the juice is so cool.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaFeedingTest, WhileSheChewsTheScreenDoesNotListen) {
    Princess_Phase3* spa = buildWithFood(2);
    carryToMouth();
    wait(0.3);
    touchUp(kMouth);  // not heard: nothing goes back to the plate
    tap(kDecorationButtons[0]);
    step();
    EXPECT_EQ(topLightNo, 0);
    EXPECT_FALSE(spa->sprites().topLight->isVisible());
    wait(0.8);
    tap(kDecorationButtons[0]);
    step();
    EXPECT_EQ(topLightNo, 1);
}

// The piece is eaten once: neither the finger that carried it, still on her
// lips when the screen listens again, nor the next touch feeds her again.
TEST_F(SpaFeedingTest, OnePieceIsEatenOnce) {
    Princess_Phase3* spa = buildWithFood(1);
    carryToMouth();
    wait(1.1);
    ASSERT_TRUE(spa->isTouchEnabled());
    touchMove(kMouth + Vec2{2, 0});
    step();
    touchMove(kMouth);
    step();
    EXPECT_TRUE(spa->isTouchEnabled());
    touchUp(kMouth);
    wait(0.6);
    EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleX(), 0);  // it still went into her mouth
    EXPECT_TRUE(near(spa->sprites().foodPiece->position(), spa->sprites().lips->position()));

    // A finger lifted while she chews, then a new touch from elsewhere to her lips.
    carryToMouth();
    wait(0.3);
    touchUp(kMouth);
    wait(1);
    touchDown(kNothing);
    step();
    touchMove(kMouth);
    step();
    wait(1.2);
    EXPECT_TRUE(spa->isTouchEnabled());
    EXPECT_EQ(count("eating.mp3"), 2u);  // one for each piece taken
}

TEST_F(SpaFeedingTest, APieceLetGoAwayFromHerMouthSlidesUnderThePlateAndVanishes) {
    Princess_Phase3* spa = buildWithFood(3);
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
        touchDown(kPlate);
        step();
        // Carried about for a while, never with its bite on her lips.
        const Vec2 path[] = {{450, 600}, kBelowMouth, {700, 355}, {560, 355}, kBelowMouth};
        for (int round = 0; round < 5; ++round)
            for (const Vec2& p : path) {
                touchMove(p);
                step(12);
            }
        EXPECT_TRUE(spa->isTouchEnabled());
        EXPECT_TRUE(spa->state().foodInHand);
        if (cancelled)
            touchCancel(kBelowMouth);
        else
            touchUp(kBelowMouth);
        EXPECT_FALSE(spa->state().foodInHand);
        EXPECT_EQ(spa->sprites().lips->picture(), "girl_lips_3_01.png");
        step(12);
        EXPECT_TRUE(near(spa->sprites().foodPiece->position(), kPlate + Vec2{0, -40}, 0.01f));
        EXPECT_GT(spa->sprites().foodPiece->scaleX(), 0);
        step(12);
        EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleX(), 0);
    }
    EXPECT_EQ(count("juice sip.mp3"), 0u);
}

TEST_F(SpaFeedingTest, ANewPieceTakenWhileTheLastOneShrinksStartsAtTheFinger) {
    Princess_Phase3* spa = buildWithFood(2);
    carryToMouth();
    wait(1.4);  // the eaten piece is on its way into her mouth
    ASSERT_LT(spa->sprites().foodPiece->scaleX(), 0.6f);
    touchUp(kMouth);
    touchDown(kPlate);
    EXPECT_TRUE(spa->state().foodInHand);
    step(10);
    EXPECT_TRUE(near(spa->sprites().foodPiece->position(), kPlate + Vec2{0, 30}));
    EXPECT_FLOAT_EQ(spa->sprites().foodPiece->scaleX(), 0.6f);
}

// The chewing and the praise are still due when the child leaves: neither is
// heard during the fade.
TEST_F(SpaFeedingTest, LeavingWhileSheChewsIsSilentDuringTheFade) {
    buildWithFood(1);
    carryToMouth();
    ASSERT_FALSE(spa_->isTouchEnabled());
    backKey();
    const size_t before = effectsPlayed().size();
    step(54);  // most of the fade: the spa still runs under it
    EXPECT_EQ(effectsPlayed().size(), before) << "nothing played after the effects were stopped";
    stepSeconds(0.3);
    EXPECT_EQ(count("eating.mp3"), 0u);
    EXPECT_EQ(events().ofKind("sceneRunning").back().name, "LevelSelection");
}
