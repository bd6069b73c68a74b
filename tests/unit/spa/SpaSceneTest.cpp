// The spa's scene as it is built: every object where the child should see it,
// what waits off the screen or unseen, the princess's life, the sun and the
// back key.

#include <functional>

#include "SettingPanal.h"
#include "SpaTestFixture.h"
#include "actions/Action.h"

using namespace engine;
using namespace spa_places;

namespace {

using P = Princess_Phase3;

// The node a sprite hangs from: the scene itself, or the body or head layer inside it. The two
// layers sit at (0, 0) with scale 1, so positions in the table can be read in the same coordinates
// whichever parent a row names.
enum class Parent { Layer, Body, Head };

// What one sprite must look like right after the build. The position, anchor and scale belong
// together: the tub water, anchored at its bottom edge with a vertical scale of 0, is in place but
// has no height until the tub fills.
struct RowCase {
    const char* name;
    // A function and not a pointer, because the table is made before any scene exists; the sprite
    // is looked up in the scene that the test builds.
    std::function<Sprite*(P&)> get;
    const char* picture;
    Parent parent;
    Vec2 position;
    Vec2 scale;
    // The order is compared among children of the same parent. In the head layer, for example, the
    // face is at 0 while the lips and hair are at 2, which leaves room for the face mask at 1.
    int z;
    // The sprite's own flag, which does not tell whether the child can see it. The brushes are
    // visible at scale 0 and the hair shelf is visible beyond the right edge.
    bool visible;
    // The default is the centre. It comes last so that a row can leave it out; rows that grow or
    // sway from an edge give their own, such as the tap stream, which hangs from its top at (0.5,
    // 1).
    Vec2 anchor = {0.5f, 0.5f};
};

// At 1024 x 768 the fit and stretched scales are 1.
const RowCase kRows[] = {
    {"background",
     [](P& s) { return s.sprites().background; },
     "main_bg01.png",
     Parent::Layer,
     {512, 384},
     {1, 1},
     0,
     true},
    {"sun", [](P& s) { return s.sprites().sun; }, "sun.png", Parent::Layer, {601, 730}, {1, 1}, 0, true},
    {"cloud 1", [](P& s) { return s.sprites().clouds[0]; }, "cloud01.png", Parent::Layer, {-500, 730}, {1, 1}, 0, true},
    {"cloud 2", [](P& s) { return s.sprites().clouds[1]; }, "cloud01.png", Parent::Layer, {-500, 750}, {1, 1}, 0, true},
    {"cloud 3", [](P& s) { return s.sprites().clouds[2]; }, "cloud01.png", Parent::Layer, {-500, 700}, {1, 1}, 0, true},
    {"left chair",
     [](P& s) { return s.sprites().leftChair; },
     "L-chair.png",
     Parent::Layer,
     {267, 450},
     {1, 1},
     0,
     true},
    {"right chair",
     [](P& s) { return s.sprites().rightChair; },
     "R-chair.png",
     Parent::Layer,
     {825, 458},
     {1, 1},
     0,
     true},
    {"tub", [](P& s) { return s.sprites().tub; }, "bath.png", Parent::Layer, {532, 158}, {1, 1}, 0, true},
    {"left hand",
     [](P& s) { return s.sprites().leftHand; },
     "girl_L-hand01.png",
     Parent::Body,
     {616, 283},
     {1, 1},
     0,
     true},
    {"body", [](P& s) { return s.sprites().body; }, "girl_body.png", Parent::Body, {603, 265}, {1, 1}, 0, true},
    {"left eye white",
     [](P& s) { return s.sprites().leftEyeWhite; },
     "girl_eyeback_L_03.png",
     Parent::Head,
     {601, 423},
     {1, 1},
     0,
     true},
    {"right eye white",
     [](P& s) { return s.sprites().rightEyeWhite; },
     "girl_eyeback_R_03.png",
     Parent::Head,
     {645, 421},
     {1, 1},
     0,
     true},
    {"left eyeball",
     [](P& s) { return s.sprites().leftEyeball; },
     "girl_eyeball_L_03.png",
     Parent::Head,
     {600, 423},
     {1, 1},
     0,
     true},
    {"right eyeball",
     [](P& s) { return s.sprites().rightEyeball; },
     "girl_eyeball_R_03.png",
     Parent::Head,
     {645, 420},
     {1, 1},
     0,
     true},
    {"face",
     [](P& s) { return s.sprites().face; },
     "face_0f_girl_03.png",
     Parent::Head,
     {617, 288},
     {1, 1},
     0,
     true,
     {0.5f, 0}},
    {"lips", [](P& s) { return s.sprites().lips; }, "girl_lips_3_01.png", Parent::Head, {622, 382}, {1, 1}, 2, true},
    {"eyelids",
     [](P& s) { return s.sprites().eyelids; },
     "P1_char2_eye_ani_1.png",
     Parent::Head,
     {623, 423},
     {1, 1},
     0,
     true},
    {"hair",
     [](P& s) { return s.sprites().hair; },
     "hair_of_girl_03.png",
     Parent::Head,
     {618, 286},
     {1, 1},
     2,
     true,
     {0.5f, 0}},
    {"right hand",
     [](P& s) { return s.sprites().rightHand; },
     "girl_R-hand01.png",
     Parent::Body,
     {616, 283},
     {1, 1},
     1,
     true},
    {"tub fill",
     [](P& s) { return s.sprites().tubFill; },
     "water-fill.png",
     Parent::Layer,
     {532, 128},
     {0.6f, 0},
     0,
     true,
     {0.5f, 0}},
    {"tub water",
     [](P& s) { return s.sprites().tubWater; },
     "water.png",
     Parent::Layer,
     {532, 128},
     {0.6f, 0},
     0,
     true,
     {0.5f, 0}},
    {"tap stream",
     [](P& s) { return s.sprites().tapStream; },
     "water-tap-ani.png",
     Parent::Layer,
     {759, 199},
     {1, 0},
     0,
     true,
     {0.5f, 1}},
    {"tap", [](P& s) { return s.sprites().tapButton; }, "tap-on.png", Parent::Layer, {804, 196}, {1, 1}, 0, true},
    {"table decoration",
     [](P& s) { return s.sprites().tableDecoration; },
     "usedBottomDeco1.png",
     Parent::Layer,
     {486, 69},
     {1, 1},
     0,
     false},
    {"flower",
     [](P& s) { return s.sprites().gardenProps[0]; },
     "image_flower.png",
     Parent::Layer,
     {1025, 11},
     {1, 1},
     0,
     true,
     {1, 0}},
    {"left object 2",
     [](P& s) { return s.sprites().gardenProps[2]; },
     "L_obj02.png",
     Parent::Layer,
     {93, 153},
     {1, 1},
     1,
     true},
    {"top right object 2",
     [](P& s) { return s.sprites().gardenProps[8]; },
     "top_r_obj02.png",
     Parent::Layer,
     {-1, 375},
     {1, 1},
     0,
     true,
     {0, 0.1f}},
    {"grass",
     [](P& s) { return s.sprites().gardenProps[11]; },
     "image_grass.png",
     Parent::Layer,
     {814, -9},
     {1, 1},
     0,
     true,
     {0.5f, 0}},
    {"hair shelf",
     [](P& s) { return s.sprites().hairShelf; },
     "hairMaskPhase3_self.png",
     Parent::Layer,
     {1175, 125},
     {1, 1},
     0,
     true},
    {"hair button 1",
     [](P& s) { return s.sprites().hairButtons[0]; },
     "hairMaskPhase3_button01.png",
     Parent::Layer,
     {1088, 146},
     {1, 1},
     0,
     true},
    {"hair button 3",
     [](P& s) { return s.sprites().hairButtons[2]; },
     "hairMaskPhase3_button03.png",
     Parent::Layer,
     {1284, 151},
     {1, 1},
     0,
     true},
    {"hair brush",
     [](P& s) { return s.sprites().hairBrush; },
     "hair-mask-brush.png",
     Parent::Layer,
     {275, 428},
     {0, 0},
     101,
     true},
    {"head target",
     [](P& s) { return s.sprites().headTarget; },
     "Icon.png",
     Parent::Layer,
     {575, 501},
     {1, 1},
     0,
     false},
    {"clock", [](P& s) { return s.sprites().clockFace; }, "clock.png", Parent::Layer, {824, 518}, {1, 1}, 0, false},
    {"hour hand",
     [](P& s) { return s.sprites().hourHand; },
     "clockMinuteHand.png",
     Parent::Layer,
     {823, 520},
     {1, 0.7f},
     0,
     false,
     {0.5f, 0.15f}},
    {"minute hand",
     [](P& s) { return s.sprites().minuteHand; },
     "clockMinuteHand.png",
     Parent::Layer,
     {824, 518},
     {1, 1},
     0,
     false,
     {0.5f, 0.15f}},
    {"face button 1",
     [](P& s) { return s.sprites().faceButtons[0]; },
     "faceMaskPhase3_button01.png",
     Parent::Layer,
     {222, 169},
     {1, 1},
     0,
     false},
    {"face button 3",
     [](P& s) { return s.sprites().faceButtons[2]; },
     "faceMaskPhase3_button03.png",
     Parent::Layer,
     {385, 136},
     {1, 1},
     0,
     false},
    {"face brush",
     [](P& s) { return s.sprites().faceBrush; },
     "face-mask-brush.png",
     Parent::Layer,
     {500, 481},
     {0, 0},
     101,
     true},
    {"face target",
     [](P& s) { return s.sprites().faceTarget; },
     "faceMaskPhase3_mask01.png",
     Parent::Layer,
     {623, 408},
     {1, 1},
     0,
     false},
    {"decoration shelf",
     [](P& s) { return s.sprites().decorationShelf; },
     "decorationPhase3_self.png",
     Parent::Layer,
     {1190, 202},
     {1, 1},
     0,
     true},
    {"decoration button 0",
     [](P& s) { return s.sprites().decorationButtons[0]; },
     "decorationPhase3_Line1button01.png",
     Parent::Layer,
     {1112, 276},
     {1, 1},
     0,
     true},
    {"decoration button 5",
     [](P& s) { return s.sprites().decorationButtons[5]; },
     "decorationPhase3_Line2button03.png",
     Parent::Layer,
     {1263, 204},
     {1, 1},
     0,
     true},
    {"decoration button 7",
     [](P& s) { return s.sprites().decorationButtons[7]; },
     "decorationPhase3_Line3button02.png",
     Parent::Layer,
     {1165, 138},
     {1, 1},
     0,
     true},
    {"top light",
     [](P& s) { return s.sprites().topLight; },
     "usedTopDecoLight2.png",
     Parent::Layer,
     {508, 690},
     {1, 1},
     0,
     false},
    {"food plate",
     [](P& s) { return s.sprites().foodPlate; },
     "phase3_foodNw_M-side_01.png",
     Parent::Layer,
     {348, 170},
     {1, 1},
     0,
     false},
    {"food piece",
     [](P& s) { return s.sprites().foodPiece; },
     "phase3_foodNw_M-side_03_02.png",
     Parent::Layer,
     {348, 170},
     {0, 0},
     1,
     true},
    {"shower", [](P& s) { return s.sprites().shower; }, "sower.png", Parent::Layer, {212, 418}, {1, 1}, 0, true},
    {"towel", [](P& s) { return s.sprites().towel; }, "towel.png", Parent::Layer, {208, 417}, {1, 1}, 0, true},
    {"tool probe",
     [](P& s) { return s.sprites().toolProbe; },
     "Icon.png",
     Parent::Layer,
     {212, 418},
     {0.5f, 0.5f},
     0,
     false},
    {"hint hand",
     [](P& s) { return s.sprites().hintHand; },
     "Hand_Indication.png",
     Parent::Layer,
     {0, 0},
     {1, 1},
     1000,
     false},
};

}  // namespace

