// The tap and the tub water, the flowers and bubble colours, and what guides
// and rewards the child: the hint hand, the voice lines, the progress bar,
// the sparkle and the counting of rub strokes.

#include <set>
#include <string>
#include <vector>

#include "BathTestFixture.h"
#include "actions/Action.h"

using engine::Node;
using engine::ParticleSystem;
using engine::Sprite;
using engine::Vec2;
using namespace bath_places;

namespace {

// Counts the direct children of parent that are particle systems loaded from file. Children of
// other types fail the cast and are passed over, and grandchildren are not searched. The tests use
// it to see what is really in the tree, which a pointer held by the view cannot tell.
size_t childrenWithFile(const Node* parent, const std::string& file) {
    size_t n = 0;
    for (const Node* child : parent->children())
        if (const auto* p = dynamic_cast<const ParticleSystem*>(child); p && p->file() == file) ++n;
    return n;
}

}  // namespace

// --- The tap and the tub ------------------------------------------------------------

TEST_F(BathTest, OpeningTheTapFillsTheTubOverThreeSecondsAndIgnoresTouchesFor3Point75) {
    // Walks one filling along its timeline. Each check sits just before or just after a moment at
    // which something should change, so a shifted delay fails the nearest check.
    BathView* bath = build();
    stepTo(0.5);
    tap(kTap);
    // The later stepTo calls take absolute times, so each moment is written as an offset from this
    // one.
    const double t0 = now();
    EXPECT_EQ(count("water on.mp3"), 1u);
    ASSERT_FALSE(audio().calls.empty());
    // The filling loop has to be the last call recorded, so it starts after the tap's own sound.
    // Its id must be kept in the state because closing the tap stops the loop by that id.
    const auto& fill = audio().calls.back();
    EXPECT_EQ(fill.file, "bathtub fill with water.mp3");
    EXPECT_TRUE(fill.loop);
    EXPECT_EQ(bath->state().fillSoundId, fill.id);

    stepTo(t0 + 0.45);
    EXPECT_FLOAT_EQ(bath->sprites().waterBack->scaleX(), 0) << "the water waits for the stream";
    EXPECT_EQ(bath->sprites().waterDrops, nullptr);
    stepTo(t0 + 0.52);
    EXPECT_NEAR(bath->sprites().tapStream->scaleX(), 1.15, 1e-4);
    EXPECT_EQ(bath->sprites().tapStream->opacity(), 255);
    stepTo(t0 + 0.65);
    ASSERT_NE(bath->sprites().waterDrops, nullptr);
    EXPECT_EQ(bath->sprites().waterDrops->file(), "water_drops.plist");
    EXPECT_EQ(bath->sprites().waterDrops->position(), Vec2(553, 152));
    EXPECT_EQ(bath->sprites().waterDrops->zOrder(), 10);
    stepTo(t0 + 0.8);
    EXPECT_FLOAT_EQ(bath->sprites().splash->scaleX(), 1);
    EXPECT_EQ(bath->sprites().splash->opacity(), 255);

    // The water grows from 0.5 s to 3.5 s after the tap, so at 2 s it has had 1.5 of its 3 seconds
    // and stands at half of 1.03, which is 0.515. One frame changes the scale by about 0.006, so
    // the tolerance allows for roughly three frames.
    stepTo(t0 + 2.01);  // half-way
    EXPECT_NEAR(bath->sprites().waterBack->scaleX(), 0.515, 0.02);
    EXPECT_EQ(bath->state().waterRunning, 0) << "still filling";
    stepTo(t0 + 3.52);
    // The back and front layers must end at the same scale and position, since together they make
    // up one body of water.
    for (Sprite* water : {bath->sprites().waterBack, bath->sprites().waterFront}) {
        EXPECT_FLOAT_EQ(water->scaleX(), 1.03f);
        EXPECT_FLOAT_EQ(water->scaleY(), 1.03f);
        EXPECT_EQ(water->position(), Vec2(365, 200));
    }

    // These two taps bracket the 3.75 s during which touches are ignored: the one at 3.7 s has no
    // effect and the one at 3.8 s closes the tap.
    stepTo(t0 + 3.7);
    tap(kTap);
    EXPECT_EQ(count("water off.mp3"), 0u) << "touches are still ignored";
    stepTo(t0 + 3.8);
    tap(kTap);
    EXPECT_EQ(count("water off.mp3"), 1u);
}

