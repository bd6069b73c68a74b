// The pool as it is built and as it lives by itself: what stands where, the
// props' own rhythms, the duck, the frame cycles, the greeting and the hint
// pointer, blinking and eye following, her voice lines and the back key.

#include <cctype>
#include <set>

#include "PoolTestFixture.h"
#include "SettingPanal.h"
#include "actions/Action.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using namespace pool_places;

namespace {

// The expected look of one child one frame after the build. Rows name just what differs from the
// defaults: natural size, anchored at the centre, visible.
struct Row {
    const char* picture;  // "" for the layers and the panel
    Vec2 position;
    int z;
    Vec2 scale = {1, 1};
    Vec2 anchor = {0.5f, 0.5f};
    bool visible = true;
};
// The middle of the bottom edge. A prop anchored here turns and swells around its foot, and its
// position in the tables is that of the foot, not of the centre.
constexpr Vec2 kBottom{0.5f, 0};

// The pool layer's children in the order they are added.
const Row kPoolLayer[] = {
    {"bg-down01_02.png", {512, 384}, 0},
    {"", {0, 0}, SettingPanal::kZOrder},
    {"Hand_Tab.png", {913, 536}, 1000},
    {"Icon@2x.png", {700, 640}, 3, {0.8f, 1.2f}, {0.5f, 0.5f}, false},
    {"umbrella.png", {659, 498}, 0, {1, 1}, kBottom},
    {"chair_on_down_02_new.png", {721, 548}, 0},
    {"obj01_on_down_o2.png", {234, 492}, 0},
    {"obj02_on_down_o2.png", {879, 455}, 0},
    {"obj03_on_down_o2.png", {148, 568}, 0},
    {"obj04_on_down_o2.png", {387, 477}, 0},
    {"obj05_on_down_o2.png", {755, 428}, 0},
    {"obj06_on_down_o2.png", {567, 554}, 2},
    {"obj07_on_down_o2.png", {65, 543}, 0},
    {"obj08_on_down_o2.png", {493, 513}, 0},
    {"obj09_on_down_o2.png", {893, 481}, 0, {1, 1}, kBottom},
    {"obj010_on_down_o2.png", {116, 530}, 0, {1, 1}, kBottom},
    {"obj011_on_down_o2.png", {301, 588}, 0, {1, 1}, kBottom},
    {"bg-up_02.png", {512, 384}, 0},
    {"water_1.png", {512, 190}, 0},
    {"bg-up1_02.png", {512, 18}, 50, {1, 1.2f}},
    {"L01_02.png", {71, 720}, 0},
    {"R01_02.png", {970, 677}, 0},
    {"L03_02.png", {34, 506}, 1},
    {"L02_02.png", {49, 426}, 1},
    {"R03_02.png", {991, 482}, 1},
    {"R02_02.png", {997, 473}, 1},
    {"ball_02.png", {738, 268}, 0},
    {"Icon.png", {728, 298}, 3, {1, 1.1f}, {0.5f, 0.5f}, false},
    {"ball-down_02.png", {738, 266}, 0},
    {"bath-tub_02.png", {880, 215}, 0},
    {"duck_02.png", {990, 100}, 3},
    {"on-table_02.png", {807, 540}, 0},
    {"on-use.png", {807, 540}, 0},
    {"", {0, 0}, 0, {1, 1}, kBottom},  // body layer
    {"", {0, 0}, 0, {1, 1}, kBottom},  // head layer
    {"chair-body01.png", {702, 618}, 1, {1, 1}, {0.5f, 0.5f}, false},
    {"chair-body01.png", {704, 618}, 1},
};

// The layer itself stands at (0, 0), so these are scene coordinates for her place on the chair. In
// the water the whole layer is shifted instead of each part.
const Row kHeadLayer[] = {
    {"girl_eyeback_L_02.png", {704, 709}, 0, {1.02f, 1.02f}},
    {"girl_eyeback_R_02.png", {733, 708}, 0, {1.25f, 1.25f}},
    {"girl_eyeball_L_02.png", {703, 711}, 0},
    {"girl_eyeball_R_02.png", {733, 709}, 0},
    {"face_0f_girl_02.png", {714, 621}, 0, {1, 1}, kBottom},
    {"hair_of_girl_02.png", {714, 622}, 0, {1, 1}, kBottom},
    {"girl_lips_1_02.png", {718, 684}, 2},
    {"YEani_1.png", {714, 694}, 0},
};

// One frame in, the duck has paddled a little (2.3 units).
bool atRowPlace(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= 2.5f && std::fabs(a.y - b.y) <= 0.001f; }

// Nodes that are not sprites give an empty string, which is what the rows for the layers and the
// panel hold.
std::string pictureOf(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite ? sprite->picture() : "";
}

// Compares children and rows by index, so a change in the order of adding fails even if every
// sprite is there. Children of equal z-order depend on that order for what covers what.
void expectRows(const Node* parent, const Row* rows, size_t n, const char* where) {
    // Stops this helper before the loop if the counts differ, since children()[i] would otherwise
    // run past the end. It returns from the helper alone: the calling test goes on.
    ASSERT_EQ(parent->childrenCount(), n) << where;
    for (size_t i = 0; i < n; ++i) {
        const Node* node = parent->children()[i];
        const Row& row = rows[i];
        // Adds the child's index and picture to every failure below, which would otherwise look
        // the same for each row.
        SCOPED_TRACE(std::string(where) + " child " + std::to_string(i) + " " + row.picture);
        EXPECT_EQ(pictureOf(node), row.picture);
        EXPECT_TRUE(atRowPlace(node->position(), row.position)) << node->positionX() << ", " << node->positionY();
        EXPECT_EQ(node->zOrder(), row.z);
        // One frame in, the pulsing props have just started to move.
        EXPECT_NEAR(node->scaleX(), row.scale.x, 0.01);
        EXPECT_NEAR(node->scaleY(), row.scale.y, 0.01);
        EXPECT_EQ(node->anchorPoint(), row.anchor);
        EXPECT_EQ(node->isVisible(), row.visible);
    }
}

}  // namespace