// --- The rows ---------------------------------------------------------------------

TEST_F(SpaTest, EveryObjectIsBuiltWithItsPicturePlaceScaleAndDrawingOrder) {
    Princess_Phase3* spa = build();
    for (const RowCase& row : kRows) {
        // All rows share one scene and one loop, so without the row's name a failure would not
        // tell which sprite is wrong.
        SCOPED_TRACE(row.name);
        Sprite* sprite = row.get(*spa);
        // A missing sprite ends the test here, because the lines below would use the null pointer.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->picture(), row.picture);
        // The scene is cast to its base so that it can be compared as a node with the parent a
        // sprite reports.
        const Node* parent = row.parent == Parent::Layer  ? static_cast<Node*>(spa)
                             : row.parent == Parent::Body ? spa->sprites().bodyLayer
                                                          : spa->sprites().headLayer;
        EXPECT_EQ(sprite->parent(), parent);
        // Cloud 1 drifts from the first frame on: 1600 units in 12 s.
        const float within = sprite == spa->sprites().clouds[0] ? 2.5f : 0.01f;
        // One frame of cloud 1 covers 1600 / 12 / 60, about 2.2 units, which is why it gets 2.5
        // while the others must be within 0.01.
        EXPECT_TRUE(near(sprite->position(), row.position, within))
            << sprite->position().x << ", " << sprite->position().y;
        // The pulsing rows have taken their first frame's step.
        EXPECT_NEAR(sprite->scaleX(), row.scale.x, 0.001);
        // The tolerance has to cover one frame of pulsing. An exact comparison would fail on the
        // rows whose motion begins at once.
        EXPECT_NEAR(sprite->scaleY(), row.scale.y, 0.001);
        EXPECT_EQ(sprite->zOrder(), row.z);
        EXPECT_EQ(sprite->isVisible(), row.visible);
        EXPECT_TRUE(near(sprite->anchorPoint(), row.anchor));
    }
}