// Follows what is set off when the tub becomes full, 3.55 s after the tap: the voice line, the
// running flag, the sparkle, the panel, the hint and the overflow.
TEST_F(BathTest, TheFirstFillingEndsWithHerLineASparkleAndTheToolPanelSlidingIn) {
    BathView* bath = build();
    stepTo(1.5);  // after the first hint and its prompt
    tap(kTap);
    const double t0 = now();
    // One frame before the tub is full nothing may have happened yet, and the panel still waits
    // far off to the left. Together with the same checks at 3.55 s this pins the moment to a
    // single frame.
    stepTo(t0 + 3.55 - 1.0 / 60);
    EXPECT_EQ(count("i wish to have a bath today.mp3"), 0u);
    EXPECT_EQ(bath->panelFlower(1)->positionX(), -949);
    stepTo(t0 + 3.55);
    EXPECT_EQ(count("i wish to have a bath today.mp3"), 1u);
    EXPECT_EQ(bath->state().waterRunning, 1);
    // The sparkle already exists and has its position while it waits. The next frame puts it into
    // the tree with its sound, which is why the parent and the draw order are checked after the
    // step.
    ASSERT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(595, 95));
    step();
    EXPECT_FALSE(bath->isSparkleWaiting());
    EXPECT_EQ(count("GLARES.mp3"), 1u);
    EXPECT_EQ(bath->sparkle()->parent(), bath);
    EXPECT_EQ(bath->sparkle()->zOrder(), 10000);

    // At 3.75 s the hand points at the tap, silent now that the water runs.
    stepTo(t0 + 3.76);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 255);
    // The hand is already moving around its place by now, so the position is compared with a
    // tolerance of half a unit.
    EXPECT_TRUE(near(bath->sprites().hintHand->position(), {611, 348}, 0.5f));
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), 180);
    EXPECT_EQ(count("fill the tub with water.mp3"), 1u) << "only the one at 1 s after the build";

    // The items overshoot and settle on their places within a second, and pulse.
    struct Target {
        Sprite* item;
        Vec2 at;
    };
    // Pairs each panel item with its resting place. The numbers passed to the panel getters start
    // at 1 and do not follow the order from left to right: shampoo 3 lies between 1 and 2.
    const Target targets[] = {
        {bath->panelShampoo(1), {46, 695}},  {bath->panelShampoo(2), {204, 695}}, {bath->panelShampoo(3), {125, 695}},
        {bath->panelFlower(1), {51, 564}},   {bath->panelFlower(2), {125, 564}},  {bath->panelFlower(3), {198, 564}},
        {bath->panelSoap(1), {211, 486}},    {bath->panelSoap(2), {129, 486}},    {bath->panelSoap(3), {40, 486}},
        {bath->panelBubbles(1), {206, 401}}, {bath->panelBubbles(2), {48, 401}},  {bath->panelBubbles(3), {129, 401}},
    };
    // The slide takes a second, and 0.05 s more lets it finish. Exactly one running action then
    // means that the slide has ended and the pulse is what remains.
    stepTo(t0 + 3.55 + 1.05);
    for (const Target& t : targets) {
        EXPECT_TRUE(near(t.item->position(), t.at)) << t.item->picture();
        EXPECT_EQ(t.item->numberOfRunningActions(), 1u) << t.item->picture() << ": the pulse";
    }
    stepTo(t0 + 3.55 + 1.5 + 1.0 / 60);
    EXPECT_NEAR(targets[0].item->scaleX(), 1.03, 2e-3);

    // The full tub with the tap open spills over the rim.
    EXPECT_EQ(bath->sprites().overflowBack->opacity(), 255);
    EXPECT_FLOAT_EQ(bath->sprites().overflowBack->scaleX(), 1);
    stepTo(t0 + 3.55 + 0.51 + 0.75 + 0.05);
    EXPECT_EQ(bath->sprites().overflowSide->opacity(), 255);
    EXPECT_EQ(bath->sprites().overflowSide->picture(), "water_side_ani_3.png");
}