// Checks the whole picture against the tables first, then what the tables can't hold: the panel's
// type, rotation, opacities, the eyes' rest places and the starting states.
TEST_F(PoolTest, TheSceneStandsAsBuiltInItsOrder) {
    Pool_View* pool = build();
    expectRows(pool, kPoolLayer, std::size(kPoolLayer), "pool layer");
    expectRows(pool->sprites().headLayer, kHeadLayer, std::size(kHeadLayer), "head layer");
    ASSERT_EQ(pool->sprites().bodyLayer->childrenCount(), 1u);
    EXPECT_EQ(pictureOf(pool->sprites().bodyLayer->children()[0]), "chair-body.png");
    EXPECT_EQ(pool->sprites().bodySprite->position(), Vec2(668, 533));

    // The table can say no more of this child than that it has no picture, so its type is checked
    // here.
    EXPECT_NE(dynamic_cast<SettingPanal*>(pool->children()[1]), nullptr);
    EXPECT_FLOAT_EQ(pool->sprites().hintPointer->rotation(), -90);
    EXPECT_EQ(pool->sprites().drinkOnTable->opacity(), 255);
    EXPECT_EQ(pool->sprites().drinkInHand->opacity(), 0);
    // The rest places must agree with the eyeball rows of kHeadLayer, as the eyes glide back to
    // them after each touch.
    EXPECT_EQ(pool->rig().restLeft(), Vec2(703, 711));
    EXPECT_EQ(pool->rig().restRight(), Vec2(733, 709));

    EXPECT_EQ(pool->state().swimReady, SwimReady::Ready);
    EXPECT_EQ(pool->state().swimToy, Pool_View::kNoToy);
    EXPECT_EQ(pool->state().drinkStep, DrinkStep::AtStart);
    EXPECT_EQ(pool->state().drinkState, DrinkState::Waiting);
    EXPECT_TRUE(pool->isTouchEnabled());
    EXPECT_FALSE(pool->isKeypadEnabled());
    // She breathes only once she has been somewhere.
    EXPECT_EQ(pool->sprites().bodyLayer->numberOfRunningActions(), 0u);
    EXPECT_EQ(pool->sprites().headLayer->numberOfRunningActions(), 0u);
}