// The layers' neutral position and scale matter to the whole table of rows: moved or scaled, they
// would shift the princess although each of her sprites still reported the same numbers.
TEST_F(SpaTest, TheCharacterLayersTheSettingsPanelAndTheMirroredToolsAreInPlace) {
    Princess_Phase3* spa = build();
    for (Node* layer : {spa->sprites().bodyLayer, spa->sprites().headLayer}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->parent(), spa);
        EXPECT_TRUE(near(layer->position(), {0, 0}));
        // The anchor is the middle of the bottom edge, so a scaling of the layer grows upwards
        // from its base and not outwards from its centre.
        EXPECT_TRUE(near(layer->anchorPoint(), {0.5f, 0}));
        EXPECT_FLOAT_EQ(layer->scaleX(), 1);
    }
    ASSERT_NE(spa->sprites().settingsPanel, nullptr);
    // The order is compared with the panel's own constant, so changing that constant does not
    // break this test, while building the panel at another order does.
    EXPECT_EQ(spa->sprites().settingsPanel->zOrder(), SettingPanal::kZOrder);
    EXPECT_TRUE(spa->sprites().shower->isFlipX());
    EXPECT_TRUE(spa->sprites().towel->isFlipX());
    // The tap serves as the counterexample: the mirroring belongs to the shower and the towel and
    // is not applied to sprites in general.
    EXPECT_FALSE(spa->sprites().tapButton->isFlipX());
}