// Closing has two parts: what must be gone in the same frame as the tap, and what must still be
// gone a second later, when any delayed or fading action has had time to finish.
TEST_F(BathTest, ClosingTheTapStopsTheWaterAtOnceAndLeavesTheLevelWhereItIs) {
    BathView* bath = buildWithFullTub();
    // Taken before the tap, so the search below does not depend on what closing does to the field.
    const unsigned fillId = bath->state().fillSoundId;
    ASSERT_NE(bath->sprites().waterDrops, nullptr);
    tap(kTap);
    EXPECT_EQ(bath->state().waterRunning, 0);
    bool fillStopped = false;
    // Searches the whole record instead of its last entry, because closing also plays a sound of
    // its own and the order of the two does not matter here.
    for (const auto& c : audio().calls) fillStopped = fillStopped || (c.op == "stopEffect" && c.id == fillId);
    EXPECT_TRUE(fillStopped);
    EXPECT_EQ(count("water off.mp3"), 1u);
    // A null pointer shows only that the view has let go of the drops. The count of children a
    // second later shows that they have left the tree as well.
    EXPECT_EQ(bath->sprites().waterDrops, nullptr);
    EXPECT_EQ(bath->sprites().tapStream->opacity(), 0);
    EXPECT_FLOAT_EQ(bath->sprites().tapStream->scaleX(), 0);
    EXPECT_EQ(bath->sprites().splash->opacity(), 0);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0) << "the hint is dismissed";
    EXPECT_EQ(bath->sprites().hintHand->position(), BathView::kParked);

    wait(1);
    EXPECT_EQ(childrenWithFile(bath, "water_drops.plist"), 0u);
    EXPECT_EQ(bath->sprites().overflowBack->opacity(), 0);
    EXPECT_FLOAT_EQ(bath->sprites().overflowBack->scaleX(), 0.9f);
    EXPECT_EQ(bath->sprites().overflowSide->opacity(), 0);
    // Closing stops the flow but does not drain the tub, so both layers keep the scale of a full
    // tub and stay opaque.
    for (Sprite* water : {bath->sprites().waterBack, bath->sprites().waterFront}) {
        EXPECT_FLOAT_EQ(water->scaleX(), 1.03f);
        EXPECT_EQ(water->opacity(), 255);
    }
}

// Opening over a full tub skips the filling: the water counts as running at once, the spill
// follows after half a second and touches wake after one second instead of 3.75.
TEST_F(BathTest, ReopeningOverAFullTubSpillsAfterHalfASecondWithoutHerLineOrThePanelAgain) {
    BathView* bath = buildWithFullTub();
    tap(kTap);  // closed
    wait(0.6);
    const Vec2 flowerAt = bath->panelFlower(1)->position();
    tap(kTap);  // opened again
    EXPECT_EQ(bath->state().waterRunning, 1);
    // The checks at 0.45 s and 0.55 s after opening bracket the half second before the spill
    // appears.
    wait(0.45);
    EXPECT_EQ(bath->sprites().overflowBack->opacity(), 0);
    wait(0.1);
    EXPECT_EQ(bath->sprites().overflowBack->opacity(), 255);
    wait(0.3);  // 0.85 s after opening
    tap(kTap);
    // The count is still the 1 from the first closing, so the tap at 0.85 s was ignored. By the
    // last tap 1.05 s have passed, and that one brings the count to 2.
    EXPECT_EQ(count("water off.mp3"), 1u) << "touches wait 1 s";
    wait(0.2);
    // The line was spoken when the tub first filled, so a count of 1 means that reopening did not
    // repeat it.
    EXPECT_EQ(count("i wish to have a bath today.mp3"), 1u);
    EXPECT_EQ(bath->panelFlower(1)->position(), flowerAt);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0) << "the tap's hint is given once";
    EXPECT_FLOAT_EQ(bath->sprites().waterBack->scaleX(), 1.03f);
    // A second stream of drops replaced the first; one runs.
    EXPECT_EQ(childrenWithFile(bath, "water_drops.plist"), 1u);
    tap(kTap);
    EXPECT_EQ(count("water off.mp3"), 2u);
}

// The tub is empty throughout, so taps at the places where the items will later lie must change
// nothing.
TEST_F(BathTest, ThePanelItemsCannotBeTouchedBeforeTheTubIsFull) {
    BathView* bath = build();
    stepTo(0.5);
    for (Vec2 item : {kFlowers[0], kFlowers[1], kFlowers[2], kPinkBubbles, kYellowBubbles, kBlueBubbles}) {
        tap(item);
        wait(0.3);
    }
    EXPECT_EQ(bath->sprites().tubFlower->opacity(), 0);
    EXPECT_EQ(bath->sprites().tubBubblesA->opacity(), 0);
    EXPECT_FALSE(bath->isSparkleWaiting());
    // Null here means that no sparkle has been made at all, which is stronger than none waiting.
    EXPECT_EQ(bath->sparkle(), nullptr);
}

// --- Flowers and bubble colours ---------------------------------------------------------

struct FlowerCase {
    // Starts at 1, so the matching entry of kFlowers is n - 1.
    int n;
    const char* tubPicture;
    const char* sound;
};
// GoogleTest finds this by the type of its argument and uses it to name the case in a failure
// message. It must stay in the same namespace as the struct, or the raw bytes are printed instead.
void PrintTo(const FlowerCase& c, std::ostream* os) { *os << "flower " << c.n; }