TEST_F(PoolTest, EachPropKeepsARhythmOfItsOwnDrawnOnceAtTheBuild) {
    Pool_View* pool = build();
    std::set<float> rhythms;
    for (int n = 1; n <= 11; ++n) {
        EXPECT_GE(pool->propRhythm(n), 0.0f) << n;
        EXPECT_LE(pool->propRhythm(n), 1.0f) << n;
        rhythms.insert(pool->propRhythm(n));
    }
    // A set drops equal values, so a size of 11 means that no two props share a draw. One number
    // used for all of them would leave a size of 1.
    EXPECT_EQ(rhythms.size(), 11u) << "one draw per prop";

    // Prop 1 wobbles after 1.2 + 0.3 r s, and again that long after each wobble
    // (0.6 s): its second wobble starts at 2 * pause + 0.6.
    const double pause = 1.2 + 0.3 * pool->propRhythm(1);
    Sprite* prop1 = pool->prop(1);
    // With r = 0.5 the pause is 1.35 s, so the first wobble ends at 1.95 s and the second starts
    // at 3.3 s. A pause drawn anew each round would miss the second time.
    const double firstEnd = pause + 0.6, secondStart = 2 * pause + 0.6;
    stepTo(firstEnd + 2.0 / 60);
    EXPECT_EQ(prop1->position(), Vec2(234, 492)) << "a wobble ends where it began";
    stepTo(secondStart - 2.0 / 60);
    EXPECT_EQ(prop1->position(), Vec2(234, 492)) << "still pausing";
    // A twentieth of a second in, halfway to the first swing's end at x = 238.
    stepTo(secondStart + 0.05);
    EXPECT_GT(prop1->positionX(), 234.0f) << "the second wobble is under way";
}

// The duck crosses from x = 990 to x = 10 in 7 s and back in 9 s, so it is home after 16 s. The
// test follows two such rounds to show that place and facing don't drift.
TEST_F(PoolTest, TheDuckIsBackWhereItStartedFacingTheSameWayAfter32Seconds) {
    Pool_View* pool = build();
    Sprite* duck = pool->sprites().duck;
    const Vec2 start{990, 100};
    // Each turn takes a ten-thousandth of a second, in the frame after a leg ends.
    stepTo(7);
    EXPECT_NEAR(duck->positionX(), 10, 0.01);
    EXPECT_GT(duck->scaleX(), 0);
    step();
    // The duck is turned by mirroring it: a negative x scale shows the same picture facing the
    // other way.
    EXPECT_LT(duck->scaleX(), 0) << "turned to paddle back";
    EXPECT_GT(duck->positionX(), 10.0f);
    stepTo(16);
    EXPECT_NEAR(duck->positionX(), 990, 0.05);
    step();
    EXPECT_GT(duck->scaleX(), 0);
    EXPECT_LT(duck->positionX(), 990.0f) << "and off to the left again";
    stepTo(23);
    // The tolerances widen along the test because each turn delays the duck a little: 0.0001 s at
    // 140 units a second is about 0.014 units, and the turns add up.
    EXPECT_NEAR(duck->positionX(), 10, 0.1);
    stepTo(32);
    EXPECT_TRUE(near(duck->position(), start, 0.1f)) << duck->positionX();
    step();
    EXPECT_FLOAT_EQ(duck->scaleX(), 1);
    EXPECT_FLOAT_EQ(duck->scaleY(), 1);
    EXPECT_LT(duck->positionX(), 990.0f) << "the next cycle starts to the left";
}

TEST_F(PoolTest, BackgroundAndWaterCycleTheirFramesFromATenthOfASecond) {
    Pool_View* pool = build();
    stepTo(0.05);
    // The cycles start at 0.1 s. Before that both sprites stand still on their first picture, with
    // no action running.
    EXPECT_EQ(pool->background()->picture(), "bg-down01_02.png");
    EXPECT_EQ(pool->background()->numberOfRunningActions(), 0u);
    EXPECT_EQ(pool->sprites().water->numberOfRunningActions(), 0u);

    // Frames change every 0.15 s (background) and 0.1 s (water).
    stepTo(0.1 + 0.15 * 4 + 0.05);
    // The extra 0.05 s keeps each sample clear of a frame change. Here 0.65 s of the cycle have
    // passed, which is 4 whole frames of 0.15 s, so the fifth picture shows.
    EXPECT_EQ(pool->background()->picture(), "bg-down05_02.png");
    stepTo(0.1 + 0.1 * 9 + 0.05);
    EXPECT_EQ(pool->sprites().water->picture(), "water_10.png");
    stepTo(0.1 + 0.1 * 10 + 0.05);
    EXPECT_EQ(pool->sprites().water->picture(), "water_11.png");
    // Eleven pictures of 0.1 s make a water cycle of 1.1 s, so 1.15 s after the start the first
    // one is back.
    stepTo(0.1 + 1.1 + 0.05);
    EXPECT_EQ(pool->sprites().water->picture(), "water_1.png") << "the water cycle starts over";
    // At 0.15 s a frame, 2.7 s are 18 frames, after which the background shows its first picture
    // again.
    stepTo(0.1 + 2.7 + 0.05);
    EXPECT_EQ(pool->background()->picture(), "bg-down01_02.png") << "the background cycle starts over";
    stepTo(0.1 + 2.7 + 0.15 + 0.05);
    EXPECT_EQ(pool->background()->picture(), "bg-down02_02.png");
}