// Off the edge has two parts here: the recorded home must lie exactly 300 to the left of where the
// sprite waits, and no part of the picture may reach into the screen, which is 1024 wide.
TEST_F(SpaTest, TheButtonsOfLaterStepsWaitEntirelyOffTheRightEdge) {
    Princess_Phase3* spa = build();
    for (size_t k = 0; k < 3; ++k) {
        // The home is what a later step brings the button back to. Hair button 1 waits at 1088 and
        // its home is 788, the place where the mask tests touch it.
        EXPECT_TRUE(near(spa->state().hairButtonHomes[k] + Vec2{300, 0}, spa->sprites().hairButtons[k]->position()));
        // The position alone would not prove this, since the sprite is anchored at its centre. At
        // x = 1088 the picture may reach at most 64 to the left before its edge shows on the
        // screen.
        EXPECT_GE(spa->sprites().hairButtons[k]->boundingBox().minX(), 1024) << "hair button " << k + 1;
    }
    // The nine decoration buttons follow the same rule as the hair buttons: button 0 waits at
    // 1112, so its home is 812.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(near(spa->state().decorationButtonHomes[i] + Vec2{300, 0},
                         spa->sprites().decorationButtons[i]->position()));
        EXPECT_GE(spa->sprites().decorationButtons[i]->boundingBox().minX(), 1024) << "decoration button " << i;
    }
    // The shelves are shifted by the same 300: 1175 gives the home 875, and 1190 gives 890.
    EXPECT_TRUE(near(spa->state().hairShelfHome, {875, 125}));
    EXPECT_TRUE(near(spa->state().decorationShelfHome, {890, 202}));
}