class BathFlower : public BathTest, public ::testing::WithParamInterface<FlowerCase> {};

// Runs once for each flower. The picture and the sound belong to the flower, while the voice line
// is drawn at random.
TEST_P(BathFlower, AFlowerFromThePanelFloatsInTheTubWithItsSoundASparkleAndAVoiceLine) {
    const FlowerCase c = GetParam();
    BathView* bath = buildWithFullTub();
    tap(kFlowers[c.n - 1]);
    EXPECT_EQ(bath->sprites().tubFlower->opacity(), 255);
    EXPECT_EQ(bath->sprites().tubFlower->picture(), c.tubPicture);
    EXPECT_EQ(count(c.sound), 1u);
    ASSERT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(379, 211));
    wait(0.06);
    EXPECT_EQ(bath->state().voiceReady, 0) << "a flower line plays";
    // The random generator is not seeded here, so any of the three lines is accepted. It must be
    // the last effect played, which places it after the flower's own sound.
    const std::set<std::string> lines = {"hey the fragrance of flowers are awesome.mp3",
                                         "this flowers are very beautiful.mp3", "good 1.mp3"};
    EXPECT_EQ(lines.count(effectsPlayed().back()), 1u) << effectsPlayed().back();
}

INSTANTIATE_TEST_SUITE_P(Cases, BathFlower,
                         ::testing::Values(FlowerCase{1, "bath_flower01.png", "blue flower tap.mp3"},
                                           FlowerCase{2, "bath_flower02.png", "orenge flower tap.mp3"},
                                           FlowerCase{3, "bath_flower03.png", "pink flower tap.mp3"}),
                         [](const auto& info) { return "Flower" + std::to_string(info.param.n); });

struct BubbleCase {
    // Becomes part of the test's name through the generator below, so it must be unique among the
    // cases and hold only characters that GoogleTest allows there.
    const char* name;
    Vec2 at;
    const char* pictureA;
    const char* pictureB;
    int particles;  // 1 blue, 2 pink, 3 yellow
};
void PrintTo(const BubbleCase& c, std::ostream* os) { *os << c.name; }

class BathBubbles : public BathTest, public ::testing::WithParamInterface<BubbleCase> {};

