// The dance party as it is built and as it lives by itself: what stands
// where (with the tea party's decorations or without), the travelling sun,
// the clouds and the background cycle, both characters' blink and eyes, the
// sun's bounce and the back key.

#include <set>

#include "PartyTestFixture.h"
#include "SettingPanal.h"
#include "nodes/ParticleSystem.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using namespace party_places;

namespace {

// One expected child of a layer, compared by expectRows with the node at the same index. The
// defaults describe a visible, unscaled sprite held by its centre, so a table entry spells out
// what differs: {"bath.png", {532, 158}, 0} needs no more, while the water adds its anchor and has
// to repeat the scale {1, 1} to reach that field.
struct Row {
    std::string picture;  // "" for the layers and the panel; the file of a particle system
    Vec2 position;
    int z;
    Vec2 scale = {1, 1};
    Vec2 anchor = {0.5f, 0.5f};
    bool visible = true;
};
// Holds a piece by the middle of its bottom edge, so its position says where it stands and not
// where its centre is.
constexpr Vec2 kBottom{0.5f, 0};

// The party layer's children before the decorations, in the order they are added.
const std::vector<Row> kBeforeDecorations = {
    {"Phase3_bg01.png", {512, 384}, 0},
    {"Phase3_sun.png", {290, 685}, 0},
    {"Phase3_cloud01.png", {-500, 725}, 0},
    {"Phase3_cloud01.png", {-500, 675}, 0},
    {"Phase3_cloud01.png", {-500, 700}, 0},
    {"", {0, 0}, SettingPanal::kZOrder},
    {"L-chair.png", {267, 450}, 0},
    {"R-chair.png", {825, 458}, 0},
    {"bath.png", {532, 158}, 0},
    {"water.png", {532, 128}, 0, {1, 1}, kBottom},
    {"tap-on.png", {804, 196}, 0},
    {"image_flower.png", {1025, 11}, 0, {1, 1}, {1, 0}},
    {"M_obj01.png", {377, 35}, 0},
    {"L_obj02.png", {93, 153}, 1},
    {"L_obj01.png", {30, 35}, 1},
    {"R_obj03.png", {968, 65}, 0},
    {"R_obj02.png", {963, 102}, 0, {1, 1}, kBottom},
    {"R_obj01.png", {35, 396}, 0},
    {"top_r_obj01.png", {1026, 250}, 0, {1, 1}, {1, 0}},
    {"top_r_obj02.png", {-1, 375}, 0, {1, 1}, {0, 0.1f}},
    {"top_l_obj02.png", {893, 693}, 0},
    {"top_l_obj01.png", {136, 768}, 0, {1, 1}, {0.5f, 1}},
    {"image_grass.png", {814, -9}, 0, {1, 1}, kBottom},
};

// Kept apart from the first list because the chosen decorations are added between the two, which
// shifts these rows by zero, one or two places. The notes of musicWave2.plist share the radio's
// position and start invisible; the dance shows them.
const std::vector<Row> kAfterDecorations = {
    {"P4B_body.png", {370, 324}, 5},
    {"P4B_R-hand-01.png", {370, 324}, 10},
    {"", {0, 5}, 7, {1, 1}, kBottom},  // the boy's head layer
    {"girl_L-hand01.png", {616, 283}, 0},
    {"girl_body.png", {603, 265}, 4},
    {"ph4_Water Tun Front.png", {529, 218}, 4},
    {"", {0, 5}, 8, {1, 1}, kBottom},  // the princess's head layer
    {"girl_R-hand01.png", {616, 283}, 15},
    {"P4_button02.png", {695, 131}, 50},
    {"P4_button01.png", {545, 165}, 50},
    {"P4_button03.png", {393, 98}, 50, {1.2f, 1.2f}, {1, 0}},
    {"P4_button04.png", {950, 270}, 0, {0.6f, 0.6f}},
    {"musicWave2.plist", {950, 270}, 1, {0.75f, 0.75f}, {0, 0}, false},
    {"P4_balloon-rope.png", {870, 170}, 51, {1, 1}, kBottom},
    {"P4_balloon-rope.png", {870, 180}, 50, {1, 1}, kBottom},
    {"P4_balloon-rope.png", {870, 185}, 50, {1, 1}, kBottom},
    {"P4_DL_ani01.png", {512, 475}, 25},
};

// All the boy's pieces have z 0, so their place in this list is the one thing here that tells
// which lies over which. The eyeball positions are also the rest points that the eye tests start
// from.
const std::vector<Row> kBoyHead = {
    {"P4B_boy_eyeback_L_03.png", {398, 454}, 0},
    {"P4B_boy_eyeback_R_03.png", {446, 452}, 0},
    {"P4B_boy_eyeball_L_03.png", {400, 451}, 0},
    {"P4B_boy_eyeball_R_03.png", {447, 450}, 0},
    {"P4B_face_of_boy.png", {408, 384}, 0, {1, 1}, kBottom},
    {"P4B_boy_eye_ani_1_03.png", {420, 453}, 0},
    {"P4B_char1_lips_3.png", {422, 409}, 0},
};

// The princess's face has z 0, and her eye backs (-2) and eyeballs (-1) go below it by z, unlike
// the boy's pieces, while lips, eyelids and hair go above.
const std::vector<Row> kGirlHead = {
    {"girl_eyeback_L_03.png", {601, 423}, -2},
    {"girl_eyeback_R_03.png", {645, 421}, -2},
    {"girl_eyeball_L_03.png", {600, 423}, -1},
    {"girl_eyeball_R_03.png", {645, 420}, -1},
    {"face_0f_girl_03.png", {617, 288}, 0, {1, 1}, kBottom},
    {"girl_lips_3_01.png", {622, 382}, 2},
    {"P1_char2_eye_ani_1.png", {623, 423}, 2},
    {"hair_of_girl_03.png", {618, 286}, 10, {1, 1}, kBottom},
};

// Tries the sprite first and the particle system second. Whatever is neither, such as a head layer
// or the settings panel, gives "", which is what the tables hold for those rows.
std::string pictureOf(const Node* node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->picture();
    if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(node)) return particles->file();
    return "";
}

