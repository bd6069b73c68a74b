// The bath as it is built: what stands where and how it idles, the touch gate,
// the princess's eyes and faces, and the back key.

#include <string>
#include <vector>

#include "BathTestFixture.h"
#include "SettingPanal.h"
#include "actions/Action.h"
#include "host/Director.h"

using engine::Node;
using engine::ParticleSystem;
using engine::ProgressBar;
using engine::Sprite;
using engine::Vec2;
using namespace bath_places;

namespace {

// What a child of the bath layer can be told apart as. Panel rows are compared by kind, name and z
// order alone; the other three are compared in full.
enum class Kind { Sprite, Particles, Bar, Panel };

// What one child should look like a frame after the build. The rows are filled by position, so a
// new member belongs at the end. The defaults describe a plain sprite: full size, opaque, anchored
// at its centre and visible.
struct Row {
    Kind kind;
    std::string name;  // picture or particle list
    Vec2 position;
    int z;
    float scale = 1;
    int opacity = 255;
    Vec2 anchor = {0.5f, 0.5f};
    bool visible = true;
};

// Leaves anchor and visibility at their defaults. A row that needs another anchor, like the
// falling tap water at (0.65, 1), is written out in full instead.
Row sprite(std::string picture, Vec2 at, int z, float scale = 1, int opacity = 255) {
    return {Kind::Sprite, std::move(picture), at, z, scale, opacity};
}

// The bath layer's children in the order they are built.
std::vector<Row> bathRows() {
    // Row i is held against child i, so a child added in the middle of the build needs its row at
    // the same place here. The panel items start 1000 units left of where the fixture touches
    // them: the first shampoo stands at -954 and rests at 46 once the tub is full.
    std::vector<Row> rows = {
        sprite("bath_bg-ipad.png", {512, 384}, 0),
        sprite("bathview_Shower.png", {418, 742}, 0),
        sprite("bathview_Tub.png", {365, 109}, 0),
        sprite("bathview_Tub-Front.png", {365, 109}, 10),
        {Kind::Panel, "", {0, 0}, SettingPanal::kZOrder},
        sprite("bath_body01.png", {387, 268}, 5),
        sprite("P1_char2_face.png", {417, 548}, 5),
        sprite("P1_char2_hair.png", {417, 548}, 5),
        sprite("P1_char1_eyeback_L.png", {422, 573}, 4),
        sprite("P1_char1_eyeball_L.png", {400, 575}, 4),
        sprite("P1_char1_eyeball_R.png", {447, 572}, 4),
        sprite("P1_char2_eye_ani_1.png", {423, 575}, 10),
        sprite("P1_char1_lips_1.png", {424, 534}, 5),
        sprite("bathTool_panel.png", {161, 508}, 0),
        sprite("bath_hair-sampoo_01.png", {-954, 695}, 0),
        sprite("bath_hair-sampoo_02.png", {-796, 695}, 0),
        sprite("bath_hair-sampoo_03.png", {-875, 695}, 0),
        sprite("bath-Panel_flower01.png", {-949, 564}, 0),
        sprite("bath-Panel_flower02.png", {-875, 564}, 0),
        sprite("bath-Panel_flower03.png", {-802, 564}, 0),
        sprite("bath-Panel_soap01.png", {-789, 486}, 0),
        sprite("bath-Panel_soap02.png", {-871, 486}, 0),
        sprite("bath-Panel_soap03.png", {-960, 486}, 0),
        sprite("bath-Panel_Bubble_pink.png", {-794, 401}, 0),
        sprite("bath-Panel_Bubble_yellow.png", {-952, 401}, 0),
        sprite("bath-Panel_Bubble_blue.png", {-871, 401}, 0),
        sprite("bath-Panel_towel.png", {876, 80}, 0, 1, 155),
        sprite("Phase3_tap-off.png", {597, 279}, 0),
        sprite("Hand_Tab.png", {100000, 100000}, 10000, 1, 0),
        sprite("bathtub-water-back-body.png", {365, 200}, 4, 0),
        sprite("bathtub-water-front-body.png", {365, 200}, 6, 0),
        sprite("bathWater_back_2.png", {365, 200}, 10, 0.9f, 0),
        sprite("water_side_ani_1.png", {365, 200}, 10, 1, 0),
        {Kind::Sprite, "tap-water-down.png", {553, 269}, 6, 0, 0, {0.65f, 1}},
        sprite("water-down-ani.png", {554, 168}, 10, 0, 0),
        sprite("bath_flower01.png", {379, 211}, 10, 1, 0),
        {Kind::Particles, "Blue_Bubble.plist", {368, 164}, 10, 1, 255, {0, 0}, false},
        {Kind::Particles, "pink_bubble.plist", {368, 164}, 10, 1, 255, {0, 0}, false},
        {Kind::Particles, "yellow_bubble.plist", {368, 164}, 10, 1, 255, {0, 0}, false},
        sprite("bath_bubble_blue.png", {391, 206}, 9, 1, 0),
        sprite("bath_bubble_blue01.png", {391, 206}, 9, 1, 0),
        sprite("bath_use_soap01.png", {10000, 10000}, 1000, 1, 0),
    };
    // The four layers of body bubbles lie on one spot and start transparent; soaping her raises
    // their opacity one layer after the other.
    for (int n = 1; n <= 4; ++n)
        rows.push_back(sprite("bath_body-bubble0" + std::to_string(n) + ".png", {402, 356}, 14, 1, 0));
    rows.push_back(sprite("bath_use_sampoo_01.png", {100000, 100000}, 1000, 1, 0));
    rows.push_back(sprite("bath_use_sampoo-cap.png", {10000, 10000}, 2, 1, 0));
    // The zones of foam on her hair. The second, (396, 632), is the one that shows after a pour,
    // and BathWashTest expects the first sparkle there.
    for (Vec2 zone : {Vec2{633, 638}, Vec2{396, 632}, Vec2{546, 567}, Vec2{639, 522}, Vec2{569, 498}})
        rows.push_back(sprite("bathy_bubble-update.png", zone, 15, 0.5f, 0));
    // Fifty places, in the order bubblePart(1) to bubblePart(50) is counted. The order matters
    // because odd and even parts pulse in opposite time.
    const Vec2 parts[] = {
        {459, 449}, {455, 471}, {475, 465}, {470, 483}, {475, 566}, {443, 500}, {386, 475}, {408, 482}, {377, 494},
        {468, 583}, {399, 501}, {393, 524}, {373, 514}, {407, 463}, {381, 542}, {458, 603}, {400, 476}, {377, 556},
        {370, 571}, {381, 458}, {371, 593}, {376, 615}, {449, 519}, {391, 634}, {411, 625}, {408, 645}, {429, 625},
        {425, 642}, {447, 618}, {440, 650}, {461, 617}, {461, 645}, {474, 601}, {473, 633}, {484, 587}, {487, 610},
        {492, 561}, {493, 547}, {476, 535}, {485, 521}, {462, 515}, {478, 504}, {463, 502}, {481, 485}, {481, 610},
        {462, 634}, {436, 641}, {393, 619}, {385, 594}, {483, 545},
    };
    for (Vec2 part : parts) rows.push_back(sprite("Bath_bubble_part.png", part, 15, 1.2f, 0));
    // The shower stays visible but inactive, the reverse of the three bubble colours above, which
    // are active but hidden. Particle systems have their anchor at (0, 0), not at the centre.
    rows.push_back({Kind::Particles, "Shower2.plist", {415, 713}, 10, 1, 255, {0, 0}});
    rows.push_back(sprite("body-water.png", {408, 328}, 15, 1, 0));
    rows.push_back(sprite("progressbar-back.png", {300, 450}, 15, 1, 0));
    // The bar shares its place with its background but stands far in front of it, at z 1000
    // against 15. Both start transparent until a rub begins.
    rows.push_back({Kind::Bar, "progressbar-front.png", {300, 450}, 1000, 1, 0});
    rows.push_back(sprite("Bath_use_towel.png", {210, 220}, 1000, 1, 0));
    return rows;
}

// Asks the node for its picture or particle list by trying its type. A bar has no picture of its
// own and answers with that of the sprite it draws. The settings panel falls through to the empty
// name, which is what its row holds.
std::string nameOf(const Node* node) {
    if (const auto* s = dynamic_cast<const Sprite*>(node)) return s->picture();
    if (const auto* p = dynamic_cast<const ParticleSystem*>(node)) return p->file();
    if (const auto* b = dynamic_cast<const ProgressBar*>(node)) return b->sprite()->picture();
    return "";
}

// Sprite is the fallback and is not tested for. A plain node would pass as a sprite here, but
// nameOf gives it an empty name, so the comparison of names still tells it apart.
Kind kindOf(const Node* node) {
    if (dynamic_cast<const ProgressBar*>(node)) return Kind::Bar;
    if (dynamic_cast<const ParticleSystem*>(node)) return Kind::Particles;
    if (dynamic_cast<const SettingPanal*>(node)) return Kind::Panel;
    return Kind::Sprite;
}

}  // namespace