TEST_F(PoolTest, TheUmbrellaTiltsAndSwellsInA3Point4SecondCycle) {
    Pool_View* pool = build();
    // The tilt is at its full -5 degrees after 1.2 s and takes the remaining 2.2 s of the cycle to
    // come back.
    stepTo(1.2);
    EXPECT_FLOAT_EQ(pool->sprites().umbrella->rotation(), -5);
    stepTo(3.4);
    EXPECT_NEAR(pool->sprites().umbrella->rotation(), 0, 1e-3);
    EXPECT_NEAR(pool->sprites().umbrella->scale(), 1, 1e-4);
    stepTo(3.4 + 1.2);
    // Later cycles are compared with a tolerance, since the times of repeated actions gather small
    // rounding errors.
    EXPECT_NEAR(pool->sprites().umbrella->rotation(), -5, 1e-3) << "and the next cycle";
}

// --- What idles by itself: one row per sprite, its poses after its pause --------

namespace {

struct Pose {
    double at;    // seconds after the pause
    float value;  // rotation, x position, or uniform scale
};

// One row covers one property of one sprite. A plant that both turns and swells has two rows, told
// apart by `what`, which is also part of the test's name.
struct IdleMotion {
    const char* picture;
    char what;     // 'r' rotation, 'x' position x, 's' scale on both axes
    double pause;  // before each motion: pause + randomPause * r
    double randomPause;
    int rhythmOf;     // where r comes from: prop 1..11, -1 the tube, 0 none
    // Needed to find the next round, which starts after this time and a second pause. It has to
    // match the time of the last pose.
    double length;    // the motion after the pause
    float tolerance;  // one frame's worth of motion
    // In rising order of time, because the test steps the clock forward from one pose to the next
    // and can't go back.
    std::vector<Pose> poses;
};
void PrintTo(const IdleMotion& c, std::ostream* os) { *os << c.picture; }

// Two dips, the second half as deep as the first, each ending at full size.
const std::vector<Pose> kBounce = {{0.2, 0.9f}, {0.3, 1}, {0.5, 0.95f}, {0.6, 1}};
// Swells by a tenth, shrinks by a tenth and returns to full size, in three steps of 0.2 s.
const std::vector<Pose> kToyPulse = {{0.2, 1.1f}, {0.4, 0.9f}, {0.6, 1}};

// The swinging plants with poses at 4.5 and 9 s end on the opposite side from the first pose, not
// upright. The next round starts from there and reaches the first pose again after 4.5 s.
const IdleMotion kIdleMotions[] = {
    {"obj01_on_down_o2.png", 'x', 1.2, 0.3, 1, 0.6, 1.0f, {{0.1, 238}, {0.3, 234}, {0.5, 238}, {0.6, 234}}},
    {"obj02_on_down_o2.png", 's', 0.8, 0.2, 2, 0.6, 0.02f, kBounce},
    {"obj03_on_down_o2.png", 's', 0.8, 0.2, 3, 0.6, 0.02f, kBounce},
    {"obj04_on_down_o2.png", 's', 0.8, 0.2, 4, 0.6, 0.02f, kBounce},
    {"obj05_on_down_o2.png", 's', 0.8, 0.2, 5, 0.6, 0.02f, kBounce},
    {"obj06_on_down_o2.png", 's', 0.8, 0.2, 6, 0.6, 0.02f, kBounce},
    {"obj07_on_down_o2.png", 's', 0.8, 0.2, 7, 0.6, 0.02f, kBounce},
    {"obj08_on_down_o2.png", 'x', 0.4, 0.4, 8, 0.6, 1.0f, {{0.1, 489}, {0.3, 493}, {0.5, 489}, {0.6, 493}}},
    {"obj09_on_down_o2.png", 'r', 0.2, 0.3, 9, 6, 0.05f, {{3, -2}, {6, 0}}},
    {"obj010_on_down_o2.png", 'r', 0.2, 0.3, 10, 5, 0.05f, {{2.5, 4}, {5, 0}}},
    {"obj011_on_down_o2.png", 'r', 0.2, 0.3, 11, 5, 0.05f, {{2.5, -4}, {5, 0}}},
    {"L01_02.png", 'r', 0, 0, 0, 11, 0.1f, {{5.5, -5}, {11, 0}}},
    {"R01_02.png", 'r', 0, 0, 0, 11, 0.1f, {{5.5, -5}, {11, 0}}},
    {"L03_02.png", 'r', 0, 0, 0, 9, 0.1f, {{4.5, -5}, {9, 5}}},
    {"L02_02.png", 'r', 0, 0, 0, 9, 0.1f, {{4.5, -5}, {9, 5}}},
    {"L02_02.png", 's', 0, 0, 0, 9, 0.01f, {{4.5, 1.2f}, {9, 1}}},
    {"R03_02.png", 'r', 0, 0, 0, 9, 0.1f, {{4.5, 5}, {9, -5}}},
    {"R02_02.png", 'r', 0, 0, 0, 9, 0.1f, {{4.5, 5}, {9, -5}}},
    {"R02_02.png", 's', 0, 0, 0, 9, 0.01f, {{4.5, 1.2f}, {9, 1}}},
    {"ball_02.png", 's', 0.4, 0, 0, 0.6, 0.02f, kToyPulse},
    {"ball-down_02.png", 's', 0.4, 0, 0, 0.6, 0.02f, kToyPulse},
    {"bath-tub_02.png", 's', 0.4, 0.4, -1, 0.6, 0.02f, kToyPulse},
    {"on-table_02.png", 's', 0, 0, 0, 0.6, 0.02f, {{0.2, 0.9f}, {0.4, 1}, {0.5, 1.05f}, {0.6, 1}}},
};

// Returns the first match in the order of adding, or null. The cast holds as long as a non-empty
// picture is asked for, because pictureOf gives an empty string for anything that is not a Sprite.
Sprite* childWithPicture(Node* parent, const std::string& picture) {
    for (Node* child : parent->children())
        if (pictureOf(child) == picture) return static_cast<Sprite*>(child);
    return nullptr;
}

float poseValue(const Sprite* sprite, char what) {
    switch (what) {
        case 'r': return sprite->rotation();
        case 'x': return sprite->positionX();
        // For 's' this reads the x scale alone; the test compares the y scale itself.
        default: return sprite->scaleX();
    }
}

}  // namespace