// One frame in, the first cloud has drifted 2.5 units and the sun a little.
bool atRowPlace(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= 2.6f && std::fabs(a.y - b.y) <= 0.001f; }

// Compares in the order of the children list, which is the order of adding and not of z: in the
// first table rows with z 1 stand before rows with z 0.
void expectRows(const Node* parent, const std::vector<Row>& rows, const char* where) {
    // A fatal check, because the loop indexes the children by the rows' count and would run past
    // the end of a shorter list. It leaves this helper but not the calling test, which goes on to
    // the next layer.
    ASSERT_EQ(parent->childrenCount(), rows.size()) << where;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Node* node = parent->children()[i];
        const Row& row = rows[i];
        // Several rows share a picture or have none, so a failure is reported with the index as
        // well as the name.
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

// --- The tea party's decorations -------------------------------------------------

struct Decorations {
    const char* name;
    // The number of the decoration chosen for the top, as it appears in the picture's name: 2
    // stands for usedTopDecoLight2.png, and 0 for none. The table number works the same way with
    // usedBottomDeco.
    int top;
    int table;
    std::vector<Row> rows;  // what stands between the garden and the characters
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// Decorations. Without it a failing case would be printed as raw bytes.
void PrintTo(const Decorations& d, std::ostream* os) { *os << d.name; }

// Adds the parameter interface to the ordinary fixture, so the cases share build() and the other
// helpers with the plain PartyTest tests.
class PartyDecorations : public PartyTest, public ::testing::WithParamInterface<Decorations> {};

}  // namespace

TEST_P(PartyDecorations, TheSceneStandsAsBuiltInItsOrderWithTheDecorationsChosen) {
    const Decorations& d = GetParam();
    DancePartyView* party = build(d.top, d.table);

    // Glues the expected list together in building order. With both decorations that makes 23 + 2
    // + 17 = 42 children, and with none 40, so a decoration added at the wrong moment shifts the
    // rows after it and fails.
    std::vector<Row> rows = kBeforeDecorations;
    rows.insert(rows.end(), d.rows.begin(), d.rows.end());
    rows.insert(rows.end(), kAfterDecorations.begin(), kAfterDecorations.end());
    expectRows(party, rows, "party layer");
    expectRows(party->sprites().boyHead, kBoyHead, "boy's head");
    expectRows(party->sprites().girlHead, kGirlHead, "princess's head");

    // A decoration that was not chosen must leave its pointer null, so these two checks hold in
    // both directions.
    EXPECT_EQ(party->sprites().topDecoration != nullptr, d.top != 0);
    EXPECT_EQ(party->sprites().tableDecoration != nullptr, d.table != 0);
}

// The four cases cover none, both and each one alone. The last argument turns the case's name into
// part of the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PartyDecorations,
                         ::testing::Values(Decorations{"NoneChosen", 0, 0, {}},
                                           Decorations{"TopTwoTableThree",
                                                       2,
                                                       3,
                                                       {{"usedTopDecoLight2.png", {508, 705}, 0},
                                                        {"usedBottomDeco3.png", {510, 80}, 1}}},
                                           Decorations{"TopOnly", 1, 0, {{"usedTopDecoLight1.png", {508, 705}, 0}}},
                                           Decorations{"TableOnly", 0, 1, {{"usedBottomDeco1.png", {510, 80}, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartyTest, TheDecorationsAreDecidedOnceWhenThePartyIsBuilt) {
    DancePartyView* party = build(2, 3);
    // Other choices are put in after the build, and two seconds pass to give the party time to
    // react. The pictures of 2 and 3 must still stand.
    topLightNo = 0;
    tableLightNo = 1;
    stepSeconds(2);
    ASSERT_NE(party->sprites().topDecoration, nullptr);
    EXPECT_EQ(party->sprites().topDecoration->picture(), "usedTopDecoLight2.png");
    EXPECT_EQ(party->sprites().tableDecoration->picture(), "usedBottomDeco3.png");
}

TEST_F(PartyTest, BalloonsWaitUnseenOnTheirRopesAndTheLightsAreDark) {
    DancePartyView* party = build();
    struct Expected {
        // The balloon hangs from its rope as a child, so place and rotation are relative to the
        // rope and add to the rope's own tilt.
        float ropeRotation;
        const char* balloon;
        Vec2 place;
        float rotation;
    };
    const Expected expected[] = {
        {-25, "P4_orange.png", {10, 400}, 20},
        {-32, "P4_pink.png", {10, 410}, 40},
        {-62, "P4_lovender.png", {10, 425}, 55},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].balloon);
        Sprite* rope = party->rope(i);
        EXPECT_FLOAT_EQ(rope->rotation(), expected[i].ropeRotation);
        // Rope and balloon are both checked for opacity because each has its own: when the
        // balloons pop, the ropes stay at 255 for a while.
        EXPECT_EQ(rope->opacity(), 0);
        // Must hold before the first child is read on the next lines.
        ASSERT_EQ(rope->childrenCount(), 1u);
        Sprite* balloon = party->balloon(i);
        EXPECT_EQ(rope->children()[0], balloon);
        EXPECT_EQ(balloon->picture(), expected[i].balloon);
        EXPECT_EQ(balloon->position(), expected[i].place);
        EXPECT_FLOAT_EQ(balloon->rotation(), expected[i].rotation);
        EXPECT_EQ(balloon->zOrder(), 10);
        EXPECT_FLOAT_EQ(balloon->scale(), 1);
        EXPECT_EQ(balloon->opacity(), 0);
    }
    EXPECT_EQ(party->sprites().dancingLights->opacity(), 0);
}

TEST_F(PartyTest, ABuiltPartyIsReadyGreetsAndWaitsASecondForTheBackKey) {
    DancePartyView* party = build();
    EXPECT_EQ(party->state().touchReady, TouchReady::Ready);
    // 0 means that no dance music has been started; a dance stores the id of its playing effect
    // here.
    EXPECT_EQ(party->musicTrack(), 0u);
    EXPECT_FLOAT_EQ(party->eyeFollow(), 0.008f);
    EXPECT_TRUE(party->isTouchEnabled());
    // Read straight after the build, before the second of waiting is over, so the back key must
    // still be off.
    EXPECT_FALSE(party->isKeypadEnabled());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"wow happy to see you here.mp3"});
    // The rest points equal the eyeball positions in kGirlHead and kBoyHead. If a row there is
    // moved, these have to move with it.
    EXPECT_EQ(party->girlRig().restLeft(), Vec2(600, 423));
    EXPECT_EQ(party->girlRig().restRight(), Vec2(645, 420));
    EXPECT_EQ(party->boyRig().restLeft(), Vec2(400, 451));
    EXPECT_EQ(party->boyRig().restRight(), Vec2(447, 450));
    // Neither of them breathes here: their heads only move when the boy dances.
    stepTo(6);
    // Six seconds in, a breathing motion would show up as a running action on the head layer, even
    // if the head happened to be at its place at that moment.
    EXPECT_EQ(party->sprites().boyHead->numberOfRunningActions(), 0u);
    EXPECT_EQ(party->sprites().girlHead->numberOfRunningActions(), 0u);
    EXPECT_EQ(party->sprites().boyHead->position(), Vec2(0, 5));
}