// Chooses one colour and then another, so that the checks cover removing the old particles as well
// as showing the new ones.
TEST_P(BathBubbles, ABubbleColourShowsItsPicturesAndOnlyItsParticles) {
    const BubbleCase c = GetParam();
    BathView* bath = buildWithFullTub();
    // Another colour first: the later choice replaces it.
    const BubbleCase& other =
        c.particles == 2 ? BubbleCase{"", kYellowBubbles, "", "", 3} : BubbleCase{"", kPinkBubbles, "", "", 2};
    // The first colour is pink, or yellow when pink itself is under test, so it always differs
    // from the second. Its temporary object lives as long as the const reference bound to it.
    tap(other.at);
    wait(0.3);
    tap(c.at);
    EXPECT_EQ(bath->sprites().tubBubblesA->opacity(), 255);
    EXPECT_EQ(bath->sprites().tubBubblesB->opacity(), 255);
    EXPECT_EQ(bath->sprites().tubBubblesA->picture(), c.pictureA);
    EXPECT_EQ(bath->sprites().tubBubblesB->picture(), c.pictureB);
    // Checks all three systems, so one left visible by the first colour fails as surely as a
    // missing one.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(bath->bubbleParticles(n)->isVisible(), n == c.particles) << n;
    ASSERT_TRUE(bath->isSparkleWaiting());
    EXPECT_EQ(bath->sparkle()->position(), Vec2(368, 164));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BathBubbles,
    ::testing::Values(BubbleCase{"Pink", kPinkBubbles, "bath_bubble_pink.png", "bath_bubble_pink01.png", 2},
                      BubbleCase{"Yellow", kYellowBubbles, "bath_bubble_yellow.png", "bath_bubble_yellow01.png", 3},
                      BubbleCase{"Blue", kBlueBubbles, "bath_bubble_blue.png", "bath_bubble_blue01.png", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second tap comes 0.3 s after the first, while even the shortest flower line lasts 1.5 s. The
// voice is therefore still busy, and the second flower gets its picture and tap sound but no line.
TEST_F(BathTest, TwoFlowersInQuickSuccessionBothChangeTheTubButOnlyTheFirstGetsAVoiceLine) {
    BathView* bath = buildWithFullTub();
    // Marks where the effects of this test begin, so whatever was played while the tub filled is
    // left out of the count.
    const size_t before = effectsPlayed().size();
    tap(kFlowers[0]);
    wait(0.3);
    tap(kFlowers[1]);
    wait(0.1);
    EXPECT_EQ(bath->sprites().tubFlower->picture(), "bath_flower02.png");
    const std::vector<std::string> all = effectsPlayed();
    const std::vector<std::string> played(all.begin() + long(before), all.end());
    const std::set<std::string> lines = {"hey the fragrance of flowers are awesome.mp3",
                                         "this flowers are very beautiful.mp3", "good 1.mp3"};
    size_t voiceLines = 0;
    // A set holds a name at most once, so each effect adds 1 if it is a flower line and 0
    // otherwise.
    for (const std::string& e : played) voiceLines += lines.count(e);
    EXPECT_EQ(voiceLines, 1u);
    EXPECT_EQ(count("blue flower tap.mp3"), 1u);
    EXPECT_EQ(count("orenge flower tap.mp3"), 1u);
}

// --- Voice lines ----------------------------------------------------------------------

struct Line {
    const char* file;
    double seconds;
};

// Describes one group of voice lines: the method that speaks, its lines with their lengths in
// seconds, and the rule that turns a random number into an index into those lines.
struct VoiceCase {
    const char* name;
    void (BathView::*speak)();
    std::vector<Line> lines;
    unsigned (*choice)(uint32_t draw);
};
void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.name; }

// The rule for groups of three lines: a draw of 7 gives 1, the second line.
unsigned modulo3(uint32_t draw) { return draw % 3; }
// The rule for the group of two lines: an even draw gives 0, the first line, and an odd draw gives
// 1.
unsigned lowestBitFirstIsZero(uint32_t draw) { return draw & 1u; }

class BathVoice : public BathTest, public ::testing::WithParamInterface<VoiceCase> {};

// Predicts which line will be chosen and checks it, then checks that the voice stays busy for that
// line's length to within a frame. New seeds are tried until every line of the group has come up.
TEST_P(BathVoice, EachVoiceLineIsDrawnAtRandomAndKeepsTheNextOneWaitingForItsLength) {
    const VoiceCase& c = GetParam();
    BathView* bath = build();
    std::set<unsigned> seen;
    // Ends as soon as all lines were seen, or after 63 seeds. If a line never came up, the last
    // check of the test fails instead of the loop running on.
    for (uint64_t seed = 1; seen.size() < c.lines.size() && seed < 64; ++seed) {
        // Seeding twice with the same value makes the method under test draw the number that was
        // just read here. This holds as long as its choice uses the first draw.
        engine::seedRandom(seed);
        const unsigned expected = c.choice(engine::arc4random());
        engine::seedRandom(seed);
        (bath->*c.speak)();
        seen.insert(expected);
        const Line& line = c.lines[expected];
        // Must be read before any waiting, because the hint that the build starts by itself plays
        // its prompt at 1 s and would then be the last effect.
        EXPECT_EQ(effectsPlayed().back(), line.file);
        EXPECT_EQ(bath->state().voiceReady, 0);
        // Stops one frame short of the line's end, and the next wait goes one frame past it. For a
        // line of 3.3 s the checks fall at about 3.28 s and 3.32 s.
        wait(line.seconds - 1.0 / 60);
        EXPECT_EQ(bath->state().voiceReady, 0) << line.file;
        wait(2.0 / 60);
        EXPECT_EQ(bath->state().voiceReady, 1) << line.file;
    }
    EXPECT_EQ(seen.size(), c.lines.size());
}

INSTANTIATE_TEST_SUITE_P(Lines, BathVoice,
                         ::testing::Values(VoiceCase{"Bubbles",
                                                     &BathView::soundBubbles,
                                                     {{"wow this bubbles looks so cute.mp3", 3.3},
                                                      {"i love that color and fragrance.mp3", 2.3},
                                                      {"that's a great 1.mp3", 1.55}},
                                                     modulo3},
                                           VoiceCase{"Flower",
                                                     &BathView::soundFlower,
                                                     {{"hey the fragrance of flowers are awesome.mp3", 2.8},
                                                      {"this flowers are very beautiful.mp3", 2.45},
                                                      {"good 1.mp3", 1.5}},
                                                     modulo3},
                                           VoiceCase{"Soap",
                                                     &BathView::soundSoap,
                                                     {{"the soap is so nice.mp3", 2.05},
                                                      {"this soap is awesome.mp3", 1.95},
                                                      {"wow that's my favorite soap.mp3", 2.85}},
                                                     modulo3},
                                           VoiceCase{"Shampoo",
                                                     &BathView::soundShampoo,
                                                     {{"hey i love that shampoo.mp3", 2.25},
                                                      {"the shampoo is very nice.mp3", 2.2}},
                                                     lowestBitFirstIsZero}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The hint hand ----------------------------------------------------------------------

struct Hint {
    int32_t step;
    const char* prompt;  // "" silent
    Vec2 place;
    float rotation;
    // The hand's positions half a second and one second after it appears. The movement then
    // repeats, so it is back at the first of them after 1.5 s.
    Vec2 first;
    Vec2 second;
};
void PrintTo(const Hint& c, std::ostream* os) { *os << "hint step " << c.step; }

class BathHint : public BathTest, public ::testing::WithParamInterface<Hint> {};

// Asks for each hint directly by its step, without playing through the scene that leads up to it.
TEST_P(BathHint, TheHandGoesToTheHintsPlaceWithItsPromptAndMovesThereForever) {
    const Hint c = GetParam();
    BathView* bath = build();
    // The build's own hint comes at 1 s. Started earlier, this test would count that prompt as its
    // own.
    stepTo(1.2);  // after the build's own hint
    const size_t before = effectsPlayed().size();
    bath->setHintStep(c.step);
    bath->showIndicator();
    const std::vector<std::string> played = effectsPlayed();
    // Tests the first character, so an empty prompt takes the other branch, where nothing may have
    // been played.
    if (*c.prompt) {
        ASSERT_EQ(played.size(), before + 1);
        EXPECT_EQ(played.back(), c.prompt);
    } else {
        EXPECT_EQ(played.size(), before);
    }
    Sprite* hand = bath->sprites().hintHand;
    EXPECT_EQ(hand->position(), c.place);
    EXPECT_FLOAT_EQ(hand->rotation(), c.rotation);
    EXPECT_EQ(hand->opacity(), 255);
    wait(0.5);
    EXPECT_TRUE(near(hand->position(), c.first, 0.01f)) << hand->positionX() << ", " << hand->positionY();
    wait(0.5);
    EXPECT_TRUE(near(hand->position(), c.second, 0.01f));
    wait(0.5);
    EXPECT_TRUE(near(hand->position(), c.first, 0.01f)) << "and again";
}

// In step 2 the first position equals the starting place, so the hand is still there after half a
// second and reaches its other end only at one second.
INSTANTIATE_TEST_SUITE_P(
    Steps, BathHint,
    ::testing::Values(Hint{1, "fill the tub with water.mp3", {611, 348}, 180, {611, 338}, {611, 348}},
                      Hint{2, "", {422, 579}, -25, {422, 579}, {495, 592}},
                      Hint{3, "shower please.mp3", {309, 725}, 90, {289, 725}, {309, 725}},
                      Hint{4, "towel please.mp3", {864, 193}, 180, {864, 183}, {864, 193}},
                      Hint{6, "", {428, 354}, -25, {438, 479}, {428, 354}}),
    [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(BathTest, HintStepsWithoutARowShowNothing) {
    BathView* bath = build();
    stepTo(0.5);
    // Step 7 comes last and stays set, so the hint that the build starts at 1 s finds no row
    // either.
    for (int32_t step : {0, 5, 7}) {
        bath->setHintStep(step);
        bath->showIndicator();
    }
    stepTo(1.2);  // and the build's own hint, now on step 7
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
    // The hand is still where the build left it. A hand that was shown and then dismissed lies at
    // kParked instead, so this also tells that it was never shown.
    EXPECT_EQ(bath->sprites().hintHand->position(), BathView::kParkedFar);
}

// Pins the first hint to the frame at 1 s, then checks that opening the tap clears it completely.
TEST_F(BathTest, OneSecondInTheHandPointsAtTheTapAndOpeningItDismissesTheHand) {
    BathView* bath = build();
    stepTo(1.0 - 1.0 / 60);
    EXPECT_EQ(count("fill the tub with water.mp3"), 0u);
    stepTo(1.0);
    EXPECT_EQ(count("fill the tub with water.mp3"), 1u);
    EXPECT_EQ(bath->sprites().hintHand->position(), Vec2(611, 348));
    stepTo(1.3);
    tap(kTap);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
    EXPECT_EQ(bath->sprites().hintHand->position(), BathView::kParked);
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), 0);
    // The hint's movement repeats without end, so it has to be stopped; otherwise it would go on
    // moving the parked hand.
    EXPECT_EQ(bath->sprites().hintHand->numberOfRunningActions(), 0u);
}

// --- The progress bar -----------------------------------------------------------------

struct ProgressCase {
    // Percentages before and after one step.
    float before;
    float after;
    bool shown;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.before << " % to " << c.after << " %"; }

class BathProgress : public BathTest, public ::testing::WithParamInterface<ProgressCase> {};

// Each case sets the bar by hand and takes a single step, so it does not depend on how the bar got
// there.
TEST_P(BathProgress, AStepAddsTwentyPercentUntilTheBarIsFullThenHidesAndEmptiesIt) {
    const ProgressCase c = GetParam();
    BathView* bath = build();
    bath->showProgressBar();
    bath->sprites().progressBar->setPercentage(c.before);
    bath->showProgress();
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), c.after);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), c.shown ? 255 : 0);
    EXPECT_EQ(bath->sprites().progressBack->opacity(), c.shown ? 255 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BathProgress,
                         ::testing::Values(ProgressCase{0, 20, true}, ProgressCase{80, 100, true},
                                           ProgressCase{98.5f, 100, true}, ProgressCase{99, 0, false},
                                           ProgressCase{100, 0, false}));

// Starts from a shown bar at 40, so both the emptying and the hiding are real changes.
TEST_F(BathTest, ResettingTheBarEmptiesAndHidesIt) {
    BathView* bath = build();
    bath->showProgressBar();
    bath->sprites().progressBar->setPercentage(40);
    bath->resetProgressBar();
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    EXPECT_EQ(bath->sprites().progressBar->opacity(), 0);
    EXPECT_EQ(bath->sprites().progressBack->opacity(), 0);
}

// --- The sparkle ----------------------------------------------------------------------

TEST_F(BathTest, OnlyTheSparklePreparedLastIsShown) {
    BathView* bath = build();
    bath->prepareSparkle({396, 632}, 0.5f);
    bath->prepareSparkle({405, 416}, 0.05f);
    // Longer than both 0.5 and 0.05, so a first sparkle that was merely postponed would show up as
    // a second sound or a second child.
    wait(0.6);
    EXPECT_EQ(count("GLARES.mp3"), 1u);
    EXPECT_EQ(childrenWithFile(bath, "ToolComplate.plist"), 1u);
    EXPECT_EQ(bath->sparkle()->position(), Vec2(405, 416));
    EXPECT_EQ(bath->sparkle()->parent(), bath);
}

// --- Rub strokes ------------------------------------------------------------------------

struct Stroke {
    const char* name;
    // Holds the distances that the finger must cover; hair, soap and towel each have their own.
    BathView::StrokeRule rule;
    Vec2 from;
    Vec2 to;
    bool counts;
};
void PrintTo(const Stroke& c, std::ostream* os) { *os << c.name; }

class BathStroke : public BathTest, public ::testing::WithParamInterface<Stroke> {};

TEST_P(BathStroke, AStrokeCountsOnceTheFingerHasMovedFarEnoughInOneAxis) {
    const Stroke c = GetParam();
    BathView* bath = build();
    stepTo(0.5);
    touchDown(c.from);
    touchMove(c.to);
    // The result does not say whether the stroke counted. It says whether a step is due, and a
    // single stroke is not enough for that; the count itself is in temp.
    EXPECT_FALSE(bath->countStroke(c.rule));
    EXPECT_EQ(temp, c.counts ? 1 : 0);
    // The point from which distance is measured moves only when a stroke counts. A movement that
    // is too short leaves it where the finger went down.
    EXPECT_EQ(bath->state().lastStrokePoint, c.counts ? c.to : c.from);
}

// The jitter cases move just under the limit in both axes: 14 and 14 for the hair is almost 20
// along the diagonal, yet it does not count, so each axis is judged alone. The towel needs a
// longer way vertically than across: 100 down is too little, while 50 across is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, BathStroke,
    ::testing::Values(Stroke{"HairJitter", BathView::kHairStroke, {500, 600}, {514, 586}, false},
                      Stroke{"HairLeft", BathView::kHairStroke, {500, 600}, {485, 600}, true},
                      Stroke{"HairUp", BathView::kHairStroke, {500, 600}, {500, 615}, true},
                      Stroke{"BodyJitter", BathView::kSoapStroke, {400, 400}, {449, 351}, false},
                      Stroke{"BodyRight", BathView::kSoapStroke, {400, 400}, {450, 400}, true},
                      Stroke{"TowelDown160", BathView::kTowelStroke, {400, 450}, {400, 290}, true},
                      Stroke{"TowelDown100", BathView::kTowelStroke, {400, 450}, {400, 350}, false},
                      Stroke{"TowelAcross50", BathView::kTowelStroke, {400, 400}, {350, 400}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks first that small movements are not summed up, and then that counted strokes report a due
// step at the right number.
TEST_F(BathTest, JitterNeverAddsUpToAStrokeAndEveryStepCountIsReported) {
    BathView* bath = build();
    stepTo(0.5);
    touchDown({500, 600});
    for (int i = 0; i < 100; ++i) {
        // The finger jumps between 495 and 510, which is 15 from one move to the next and enough
        // for a hair stroke. Measured from the start at 500 it is 5 or 10, so nothing counts as
        // long as the reference point stays put.
        touchMove({i % 2 ? 510.0f : 495.0f, 600});  // at most 10 from where the finger went down
        EXPECT_FALSE(bath->countStroke(BathView::kHairStroke));
    }
    EXPECT_EQ(temp, 0);
    // Strokes 50 long along x: the body's step is due at every third.
    std::vector<bool> due;
    for (int i = 1; i <= 3; ++i) {
        // The first stroke ends at 550, exactly 50 from the untouched reference at 500. Had the
        // jitter moved that point to 510, the distance would be 40 and the stroke would not count.
        touchMove({500.0f + 50 * float(i), 600});
        due.push_back(bath->countStroke(BathView::kSoapStroke));
    }
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(due, (std::vector<bool>{false, false, true}));
    // Reporting a due step does not set the count back to zero.
    EXPECT_EQ(temp, 3);
}

// The tap at 0.5 s comes before the hint due at 1 s, which must then not appear. The hand shows up
// at 4.25 s instead, when touches wake.
TEST_F(BathTest, OpeningTheTapBeforeTheFirstHintCallsItOffAndTheHandComesBackSilent) {
    BathView* bath = build();
    stepTo(0.5);
    tap(kTap);
    stepTo(1.2);
    EXPECT_EQ(count("fill the tub with water.mp3"), 0u);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 0);
    stepTo(0.5 + 3.75 + 0.05);
    EXPECT_EQ(bath->sprites().hintHand->opacity(), 255);
    EXPECT_FLOAT_EQ(bath->sprites().hintHand->rotation(), 180);
    EXPECT_EQ(count("fill the tub with water.mp3"), 0u) << "the water runs by then";
}

// The earliest close after a reopen comes while the overflow is still showing itself.
TEST_F(BathTest, ClosingAsSoonAsTouchesWakeAfterAReopenLeavesTheOverflowHidden) {
    BathView* bath = buildWithFullTub();
    tap(kTap);  // closed
    wait(0.6);
    tap(kTap);  // opened over the full tub
    // Limits the wait to 120 frames, about 2 s, where one second is expected. If touches never
    // woke, the loop would still end, the tap would be ignored and the assertion after it would
    // fail.
    int waited = 0;
    while (bath->state().touchState == 0 && waited++ < 120) step();
    tap(kTap);  // closed the moment touches wake
    ASSERT_EQ(bath->state().waterRunning, 0);
    // Long enough for every delayed part of the opening to have had its turn, so an action that
    // closing failed to cancel would have brought the overflow back.
    wait(1.5);
    EXPECT_EQ(bath->sprites().overflowBack->opacity(), 0);
    EXPECT_FLOAT_EQ(bath->sprites().overflowBack->scaleX(), 0.9f);
    EXPECT_EQ(bath->sprites().overflowSide->opacity(), 0);
}

// The tub is full at 3.55 s and touches wake at 3.75 s, while the spill over
// the side is still on its way in (it fades in half a second after the tub is full).
TEST_F(BathTest, ClosingTheTapTheMomentTheFirstFillingAllowsKeepsTheSpillAway) {
    BathView* bath = build();
    stepTo(0.5);
    tap(kTap);
    // The limit of 300 frames is about 5 s, against the 3.75 s that a first filling keeps touches
    // off.
    int waited = 0;
    while (bath->state().touchState == 0 && waited++ < 300) step();
    tap(kTap);
    ASSERT_EQ(bath->state().waterRunning, 0);
    // The side spill would begin about 0.3 s after this closing, so checking at once would prove
    // nothing; the wait carries the test well past that moment.
    wait(1.5);
    EXPECT_EQ(bath->sprites().overflowSide->opacity(), 0);
    EXPECT_EQ(bath->sprites().overflowBack->opacity(), 0);
}