class PoolIdle : public PoolTest, public ::testing::WithParamInterface<IdleMotion> {};

// Each motion repeats with its pause inside the loop, so the first pose comes
// again one pause and one motion later.
TEST_P(PoolIdle, EachPropPlantAndToyIdlesInItsOwnRhythm) {
    const IdleMotion& m = GetParam();
    Pool_View* pool = build();
    Sprite* sprite = childWithPicture(pool, m.picture);
    ASSERT_NE(sprite, nullptr);
    // The sign of rhythmOf picks the source of r: a positive number is a prop, a negative one the
    // tube, and 0 makes the pause a fixed one.
    const double r = m.rhythmOf > 0 ? pool->propRhythm(m.rhythmOf) : m.rhythmOf < 0 ? pool->tubeRhythm() : 0;
    const double pause = m.pause + m.randomPause * r;
    for (const Pose& p : m.poses) {
        stepTo(pause + p.at);
        EXPECT_NEAR(poseValue(sprite, m.what), p.value, m.tolerance) << "at " << p.at << " s after the pause";
        if (m.what == 's') {
            EXPECT_NEAR(sprite->scaleY(), p.value, m.tolerance);
        }
    }
    // Prop 1 with r = 0.5 pauses 1.35 s, so its first pose comes at 1.45 s and again at 2 * 1.35 +
    // 0.6 + 0.1 = 3.4 s.
    stepTo(2 * pause + m.length + m.poses[0].at);
    EXPECT_NEAR(poseValue(sprite, m.what), m.poses[0].value, m.tolerance) << "the next round";
}