// The buttons call the child with their own motions (and their hit boxes move with them).
TEST_F(PartyTest, ThePartyButtonsSwayAndPulseEachInItsOwnWay) {
    DancePartyView* party = build();
    // The values expected at the two sampled moments. Index 0 is 0.5 s and index 1 is 1 s, the
    // same index the loop below uses for its time.
    struct Motion {
        DancePartyView::PartyButton button;
        float rotation[2];  // at 0.5 s and 1 s
        float scale[2];
    };
    // Scales are absolute and include the button's own size: the radio goes from its built 0.6 up
    // to 0.63 and back, and the balloon button keeps 1.2 while it tilts.
    const Motion motions[] = {
        {DancePartyView::kDrinkButton, {0, 0}, {1.03f, 0.97f}},
        {DancePartyView::kBugleButton, {3, 6}, {1, 1}},  // 6 degrees over a whole second
        {DancePartyView::kBalloonButton, {-5, 5}, {1.2f, 1.2f}},
        {DancePartyView::kRadioButton, {0, 0}, {0.63f, 0.6f}},
    };
    for (int i = 0; i < 2; ++i) {
        stepTo(0.5 * (i + 1));
        for (const Motion& m : motions) {
            SCOPED_TRACE(std::to_string(m.button) + " at " + std::to_string(now()) + " s");
            Sprite* button = party->button(m.button);
            EXPECT_NEAR(button->rotation(), m.rotation[i], 1e-3);
            EXPECT_NEAR(button->scaleX(), m.scale[i], 1e-4);
            EXPECT_NEAR(button->scaleY(), m.scale[i], 1e-4);
        }
    }
}