// An effect exists from the build on but must not emit until a step starts it, so its place
// matters less than its being inactive.
TEST_F(SpaTest, TheEffectsAreBuiltStoppedAtTheirPlaces) {
    Princess_Phase3* spa = build();
    struct EffectCase {
        ParticleSystem* system;
        const char* file;
        Vec2 position;
        float rotation;
    };
    // The first two are built at (0, 0) and need a place before they are started; the mask tests
    // check that the sparkle gets one next to the target when a brush reaches it.
    const EffectCase effects[] = {
        {spa->sprites().sparkleEffect, "ToolComplate.plist", {0, 0}, 0},
        {spa->sprites().decorationEffect, "curedParticles.plist", {0, 0}, 90},
        {spa->sprites().showerEffect, "shower2 (12).plist", {500, 400}, 0},
    };
    for (const EffectCase& e : effects) {
        SCOPED_TRACE(e.file);
        ASSERT_NE(e.system, nullptr);
        EXPECT_EQ(e.system->file(), e.file);
        EXPECT_FALSE(e.system->isActive());
        EXPECT_EQ(e.system->zOrder(), Princess_Phase3::kEffectZ);
        EXPECT_TRUE(near(e.system->position(), e.position));
        EXPECT_FLOAT_EQ(e.system->rotation(), e.rotation);
    }
}

// The bubbles are made once and moved between two lists of points: the hair points at the build,
// and the face points when a face mask goes on. Both lists need an entry for all twenty.
TEST_F(SpaTest, TwentyHiddenBubblesWaitOnTheHairPointsWithTwoOnEachFacePoint) {
    Princess_Phase3* spa = build();
    for (size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Sprite* bubble = spa->sprites().bubbleSprites[i];
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->parent(), spa->sprites().headLayer);
        EXPECT_EQ(bubble->picture(), "Bath_bubble_part.png");
        EXPECT_EQ(bubble->zOrder(), 10);
        // A bubble is hidden by its scale, so washing can make it grow without touching its
        // visibility.
        EXPECT_FLOAT_EQ(bubble->scaleY(), 0);
        // The points are stored without the offset (48, -19) that placing a bubble adds. The first
        // point, (571, 500), puts its bubble at (619, 481).
        EXPECT_TRUE(near(bubble->position(), spa->state().hairBubblePoints[i] + Vec2{48, -19}));
        // The face has ten different points for twenty bubbles, so the list repeats after ten:
        // bubble 13 shares its point with bubble 3.
        EXPECT_TRUE(near(spa->state().faceBubblePoints[i], spa->state().faceBubblePoints[i % 10]));
    }
    // Checking the first and last hair point and the tenth face point against plain numbers
    // catches a list that has shifted or lost an entry, which the comparisons in the loop cannot
    // see, because they read the expected values from the same lists.
    EXPECT_TRUE(near(spa->state().hairBubblePoints[0], {571, 500}));
    EXPECT_TRUE(near(spa->state().hairBubblePoints[19], {557, 335}));
    EXPECT_TRUE(near(spa->state().faceBubblePoints[9], {574, 442}));
}

TEST_F(SpaTest, AFreshVisitStartsAtTheTubWithNothingChosen) {
    // These values live outside the scene, so they have to be set before the build for the scene
    // to find them as an earlier visit would leave them.
    topLightNo = 2;  // left by an earlier visit: kept, but not shown
    tableLightNo = 3;
    Princess_Phase3* spa = build();
    EXPECT_EQ(spa->state().stepNo, SpaStep::Tub);
    EXPECT_FALSE(spa->state().tapOpen);
    EXPECT_FALSE(spa->state().tapDone);
    EXPECT_FALSE(spa->state().breathingStarted);
    // The mask and washing steps rely on these starting values, so a default that changes should
    // be noticed here before it upsets the longer tests.
    EXPECT_EQ(spa->state().toolZOrder, 10);
    EXPECT_TRUE(spa->state().towelSoundReady);
    EXPECT_EQ(spa->state().foodChoice, 0);
    EXPECT_EQ(spa->state().fillVoiceId, 0u);
    // The share of the distance to the finger by which an eyeball moves: a finger 500 units away
    // shifts it by one unit.
    EXPECT_FLOAT_EQ(spa->state().eyeFollowFactor, 0.002f);
    EXPECT_EQ(spa->state().hairMaskBar, nullptr);
    // The chosen numbers alone must not bring the decorations up: they stay hidden although both
    // hold a choice.
    EXPECT_FALSE(spa->sprites().topLight->isVisible());
    EXPECT_FALSE(spa->sprites().tableDecoration->isVisible());
    // The build must neither reset nor use up the choices, which have to outlive this scene.
    EXPECT_EQ(topLightNo, 2);
    EXPECT_EQ(tableLightNo, 3);
    // The whole list is compared, so the greeting must be the one effect played during the build
    // and nothing else may sound with it.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"i shall relax here for sometimes.mp3"});
}