// Walks the layer's children and the table side by side, then checks what the table cannot hold:
// the stream hanging from the bottle, the particle systems' activity, the bar's direction and the
// eyes' rest places.
TEST_F(BathTest, TheSceneStandsAsBuiltInItsOrder) {
    BathView* bath = build();
    const std::vector<Row> rows = bathRows();
    // Has to stop the test on a difference, because the loop indexes both lists with the same i
    // and would run past the end of a shorter list of children.
    ASSERT_EQ(bath->childrenCount(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Node* node = bath->children()[i];
        const Row& row = rows[i];
        SCOPED_TRACE("child " + std::to_string(i) + " " + row.name);
        EXPECT_EQ(kindOf(node), row.kind);
        EXPECT_EQ(nameOf(node), row.name);
        // The panel's place, scale and opacity are left out of the comparison; just its z order
        // counts here.
        if (row.kind == Kind::Panel) {
            EXPECT_EQ(node->zOrder(), row.z);
            continue;
        }
        // One frame in, the drifting decorations have moved a twentieth of a unit.
        EXPECT_TRUE(near(node->position(), row.position, 0.1f)) << node->positionX() << ", " << node->positionY();
        EXPECT_EQ(node->zOrder(), row.z);
        // ... and the bubble parts have just begun to pulse.
        EXPECT_NEAR(node->scaleX(), row.scale, 0.01);
        EXPECT_NEAR(node->scaleY(), row.scale, 0.01);
        EXPECT_EQ(int(node->opacity()), row.opacity);
        EXPECT_EQ(node->anchorPoint(), row.anchor);
        EXPECT_EQ(node->isVisible(), row.visible);
    }

    // The shampoo's stream hangs from the bottle, in its own coordinates.
    Sprite* stream = bath->sprites().shampooStream;
    // The stream is the bottle's child and not the layer's, so bathRows has no row for it. Its
    // -100 degrees cancel the 100 degrees the bottle is tipped by when it pours, which leaves the
    // stream upright on the screen.
    ASSERT_EQ(stream->parent(), bath->sprites().heldShampoo);
    EXPECT_EQ(stream->picture(), "bath_sampoo-ani01.png");
    EXPECT_EQ(stream->position(), Vec2(27, 105));
    EXPECT_EQ(stream->anchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(stream->rotation(), -100);
    EXPECT_EQ(stream->zOrder(), 2);
    EXPECT_EQ(stream->opacity(), 0);

    // The bubble colours run unseen; the shower is off.
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(bath->bubbleParticles(n)->isActive()) << n;
    EXPECT_FALSE(bath->sprites().showerSpray->isActive());
    // The bar fills from the bottom up and starts empty.
    EXPECT_EQ(bath->sprites().progressBar->midpoint(), Vec2(1, 0));
    // A change rate of 0 across and 1 up keeps the bar at full width while its height follows the
    // percentage.
    EXPECT_EQ(bath->sprites().progressBar->barChangeRate(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(bath->sprites().progressBar->percentage(), 0);
    // The rest places equal the eyeballs' rows in the table. The eye tests below measure from them
    // and expect the eyes to return to them exactly.
    EXPECT_EQ(bath->rig().restLeft(), Vec2(400, 575));
    EXPECT_EQ(bath->rig().restRight(), Vec2(447, 572));
}

// The globals are set before the build, since the build is what has to reset the counter. Any
// value but 0 would do for it.
TEST_F(BathTest, ABathStartsDryWithTouchesAndVoiceReadyAndTheStrokeCounterAtZero) {
    temp = 7;  // left over from an earlier bath
    music = 1;
    BathView* bath = build();
    EXPECT_EQ(temp, 0);
    EXPECT_EQ(bath->state().touchState, 1);
    EXPECT_EQ(bath->state().voiceReady, 1);
    EXPECT_EQ(bath->state().effectReady, 1);
    EXPECT_EQ(bath->state().hintStep, HintStep::Tap);
    EXPECT_EQ(bath->state().hintLevel, HintLevel::None);
    EXPECT_EQ(bath->state().tubHintDone, 0);
    EXPECT_EQ(bath->state().waterRunning, 0);
    EXPECT_EQ(bath->state().hairState, HairState::Clean);
    EXPECT_EQ(bath->state().bodyState, BodyState::Clean);
    EXPECT_EQ(bath->state().showerState, ShowerState::Off);
    EXPECT_EQ(bath->state().towelReady, 0);
    // Counted from 1: the layer of body bubbles being filled. It moves to 2 when the first layer
    // is opaque and returns to 1 when she is soaped.
    EXPECT_EQ(bath->state().bodyBubbleIndex, 1);
    EXPECT_FLOAT_EQ(bath->state().eyeFollowFactor, 0.002f);
    EXPECT_TRUE(bath->isTouchEnabled());
    EXPECT_FALSE(bath->isKeypadEnabled());
}

// One position of the sound switch with the first music and effects volumes the bath should set.
// The name also becomes the end of the test's name.
struct Levels {
    const char* name;
    int32_t music;
    float musicVolume;
    float effectsVolume;
};
// GoogleTest finds this by the argument's type and prints the name in messages; without it the
// case would show as raw bytes.
void PrintTo(const Levels& c, std::ostream* os) { *os << c.name; }

class BathLevels : public BathTest, public ::testing::WithParamInterface<Levels> {};

// The bath sets its own levels first; the settings panel, built next, then sets the panel's.
TEST_P(BathLevels, TheBathSetsItsLevelsFromTheSoundSwitchBeforeThePanelDoes) {
    const Levels c = GetParam();
    music = c.music;
    // Does by hand what build() does, because build() clears the recorded audio calls once the
    // screen stands, and the volume calls made during the build are the ones examined here.
    engine::seedRandom(1);
    runScene(BathView::scene());
    // Collected in the order of the calls, so the front of each list is the bath's own level and
    // what follows may be the panel's.
    std::vector<float> musicVolumes, effectVolumes;
    for (const auto& call : audio().calls) {
        if (call.op == "setMusicVolume") musicVolumes.push_back(call.value);
        if (call.op == "setEffectsVolume") effectVolumes.push_back(call.value);
    }
    // front() on an empty vector is undefined, so the test must end here if no volume was set.
    ASSERT_FALSE(musicVolumes.empty());
    ASSERT_FALSE(effectVolumes.empty());
    EXPECT_FLOAT_EQ(musicVolumes.front(), c.musicVolume);
    EXPECT_FLOAT_EQ(effectVolumes.front(), c.effectsVolume);
}

INSTANTIATE_TEST_SUITE_P(Cases, BathLevels,
                         ::testing::Values(Levels{"SoundOn", 1, 0.2f, 1}, Levels{"SoundOff", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathTest, FlowerAndBubblesDriftSixUnitsAndBackEveryFourSeconds) {
    BathView* bath = build();
    // Each sprite with its rest x from bathRows; the two bubble sprites share 391.
    const std::pair<Sprite*, float> drifting[] = {
        {bath->sprites().tubFlower, 379}, {bath->sprites().tubBubblesA, 391}, {bath->sprites().tubBubblesB, 391}};
    // Counted from the frame before the drift's first step.
    while (bath->sprites().tubFlower->positionX() == 379 && now() < 1) step();
    // The loop above ends on the first frame that shows movement, so the drift began one frame
    // before now. Its limit of one second keeps a flower that never moves from looping for ever.
    const double start = now() - 1.0 / 60;
    // Half of the four seconds goes out and half comes back. Six units in two seconds is 0.05 a
    // frame, which is why the table's positions are compared with a tolerance of 0.1.
    stepTo(start + 2);
    for (auto [s, x0] : drifting) EXPECT_NEAR(s->positionX(), x0 + 6, 0.01) << s->picture();
    stepTo(start + 4);
    for (auto [s, x0] : drifting) EXPECT_NEAR(s->positionX(), x0, 0.01) << s->picture();
}

// Around the built scale of 1.2, odd parts first grow to 1.25 and turn to 50 degrees while even
// parts shrink to 1.15 and turn to -50. In the second half the scales change over and the rotation
// returns to 0.
TEST_F(BathTest, BubblePartsPulseAndWobbleOddAndEvenInOppositeTime) {
    BathView* bath = build();
    // The first half ends within the first half second (and a frame or two).
    for (int i = 0; i < 40 && bath->bubblePart(1)->scaleX() < 1.25f - 1e-4f; ++i) step();
    // The loop has stopped on the frame where part 1 reaches its largest size, so both parts are
    // read at their turning point. It gives up after 40 frames, about 0.67 s.
    EXPECT_NEAR(bath->bubblePart(1)->scaleX(), 1.25, 1e-4);
    EXPECT_NEAR(bath->bubblePart(1)->rotation(), 50, 1e-2);
    EXPECT_NEAR(bath->bubblePart(2)->scaleX(), 1.15, 1e-4);
    EXPECT_NEAR(bath->bubblePart(2)->rotation(), -50, 1e-2);
    wait(0.5);
    EXPECT_NEAR(bath->bubblePart(1)->scaleX(), 1.15, 1e-3);
    EXPECT_NEAR(bath->bubblePart(1)->rotation(), 0, 1e-2);
    // The last part is even, so it swells while part 1 shrinks; this also shows that the pattern
    // reaches the end of the fifty.
    EXPECT_NEAR(bath->bubblePart(50)->scaleX(), 1.25, 1e-3);
    EXPECT_NEAR(bath->bubblePart(50)->rotation(), 0, 1e-2);
}

// --- The touch gate -------------------------------------------------------------------

struct Gate {
    const char* name;
    bool closeFirst;  // the first touch closes the running tap (gate 0.55 s), else it touches nothing (0.25 s)
    double after;     // seconds between that touch's end and the tap
    bool tapWorks;
};
void PrintTo(const Gate& c, std::ostream* os) { *os << c.name; }

class BathGate : public BathTest, public ::testing::WithParamInterface<Gate> {};

// Each length of the gate is tried shortly before and shortly after its end: 0.2 and 0.3 s around
// 0.25, 0.5 and 0.6 s around 0.55.
TEST_P(BathGate, ATouchThatBeginsSoonAfterTheLastOneEndedHasNoEffect) {
    const Gate c = GetParam();
    // The full tub comes with the tap still running, so a tap on it closes it. In a fresh bath the
    // tap is shut, and the first touch goes to the empty wall.
    BathView* bath = c.closeFirst ? buildWithFullTub() : build();
    if (c.closeFirst) {
        tap(kTap);
        ASSERT_EQ(bath->state().waterRunning, 0);
    } else {
        stepTo(0.5);
        tap(kNothing);
    }
    EXPECT_EQ(bath->state().touchState, 0);
    wait(c.after);
    // Counted beforehand because filling the tub opened the tap after the fixture had cleared the
    // calls, so that sound may already be in the list.
    const size_t before = count("water on.mp3");
    touchDown(kTap);
    // In both cases the tap is shut by now, so a touch that gets through opens it and is heard
    // once.
    EXPECT_EQ(count("water on.mp3") - before, c.tapWorks ? 1u : 0u);
    // The point is kept either way.
    EXPECT_EQ(bath->state().touchPoint, kTap);
    EXPECT_EQ(bath->state().lastStrokePoint, kTap);
}

INSTANTIATE_TEST_SUITE_P(Cases, BathGate,
                         ::testing::Values(Gate{"AfterATouch_0_2s", false, 0.2, false},
                                           Gate{"AfterATouch_0_3s", false, 0.3, true},
                                           Gate{"AfterClosingTheTap_0_5s", true, 0.5, false},
                                           Gate{"AfterClosingTheTap_0_6s", true, 0.6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathTest, TheEndOfATouchIsLoggedWithItsPlace) {
    build();
    stepTo(0.5);
    tap(kNothing);
    const auto lines = events().logLines();
    // The whole line is compared, so the odd spacing and the trailing blank are part of what is
    // expected.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "posX== 700,posy== 450 "), lines.end());
}

// --- The princess -------------------------------------------------------------------

TEST_F(BathTest, HerEyesFollowTheFingerMeasuredFromTheFaceAndGlideBackWhenItLifts) {
    BathView* bath = build();
    stepTo(0.5);
    // Goes down on the wall, where nothing is picked, so only her eyes have a reason to answer the
    // move.
    touchDown(kNothing);
    touchMove({700, 450});
    // The face (170 x 200 at (417, 548)) puts (700, 450) at (368, 2) in its own space.
    const Vec2 local = bath->sprites().face->convertToNodeSpace({700, 450});
    // The face's lower left corner is at (417 - 85, 548 - 100) = (332, 448), and (700, 450) less
    // that is (368, 2). The expectations below build on this point, so the test ends if it is off.
    ASSERT_TRUE(near(local, {368, 2}, 0.01f)) << local.x << ", " << local.y;
    const Vec2 restL{400, 575}, restR{447, 572};
    // The eye moves by 0.002 of the way from its rest place to the finger's local point. For the
    // left eye that is (-32, -573) * 0.002, about (-0.06, -1.15), so it looks slightly down.
    EXPECT_TRUE(near(bath->sprites().eyeballLeft->position(), restL + (local - restL) * 0.002f, 1e-3f));
    EXPECT_TRUE(near(bath->sprites().eyeballRight->position(), restR + (local - restR) * 0.002f, 1e-3f));
    touchUp({700, 450});
    wait(0.25);
    EXPECT_EQ(bath->sprites().eyeballLeft->position(), restL);
    EXPECT_EQ(bath->sprites().eyeballRight->position(), restR);
}

// Only touches that begin are dropped while the gate is shut; a finger that
// moves meanwhile is still followed, and lifting it does not open the gate early.
TEST_F(BathTest, WhileTheTubFillsHerEyesStillFollowTheFingerAndTheGateKeepsItsTime) {
    BathView* bath = build();
    stepTo(0.5);
    // The first tap on the tap starts the filling and shuts the gate for 3.75 s, counted from this
    // moment at 0.5 s.
    tap(kTap);
    ASSERT_EQ(bath->state().touchState, 0);
    wait(1);
    touchDown(kNothing);
    touchMove({900, 100});
    EXPECT_EQ(bath->state().touchPoint, Vec2(900, 100));
    EXPECT_NE(bath->sprites().eyeballLeft->position(), Vec2(400, 575));
    touchUp({900, 100});
    // Twice the 0.25 s gate of an ordinary touch. Had lifting the finger started that shorter
    // wait, touches would be open by now.
    wait(0.5);
    EXPECT_EQ(bath->sprites().eyeballLeft->position(), Vec2(400, 575));
    EXPECT_EQ(bath->state().touchState, 0) << "still filling";
    // One frame before the filling ends and, below, one frame after it, so the opening is pinned
    // to 4.25 s.
    stepTo(0.5 + 3.75 - 1.0 / 60);
    EXPECT_EQ(bath->state().touchState, 0);
    stepTo(0.5 + 3.75 + 1.0 / 60);
    EXPECT_EQ(bath->state().touchState, 1);
}

TEST_F(BathTest, SheBlinksEveryFourSeconds) {
    BathView* bath = build();
    stepTo(4 - 1.0 / 60);
    EXPECT_EQ(bath->sprites().eyelids->numberOfRunningActions(), 0u);
    // At 0.35 s into a blink the lids show the closed picture, and by 0.75 s the open one again.
    // The second blink at 8 s shows that the four seconds run from start to start, not from the
    // end of the last blink.
    stepTo(4 + 0.35);
    EXPECT_EQ(bath->sprites().eyelids->picture(), "P1_char2_eye_ani_4.png");
    stepTo(4 + 0.75);
    EXPECT_EQ(bath->sprites().eyelids->picture(), "P1_char2_eye_ani_1.png");
    stepTo(8 + 0.35);
    EXPECT_EQ(bath->sprites().eyelids->picture(), "P1_char2_eye_ani_4.png");
}

// One expression: the method that starts it, the lips it should show, and the seconds from the
// call until she smiles again.
struct Face {
    const char* name;
    void (BathView::*expression)();
    const char* lips;
    double smileAfter;
};
void PrintTo(const Face& c, std::ostream* os) { *os << c.name; }

class BathFace : public BathTest, public ::testing::WithParamInterface<Face> {};

TEST_P(BathFace, EachExpressionShowsItsLipsAndSmilesAgainAfterItsTime) {
    const Face c = GetParam();
    BathView* bath = build();
    stepTo(0.5);
    (bath->*c.expression)();
    wait(0.2);
    EXPECT_EQ(bath->sprites().lips->picture(), c.lips);
    // Stops two frames short of the smile. For the sad face that is 0.2 + 1.267 s, about 1.47 of
    // its 1.5 s; the 0.2 s that follow carry the clock past the change.
    wait(c.smileAfter - 0.2 - 2.0 / 60);
    EXPECT_EQ(bath->sprites().lips->picture(), c.lips) << "not yet";
    wait(0.2);
    EXPECT_EQ(bath->sprites().lips->picture(), "P1_char1_lips_1.png");
}

INSTANTIATE_TEST_SUITE_P(Cases, BathFace,
                         ::testing::Values(Face{"Sad", &BathView::charSadAnim, "P1_char1_lips_5.png", 1.5},
                                           Face{"Irritated", &BathView::charIritateExpression, "P1_char1_lips_4.png",
                                                1.0},
                                           Face{"Blissful", &BathView::charSoulExpression, "P1_char1_lips_3.png", 3.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathTest, SheSmilesAgainTheTimeAfterTheLatestExpressionNotTheFirst) {
    BathView* bath = build();
    stepTo(0.5);
    bath->charSadAnim();  // alone it would smile at 2.0
    stepTo(1.5);
    bath->charIritateExpression();  // smiles at 2.5
    // Between the two smiles: the sad face's would have come at 2.0 and the irritated one's is due
    // at 2.5. Her lips show here that the second expression replaced the first one's timer.
    stepTo(2.2);
    EXPECT_EQ(bath->sprites().lips->picture(), "P1_char1_lips_4.png");
    stepTo(2.6);
    EXPECT_EQ(bath->sprites().lips->picture(), "P1_char1_lips_1.png");
}

TEST_F(BathTest, TheBlissfulFaceClosesHerEyesUntilTheBlinkAFullIntervalLater) {
    BathView* bath = build();
    stepTo(3);
    bath->charSoulExpression();
    // Checked without a step in between, so the lids must close within the call itself.
    EXPECT_EQ(bath->sprites().eyelids->picture(), "P1_char2_eye_ani_4.png");
    stepTo(4.5);  // the blink of 4 s was called off
    EXPECT_EQ(bath->sprites().eyelids->picture(), "P1_char2_eye_ani_4.png");
    // The next blink starts at 3 + 4 = 7 s, and its last picture, the open lids, is up 0.75 s
    // later.
    stepTo(7 + 0.75);
    EXPECT_EQ(bath->sprites().eyelids->picture(), "P1_char2_eye_ani_1.png");
}