// --- The backdrop ------------------------------------------------------------------

TEST_F(PartyTest, TheSunTravelsToTheFarSideIn250SecondsAndBackIn250More) {
    DancePartyView* party = build();
    Sprite* sun = party->sun();
    // Its travel began with the build, one frame ago.
    stepTo(125);
    // Halfway through the first leg, from 290 to 1300: (290 + 1300) / 2 = 795.
    EXPECT_NEAR(sun->positionX(), 795, 0.01);
    stepTo(250);
    EXPECT_NEAR(sun->positionX(), 1300, 0.01);
    EXPECT_FLOAT_EQ(sun->positionY(), 685);
    stepTo(500);
    // The way back ends at 1 and not at the 290 it started from, so the later legs are longer than
    // the first but take the same 250 s.
    EXPECT_NEAR(sun->positionX(), 1, 0.01);
    stepTo(625);
    // Halfway through the third leg, which now starts at 1: (1 + 1300) / 2 = 650.5.
    EXPECT_NEAR(sun->positionX(), 650.5, 0.01) << "and off again";
}

TEST_F(PartyTest, CloudsCrossInTheirLanesAndJumpBackOutOfStep) {
    DancePartyView* party = build();
    EXPECT_EQ(party->backdrop().cloudLanes(), (std::array<float, 3>{725, 675, 700}));
    // Cloud 0 crosses 1800 units in 12 s from the start; cloud 1 first waits 3 s.
    stepTo(12 - 1.0 / 60);
    // 1800 units in 12 s are 150 a second, or 2.5 a frame, so one frame before the end the cloud
    // is 2.5 short of 1300.
    EXPECT_NEAR(party->cloud(0)->positionX(), 1300 - 2.5, 0.01);
    // It has been moving for 9 s less a frame: -500 + 150 * 8.9833 = 847.5.
    EXPECT_NEAR(party->cloud(1)->positionX(), -500 + 1800 * (9 - 1.0 / 60) / 12, 0.01);
    step();
    EXPECT_EQ(party->cloud(0)->position(), Vec2(-500, 725)) << "back at once";
    // It waits a hundredth of a second before it sets off again.
    step();
    // The frame lasts 0.0167 s and the wait takes 0.01 of it. The remaining 0.0067 s must already
    // count as movement, one unit at 150 a second, which puts the cloud at -499.
    EXPECT_NEAR(party->cloud(0)->positionX(), -500 + 1800 * (1.0 / 60 - 0.01) / 12, 0.01);
    EXPECT_FLOAT_EQ(party->cloud(1)->positionY(), 675);
    // Cloud 2 set off only after waiting 6 s.
    EXPECT_NEAR(party->cloud(2)->positionX(), -500 + 1800 * (6 + 1.0 / 60) / 12, 0.01);
}