// --- Backdrop and idle motions ----------------------------------------------------------

TEST_F(SpaTest, TheBackgroundCyclesFromATenthOfASecondAfterTheBuild) {
    Princess_Phase3* spa = build();
    // The wait of 0.1 s, then 0.15 s for each picture, with 0.05 s added to land inside a picture
    // and not on a change. At 0.3 s the second picture, shown from 0.25 s, is up; at 0.75 s it is
    // the fifth, shown from 0.70 s.
    stepTo(0.1 + 0.15 + 0.05);
    EXPECT_EQ(spa->sprites().background->picture(), "main_bg02.png");
    stepTo(0.1 + 0.15 * 4 + 0.05);
    EXPECT_EQ(spa->sprites().background->picture(), "main_bg05.png");
}

// The clouds share one start and one path, so only the difference in timing keeps them from moving
// as one.
TEST_F(SpaTest, TheCloudsDriftOutOfStep) {
    Princess_Phase3* spa = build();
    stepTo(6);
    // Six seconds are half of the twelve that cloud 1 needs for its 1600 units, which puts it at
    // 300. Cloud 2 has covered a quarter and is at -100, three seconds behind at the same speed,
    // and cloud 3 has yet to leave its start.
    EXPECT_NEAR(spa->sprites().clouds[0]->positionX(), -500 + 1600 * 0.5, 2);
    EXPECT_NEAR(spa->sprites().clouds[1]->positionX(), -500 + 1600 * 0.25, 2);
    EXPECT_NEAR(spa->sprites().clouds[2]->positionX(), -500, 2);
}

TEST_F(SpaTest, ThePropsIdleAsTheyWereBuilt) {
    Princess_Phase3* spa = build();
    // The angles and sizes below belong to these exact moments. Changing the length or delay of a
    // prop's motion in the scene changes what is seen here, even if its range stays the same.
    stepTo(3.5);
    EXPECT_NEAR(spa->sprites().gardenProps[0]->rotation(), 2, 0.05);    // the flower sways to 2°
    EXPECT_NEAR(spa->sprites().gardenProps[1]->scaleX(), 1.05, 0.005);  // the middle object breathes
    EXPECT_NEAR(spa->sprites().gardenProps[3]->rotation(), -5, 0.05);   // left object 1 grows and tilts
    EXPECT_NEAR(spa->sprites().gardenProps[3]->scaleX(), 1.2, 0.005);
    stepTo(4.5);
    // Two props are read at the same instant, because a single one could not show that they lean
    // in opposite directions.
    EXPECT_NEAR(spa->sprites().gardenProps[2]->rotation(), -5, 0.05);  // rocking, in opposite phases
    EXPECT_NEAR(spa->sprites().gardenProps[4]->rotation(), 5, 0.05);
    stepTo(1);
    EXPECT_NEAR(spa->sprites().tableDecoration->scaleX(), 1, 0.011);
}

// --- The princess ------------------------------------------------------------------------