INSTANTIATE_TEST_SUITE_P(Rows, PoolIdle, ::testing::ValuesIn(kIdleMotions), [](const auto& info) {
    std::string name = std::string(info.param.picture) + "_" + info.param.what;
    // googletest accepts letters, digits and underscores in a name, so dots and dashes are
    // replaced: "ball-down_02.png" with 's' becomes "ball_down_02_png_s".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Plants 24 and 26 swell with a single scale: on a window wider than 4:3 they
// swell to 1.2 x W/1024 on both axes and shrink back to W/1024 on both.
TEST_F(PoolTest, OnAWideWindowTheSwellingPlantsScaleBothAxesByTheWidth) {
    // Set before the build, because the sprites take their stretch from the window's size while
    // they are built.
    director().setDesignResolution({1280, 720}, engine::ResolutionPolicy::ExactFit);
    Pool_View* pool = build();
    for (const char* picture : {"L02_02.png", "R02_02.png"}) {
        Sprite* plant = childWithPicture(pool, picture);
        ASSERT_NE(plant, nullptr) << picture;
        // 720 / 768 = 0.9375 is the height's share. The plants begin with it on the y axis and
        // lose it once they swell with a single scale.
        EXPECT_NEAR(plant->scaleY(), 0.9375f, 0.01f) << picture << ": built stretched";
    }
    stepTo(4.5);
    for (const char* picture : {"L02_02.png", "R02_02.png"}) {
        Sprite* plant = childWithPicture(pool, picture);
        // 1.2 * 1280 / 1024 = 1.5, the width's share times the swell, on both axes.
        EXPECT_FLOAT_EQ(plant->scaleX(), 1.5f) << picture;
        EXPECT_FLOAT_EQ(plant->scaleY(), 1.5f) << picture;
    }
    stepTo(9);
    for (const char* picture : {"L02_02.png", "R02_02.png"}) {
        Sprite* plant = childWithPicture(pool, picture);
        // 1280 / 1024 = 1.25. The y axis ends at this value too and does not return to the 0.9375
        // it was built with.
        EXPECT_FLOAT_EQ(plant->scaleX(), 1.25f) << picture;
        EXPECT_FLOAT_EQ(plant->scaleY(), 1.25f) << picture;
    }
}

struct Greeting {
    const char* name;
    bool drinkTakenFirst;
    bool pointerBobs;
};
void PrintTo(const Greeting& c, std::ostream* os) { *os << c.name; }

class PoolGreeting : public PoolTest, public ::testing::WithParamInterface<Greeting> {};

// The greeting and the back key don't depend on the drink; the pointer does. It is looked at when
// the greeting comes, so a drink taken at 0.5 s keeps the bobbing from starting at all.
TEST_P(PoolGreeting, TheGreetingComesAtOneSecondAndThePointerBobsOnlyWhileTheDrinkWaits) {
    const Greeting c = GetParam();
    Pool_View* pool = build();
    if (c.drinkTakenFirst) {
        stepTo(0.5);
        tap(kDrink);
    }
    stepTo(1.0 - 2.0 / 60);
    EXPECT_EQ(count("wow this place is so good.mp3"), 0u);
    stepTo(1.0 + 1.0 / 60);
    EXPECT_EQ(count("wow this place is so good.mp3"), 1u);
    EXPECT_TRUE(pool->isKeypadEnabled()) << "the back key wakes at 1 s";

    stepTo(1.5);
    if (c.pointerBobs) {
        // Half a second into the bobbing the pointer is 7 to the right of its built x of 913, and
        // half a second later 13 to the left of it.
        EXPECT_TRUE(near(pool->sprites().hintPointer->position(), {920, 536}));
        stepTo(2.0);
        EXPECT_TRUE(near(pool->sprites().hintPointer->position(), {900, 536}));
        EXPECT_EQ(pool->sprites().hintPointer->opacity(), 255);
    } else {
        EXPECT_EQ(pool->sprites().hintPointer->position(), Vec2(913, 536));
        // No action running tells a pointer that never began to bob from one that happens to be
        // passing its built place.
        EXPECT_EQ(pool->sprites().hintPointer->numberOfRunningActions(), 0u);
        EXPECT_EQ(pool->sprites().hintPointer->opacity(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolGreeting,
                         ::testing::Values(Greeting{"DrinkWaiting", false, true}, Greeting{"DrinkTaken", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, TakingTheDrinkStopsAndHidesTheBobbingPointerForGood) {
    Pool_View* pool = build();
    // The bobbing began at 1 s, so this tap has a running action to stop, unlike the early tap in
    // PoolGreeting.
    stepTo(1.3);
    tap(kDrink);
    EXPECT_EQ(pool->sprites().hintPointer->numberOfRunningActions(), 0u);
    EXPECT_EQ(pool->sprites().hintPointer->opacity(), 0);
    swimAndArrive(kBall);
    tap(kDrink);  // back to the chair with the drink
    // Covers the whole return to the chair, which hands her the drink a second time and must not
    // bring the pointer back.
    stepTo(now() + 1);
    EXPECT_EQ(pool->sprites().hintPointer->opacity(), 0);
}

TEST_F(PoolTest, SheBlinksEveryTwoAndAHalfSecondsEndingWithOpenEyes) {
    Pool_View* pool = build();
    // One frame before the first blink is due nothing runs on the eyelids, so the blink can't have
    // started early.
    stepTo(2.5 - 1.0 / 60);
    EXPECT_EQ(pool->sprites().eyelids->numberOfRunningActions(), 0u);
    stepTo(2.5 + 0.35);
    EXPECT_EQ(pool->sprites().eyelids->picture(), "YEani_4.png") << "closed half-way through";
    // The blink is over by now and must leave the first picture, with open eyes. Any other last
    // frame would stay until the next blink.
    stepTo(2.5 + 0.85);
    EXPECT_EQ(pool->sprites().eyelids->picture(), "YEani_1.png");
    stepTo(5.0 + 0.35);
    EXPECT_EQ(pool->sprites().eyelids->picture(), "YEani_4.png") << "and again 2.5 s later";
}

TEST_F(PoolTest, EyesFollowTheFingerByAFewUnitsAndGlideBackInAFifthOfASecond) {
    Pool_View* pool = build();
    stepTo(0.5);
    touchDown(kNothing);
    for (Vec2 far : {Vec2{0, 0}, Vec2{1024, 768}, Vec2{0, 768}}) {
        touchMove(far);
        for (Sprite* eye : {pool->sprites().eyeballLeft, pool->sprites().eyeballRight}) {
            const Vec2 rest = eye == pool->sprites().eyeballLeft ? pool->rig().restLeft() : pool->rig().restRight();
            // Each eye moves by 0.005 of the way from its own rest place to the finger. With the
            // finger at (0, 0) the left eye goes from (703, 711) by about (-3.5, -3.6), which is 5
            // units.
            const Vec2 expected = rest + (far - rest) * 0.005f;
            EXPECT_TRUE(near(eye->position(), expected, 0.001f));
            EXPECT_LT(std::hypot(eye->positionX() - rest.x, eye->positionY() - rest.y), 5.5f);
        }
    }
    touchUp({0, 768});
    // Six frames are 0.1 s, half of the glide; the next six complete it.
    step(6);
    EXPECT_NE(pool->sprites().eyeballLeft->position(), pool->rig().restLeft()) << "still gliding";
    step(6);
    EXPECT_EQ(pool->sprites().eyeballLeft->position(), Vec2(703, 711));
    EXPECT_EQ(pool->sprites().eyeballRight->position(), Vec2(733, 709));
}

// --- Voice lines ----------------------------------------------------------------

namespace {
// clang-format off
const std::set<std::string> kChairLines = {
    "i feel like drinking something.mp3", "let me do some swimming.mp3", "i shall have fresh coconut.mp3",
    "let me play with the ball.mp3",      "wow this place is so good.mp3",
};
// Shares no file with kChairLines, so a sound found here can't be a chair line or the greeting.
const std::set<std::string> kWaterLines = {
    "i had a great time.mp3",           "it's so much fun here.mp3", "the water is clean and nice.mp3",
    "let me have something to drink.mp3", "hehe i'm enjoying it.mp3",
};
// clang-format on
}  // namespace

class PoolVoiceSeed : public PoolTest, public ::testing::WithParamInterface<unsigned> {};

// The greeting shares its file with a chair line, so the lines are counted
// from just after it.
TEST_P(PoolVoiceSeed, TheFirstChairLineComesAtTheDrawnIntervalBetweenFourAndTenSeconds) {
    Pool_View* pool = build(GetParam());
    const double interval = pool->voiceInterval();
    // The interval is drawn once for a scene on the chair and then used for each line. The seed
    // changes the draw, so the tests read it from the pool instead of assuming a number.
    EXPECT_GE(interval, 4.0);
    EXPECT_LT(interval, 10.0);
    stepTo(1.1);
    const size_t mark = effectsPlayed().size();
    stepTo(interval - 2.0 / 60);
    EXPECT_TRUE(effectsSince(mark).empty()) << "nothing before " << interval << " s";
    stepTo(interval + 2.0 / 60);
    const auto said = effectsSince(mark);
    ASSERT_EQ(said.size(), 1u) << interval;
    EXPECT_TRUE(kChairLines.count(said[0])) << said[0];
    // The second line comes one interval after the first with no new draw between them: an
    // interval of 5 s gives lines at 5 s and 10 s.
    stepTo(2 * interval + 2.0 / 60);
    EXPECT_EQ(effectsSince(mark).size(), 2u) << "then every interval";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoolVoiceSeed, ::testing::Values(1u, 2u, 7u, 42u, 1234u));

TEST_F(PoolTest, NoVoiceLineWhileTouchesAreOff) {
    Pool_View* pool = build();
    const double interval = pool->voiceInterval();
    // With an interval of 6 s she swims from 5.5 s to 8 s. The line due at 6 s falls into that
    // time, and the last look at 7 s is still before she arrives.
    stepTo(interval - 0.5);
    tap(kBall);  // touches off for the 2.5 s swim, over the chair line's time
    const size_t mark = effectsPlayed().size();
    stepTo(interval + 1);
    for (const std::string& e : effectsSince(mark)) EXPECT_FALSE(kChairLines.count(e)) << e;
    // The timer has to survive the silent turn. It is replaced by the water lines' timer when she
    // arrives, not by the tap.
    EXPECT_TRUE(pool->isScheduled(&Pool_View::on_chair_sound)) << "skipped, not cancelled";
}

TEST_F(PoolTest, NoWaterLineWhileSheSwimsOnToTheOtherToy) {
    Pool_View* pool = build();
    swimAndArrive(kBall);
    // Read after the arrival, as this is the interval the water lines keep. It counts from the
    // arrival too, so the line is due half a second after the next tap.
    const double interval = pool->voiceInterval();
    stepTo(now() + interval - 0.5);
    tap(kTube);  // touches off for 2.5 s, over the water line's time
    const size_t mark = effectsPlayed().size();
    stepTo(now() + 1.5);
    for (const std::string& e : effectsSince(mark)) EXPECT_FALSE(kWaterLines.count(e)) << e;
    // Swimming from toy to toy keeps the water timer running; the lines just stay silent while
    // touches are off.
    EXPECT_TRUE(pool->isScheduled(&Pool_View::in_water_sound));
}

TEST_F(PoolTest, TheWaterLinesReplaceTheChairLinesInTheWaterAndBackOnTheChair) {
    Pool_View* pool = build();
    swimAndArrive(kBall);
    EXPECT_FALSE(pool->isScheduled(&Pool_View::on_chair_sound));
    EXPECT_TRUE(pool->isScheduled(&Pool_View::in_water_sound));
    const double interval = pool->voiceInterval();
    EXPECT_GE(interval, 4.0);
    EXPECT_LT(interval, 10.0);
    const size_t mark = effectsPlayed().size();
    // No line may come before the interval has passed and one must come with it, so exactly one
    // sound is expected since the arrival.
    stepTo(now() + interval + 2.0 / 60);
    const auto said = effectsSince(mark);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(kWaterLines.count(said[0])) << said[0];

    tap(kDrink);
    // The timers are exchanged at the cut to the chair, 0.5 s after the tap, not in the tap
    // itself. One frame of slack makes sure that the cut has happened.
    stepTo(now() + 0.5 + 1.0 / 60);
    EXPECT_TRUE(pool->isScheduled(&Pool_View::on_chair_sound));
    EXPECT_FALSE(pool->isScheduled(&Pool_View::in_water_sound));
}