TEST_F(PartyTest, TheBackgroundHoldsItsFirstFrameThenCyclesSkippingTheSecondOnTheWayBack) {
    DancePartyView* party = build();
    // One frame before the tenth of a second is over, so the cycle must not have begun and no
    // action runs yet.
    stepTo(0.1 - 1.0 / 60);
    EXPECT_EQ(party->background()->picture(), "Phase3_bg01.png");
    EXPECT_EQ(party->background()->numberOfRunningActions(), 0u);

    std::vector<std::string> shown;
    const double start = now();
    // Watches 2.5 s, a little more than one round, so that the start of the second round is seen
    // too. A picture is noted when it differs from the last one, so one that is held counts once.
    while (now() < start + 2.25 + 0.25) {
        step();
        const std::string& p = party->background()->picture();
        if (shown.empty() || shown.back() != p) shown.push_back(p);
    }
    // The skip shows after the second bg03, which is followed by bg01 directly. The closing bg02
    // belongs to the next round.
    const std::vector<std::string> expected = {"Phase3_bg01.png", "Phase3_bg02.png", "Phase3_bg03.png",
                                               "Phase3_bg04.png", "Phase3_bg05.png", "Phase3_bg04.png",
                                               "Phase3_bg03.png", "Phase3_bg01.png", "Phase3_bg02.png"};
    EXPECT_EQ(shown, expected);
}

// --- The characters --------------------------------------------------------------------

TEST_F(PartyTest, BothBlinkTogetherEveryFourSecondsEndingWithOpenEyes) {
    DancePartyView* party = build();
    Sprite* girl = party->sprites().girlEyelids;
    Sprite* boy = party->sprites().boyEyelids;
    // The blink starts at 4 s with a tenth of a second a frame. The test looks in the middle of
    // the frames, at 4.35 or 4.75, so that a step of 1/60 s cannot tip it into a neighbouring one.
    stepTo(3.95);
    EXPECT_EQ(girl->numberOfRunningActions(), 0u);
    EXPECT_EQ(boy->numberOfRunningActions(), 0u);
    stepTo(4.35);  // the fourth frame: both shut
    EXPECT_EQ(girl->picture(), "P1_char2_eye_ani_4.png");
    EXPECT_EQ(boy->picture(), "P4B_boy_eye_ani_4_03.png");
    stepTo(4.75);  // her seven frames are over, his eighth shows
    EXPECT_EQ(girl->picture(), "P1_char2_eye_ani_1.png");
    EXPECT_EQ(girl->numberOfRunningActions(), 0u);
    EXPECT_EQ(boy->picture(), "P4B_boy_eye_ani_1_03.png");
    // His animation is one frame longer than hers, so at 4.75 s he still has a running action
    // while hers has ended.
    EXPECT_EQ(boy->numberOfRunningActions(), 1u);
    stepTo(4.85);
    EXPECT_EQ(boy->numberOfRunningActions(), 0u);
    stepTo(8.35);
    EXPECT_EQ(girl->picture(), "P1_char2_eye_ani_4.png") << "and again 4 s later";
    EXPECT_EQ(boy->picture(), "P4B_boy_eye_ani_4_03.png");
}