TEST_F(SpaTest, HerEyesFollowAMovingFingerAndGlideBackWhenItLifts) {
    Princess_Phase3* spa = build();
    // Copies of the rest positions, taken before any touch. The shift is worked out from them, and
    // the eyes must come back to them.
    const Vec2 restL = spa->state().eyeRestLeft, restR = spa->state().eyeRestRight;
    EXPECT_TRUE(near(restL, {600, 423}));
    EXPECT_TRUE(near(restR, {645, 420}));

    stepTo(0.5);
    // A press and release without a move in between. Following starts with a move, so a plain tap
    // must not make the eyes jump.
    touchDown(kNothing);
    touchUp(kNothing);
    step();
    EXPECT_TRUE(near(spa->sprites().leftEyeball->position(), restL))
        << "a touch without a move leaves the eyes at rest";

    const Vec2 finger{100, 700};
    touchDown(kNothing);
    touchMove(finger);
    // From (600, 423) the finger at (100, 700) is (-500, 277) away, and 0.002 of that puts the
    // eyeball at about (599, 423.55). The shift is barely one unit, so the tolerance is tightened
    // to 0.001 to tell it from no movement at all.
    EXPECT_TRUE(near(spa->sprites().leftEyeball->position(), restL + (finger - restL) * 0.002f, 0.001f));
    // Each eye measures from its own rest point, so the right one moves a little further to the
    // left, by 1.09 to about (643.91, 420.56).
    EXPECT_TRUE(near(spa->sprites().rightEyeball->position(), restR + (finger - restR) * 0.002f, 0.001f));
    touchUp(finger);
    // The eyes glide back after the finger lifts and are not set back at once; 0.25 s has to be
    // enough for the whole way.
    stepSeconds(0.25);
    EXPECT_TRUE(near(spa->sprites().leftEyeball->position(), restL));
    EXPECT_TRUE(near(spa->sprites().rightEyeball->position(), restR));
}

TEST_F(SpaTest, SheBlinksEveryThreeToFiveSeconds) {
    Princess_Phase3* spa = build();
    // The interval may differ from build to build within its range, so the test reads the one in
    // force and times its checks by it instead of assuming a fixed moment.
    const float every = spa->rig().blinkInterval();
    EXPECT_GE(every, 3);
    EXPECT_LE(every, 5);
    stepTo(every + 0.25);
    // A quarter of a second into the blink the test asks only that the eyelids have left their
    // first picture, so the pace of the frames between can change without breaking it.
    EXPECT_NE(spa->sprites().eyelids->picture(), "P1_char2_eye_ani_1.png");
    stepTo(every + 0.75);
    // By 0.75 s the blink must have ended on the first picture again, or the eyes would stay
    // partly closed until the next one.
    EXPECT_EQ(spa->sprites().eyelids->picture(), "P1_char2_eye_ani_1.png");
}

// --- The sun -------------------------------------------------------------------------------

TEST_F(SpaTest, ATouchOnTheSunPulsesItTwice) {
    Princess_Phase3* spa = build();
    stepTo(0.5);
    tap(kSun);
    stepSeconds(0.2);
    // The samples fall about 0.2, 0.4, 0.7 and 1.1 s after the tap: large, small, large again, at
    // rest. The two peaks lie half a second apart, which is the length of one pulse.
    EXPECT_NEAR(spa->sprites().sun->scaleX(), 1.2, 0.01);
    stepSeconds(0.2);
    EXPECT_NEAR(spa->sprites().sun->scaleX(), 0.9, 0.01);
    stepSeconds(0.3);
    EXPECT_NEAR(spa->sprites().sun->scaleX(), 1.2, 0.01) << "the second pulse";
    stepSeconds(0.4);
    // The sun must end at exactly 1, since anything left over would show as a changed size after
    // the touch.
    EXPECT_FLOAT_EQ(spa->sprites().sun->scaleX(), 1);
}

// With a sun large enough to cover the tap, a touch there is the sun's alone.
TEST_F(SpaTest, ATouchThatBeginsOnTheSunNeverReachesTheTap) {
    // The larger picture has to be written before the build, because the sun takes its size from
    // the picture when it is made. Centred at (601, 730), 1400 units reach from x = -99 to 1301
    // and from y = 30 upwards, which takes in the tap.
    writePicture("sun.png", 1400, 1400);
    Princess_Phase3* spa = build();
    // If the sun did not cover the tap, the test would no longer be about a touch that both could
    // claim, so it stops here.
    ASSERT_TRUE(spa->sprites().sun->boundingBox().containsPoint(kTap));
    stepTo(0.5);
    tap(kTap);
    stepSeconds(0.2);
    EXPECT_FALSE(spa->state().tapOpen);
    EXPECT_EQ(count("water on.mp3"), 0u);
    // The pulse shows that the touch did arrive and was taken by the sun; without it the closed
    // tap could just as well mean that the touch was lost.
    EXPECT_NEAR(spa->sprites().sun->scaleX(), 1.2, 0.01);
}