TEST_F(PartyTest, AllFourEyesFollowTheFingerFromTheirOwnRestAndGlideBackInAFifthOfASecond) {
    DancePartyView* party = build();
    const Vec2 finger{1000, 100};
    touchDown(finger);
    touchMove(finger);
    struct Eye {
        Sprite* sprite;
        Vec2 rest;
    };
    const Eye eyes[] = {{party->sprites().girlEyeballLeft, {600, 423}},
                        {party->sprites().girlEyeballRight, {645, 420}},
                        {party->sprites().boyEyeballLeft, {400, 451}},
                        {party->sprites().boyEyeballRight, {447, 450}}};
    for (const Eye& eye : eyes) {
        // Each eye moves 0.008 of the way from its own rest to the finger. For the princess's left
        // eye that is (400, -323) * 0.008, about (3.2, -2.6), giving (603.2, 420.4).
        const Vec2 expected = eye.rest + (finger - eye.rest) * 0.008f;
        EXPECT_TRUE(near(eye.sprite->position(), expected)) << eye.sprite->picture();
    }
    EXPECT_EQ(events().logLines().back(), "posX== 1000,posy== 100 ");

    touchUp(finger);
    // Eleven frames are 0.183 s, so the glide is not over; the twelfth completes 0.2 s and must
    // land exactly on the rest points.
    step(11);
    for (const Eye& eye : eyes) EXPECT_FALSE(near(eye.sprite->position(), eye.rest)) << eye.sprite->picture();
    step();
    for (const Eye& eye : eyes) EXPECT_EQ(eye.sprite->position(), eye.rest) << eye.sprite->picture();
}

// --- The sun's bounce ----------------------------------------------------------------------

TEST_F(PartyTest, TouchingTheSunBouncesItTwiceWhileItTravelsOn) {
    DancePartyView* party = build();
    Sprite* sun = party->sun();
    tap(kSun);
    // The sun's travel has been running since the build, so the bounce is timed from the tap. One
    // bounce takes 0.5 s: up to 1.05 in 0.2 s, down to 0.95 in another 0.2 s, and back to 1 in 0.1
    // s.
    const double tapped = now();
    stepTo(tapped + 0.2);
    EXPECT_NEAR(sun->scale(), 1.05, 1e-4);
    stepTo(tapped + 0.4);
    EXPECT_NEAR(sun->scale(), 0.95, 1e-4);
    stepTo(tapped + 0.5);
    EXPECT_NEAR(sun->scale(), 1.0, 1e-4);
    stepTo(tapped + 0.7);
    EXPECT_NEAR(sun->scale(), 1.05, 1e-4) << "the second bounce";
    stepTo(tapped + 1.0);
    EXPECT_FLOAT_EQ(sun->scale(), 1.0f);
    EXPECT_EQ(sun->numberOfRunningActions(), 1u) << "only its travel is left";
    EXPECT_GT(sun->positionX(), 290);
    EXPECT_EQ(party->state().touchReady, TouchReady::Ready);
    // The one effect is the greeting played at the build, so the tap has added none.
    EXPECT_TRUE(effectsPlayed().size() == 1) << "the sun is silent";
}

TEST_F(PartyTest, TheSunStillBouncesWhileAPartySceneLocksTheButtons) {
    DancePartyView* party = build();
    tap(kDrink);
    stepSeconds(1.5);
    // Without this the test could pass with the buttons free. The drink locks them for 5 s, so 1.5
    // s after its tap the lock must still hold.
    ASSERT_EQ(party->state().touchReady, TouchReady::ScenePlaying);
    tap(kSun);
    stepSeconds(0.2);
    EXPECT_NEAR(party->sun()->scale(), 1.05, 1e-4);
}
