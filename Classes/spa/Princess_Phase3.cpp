// The spa's scene, the princess's life (eyes, blink, breathing), the sun and
// the back key.

#include "Princess_Phase3.h"

#include <cstdio>
#include <iterator>

#include "GardenPrincess.h"
#include "RigValues.h"
#include "SceneRows.h"
#include "SettingPanal.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "nodes/Layer.h"

using namespace engine;

namespace {

// Rows with this scale go through addSpriteRow, not addHidden: they start with no size instead of
// being switched invisible, so setVisible(true) alone would not show them.
constexpr Scale kNothing{Scale::Kind::None, 0, 0};

constexpr const char* kWelcome = "i shall relax here for sometimes.mp3";

// --- The scene, in the order it is built ----------------------------------------

// The tub water and the tap: the water bodies and the stream start flat.
constexpr SpriteRow kTubFill{"water-fill.png", {532, 128}, stretched(0.6f, 0), kBottomCentre};
// The y factor 0 makes the water flat, and the bottom anchor fixes its lower edge at y 128, so
// raising the y scale lifts only the surface.
constexpr SpriteRow kTubWater{"water.png", {532, 128}, stretched(0.6f, 0), kBottomCentre};
// Anchored at its top edge, so a growing y scale lengthens the stream downwards from y 199.
constexpr SpriteRow kTapStream{"water-tap-ani.png", {759, 199}, stretched(1, 0), {0.5f, 1}};
constexpr SpriteRow kTapButton{"tap-on.png", {804, 196}};
constexpr SpriteRow kTableDecoration{"usedBottomDeco1.png", {486, 69}, stretched(), kCentre, 0, pulse(0.99f, 1)};

// The hair-mask shelf and its buttons wait off the right edge until step 2.
constexpr Vec2 kHairShelfHome{875, 125};
constexpr const char* kHairShelfPicture = "hairMaskPhase3_self.png";
constexpr Vec2 kHairButtonHomes[] = {{788, 146}, {887, 151}, {984, 151}};
constexpr const char* kHairButtonPictures[] = {"hairMaskPhase3_button01.png", "hairMaskPhase3_button02.png",
                                               "hairMaskPhase3_button03.png"};
// z 101 draws the brush over the rows left at z 0 but under the hint hand at 1000.
constexpr SpriteRow kHairBrush{"hair-mask-brush.png", {275, 428}, kNothing, kCentre, 101};
constexpr SpriteRow kHeadTarget{"Icon.png", {575, 501}};
constexpr SpriteRow kClockFace{"clock.png", {824, 518}, fit()};
// The same picture as the minute hand, shortened to 0.7 in y. The anchor at 0.15 of the height
// makes each hand turn about a point near its lower end instead of its middle.
constexpr SpriteRow kHourHand{"clockMinuteHand.png", {823, 520}, stretched(1, 0.7f), {0.5f, 0.15f}};
constexpr SpriteRow kMinuteHand{"clockMinuteHand.png", {824, 518}, stretched(), {0.5f, 0.15f}};
constexpr SpriteRow kFaceButtons[] = {
    {"faceMaskPhase3_button01.png", {222, 169}},
    {"faceMaskPhase3_button02.png", {300, 146}},
    {"faceMaskPhase3_button03.png", {385, 136}},
};
constexpr SpriteRow kFaceBrush{"face-mask-brush.png", {500, 481}, kNothing, kCentre, 101};
constexpr SpriteRow kFaceTarget{"faceMaskPhase3_mask01.png", {623, 408}};

// The decoration shelf and its nine buttons wait off the right edge until step 4.
constexpr Vec2 kDecorationShelfHome{890, 202};
constexpr const char* kDecorationShelfPicture = "decorationPhase3_self.png";
constexpr Vec2 kDecorationButtonHomes[] = {
    {812, 276}, {911, 291}, {985, 296},  // line 1: hanging lights
    {789, 204}, {863, 200}, {963, 204},  // line 2: table decorations
    {789, 145}, {865, 138}, {967, 134},  // line 3: foods
};
constexpr const char* kDecorationButtonFormat = "decorationPhase3_Line%dbutton0%d.png";
constexpr SpriteRow kTopLight{"usedTopDecoLight2.png", {508, 690}, unscaled()};
constexpr SpriteRow kFoodPlate{"phase3_foodNw_M-side_01.png", {348, 170}, stretched(), kCentre, 0, pulse(0.98f, 1)};
// Shares the plate's position; z 1 keeps it in front of the plate, which is at z 0.
constexpr SpriteRow kFoodPiece{"phase3_foodNw_M-side_03_02.png", {348, 170}, kNothing, kCentre, 1};

// The shower and the towel rest at the left, mirrored.
constexpr SpriteRow kShower{"sower.png", {212, 418}};
constexpr SpriteRow kTowel{"towel.png", {208, 417}};
constexpr const char* kSparkleFile = "ToolComplate.plist";
constexpr const char* kDecorationEffectFile = "curedParticles.plist";
constexpr float kDecorationEffectRotation = 90;
constexpr const char* kShowerEffectFile = "shower2 (12).plist";
constexpr Vec2 kShowerEffectPlace{500, 400};  // window points
constexpr SpriteRow kToolProbe{"Icon.png", {212, 418}, stretched(0.5f, 0.5f)};

constexpr const char* kBubblePicture = "Bath_bubble_part.png";
constexpr int kBubbleZ = 10;
// Two bubbles on each point.
constexpr Vec2 kFaceBubbleBase[] = {
    {572, 489}, {587, 488}, {545, 439}, {554, 424}, {556, 407},
    {570, 400}, {592, 424}, {607, 426}, {599, 409}, {574, 442},
};
constexpr Vec2 kHairBubblePoints[] = {
    {571, 500}, {599, 497}, {618, 496}, {623, 477}, {632, 456}, {633, 428}, {622, 409},
    {610, 393}, {550, 511}, {546, 488}, {539, 470}, {522, 476}, {525, 451}, {516, 435},
    {529, 421}, {529, 389}, {545, 397}, {541, 368}, {539, 345}, {557, 335},
};
// buildBubbles reads this table with the indices of a 20-entry state array, so a shorter table
// would be read past its end.
static_assert(std::size(kHairBubblePoints) == 20);
// A bubble on base point (X, Y) sits at (W/1024 X + 48, H/768 Y - 19), the offset in window points.
constexpr Vec2 kBubbleOffset{48, -19};

constexpr SpriteRow kHintHand{"Hand_Indication.png", {0, 0}, stretched(), kCentre, Princess_Phase3::kHintHandZ};

// The row's idle motion is started before the sprite is hidden, so a pulsing row does not need its
// motion started again when it is shown.
Sprite* addHidden(Node* parent, const SpriteRow& row) {
    Sprite* sprite = addSpriteRow(parent, row);
    sprite->setVisible(false);
    return sprite;
}

Sprite* addMirrored(Node* parent, const SpriteRow& row) {
    Sprite* sprite = addSpriteRow(parent, row);
    sprite->setFlipX(true);
    return sprite;
}

// Built stopped: a feature restarts it where it is needed.
ParticleSystem* addStoppedParticles(Node* parent, const char* file) {
    // The parent takes ownership through addChild; the plain pointer returned is valid only as
    // long as the parent keeps the child.
    auto particles = ParticleSystem::create(file);
    particles->setScale(layout::stretchedX(), layout::stretchedY());
    ParticleSystem* added = parent->addChild(std::move(particles), Princess_Phase3::kEffectZ);
    added->stopSystem();
    return added;
}

}  // namespace

std::unique_ptr<Scene> Princess_Phase3::scene() { return makeScreenScene<Princess_Phase3>(); }

// The order of the build calls matters: buildBubbles puts its sprites into headLayer, which
// buildCharacter creates, and the hint can be attached only once hintHand exists. Returning false
// makes makeScreenScene deliver a scene without this layer.
bool Princess_Phase3::init() {
    if (!ScreenLayer::init()) return false;
    audio().playEffect(kWelcome);

    scheduleUpdate();
    // Base 6 gives an interval of 6, 7 or 8 s.
    startIdleSound(6);
    setTouchEnabled(true);

    buildBackdrop();
    // If the panel cannot be created, settingsPanel stays null and the build goes on, so code
    // using it must allow for null.
    if (auto panel = SettingPanal::create()) settingsPanel = addChild(std::move(panel), SettingPanal::kZOrder);
    buildCharacter();
    buildTubAndGarden();
    buildMaskAndDecorationTools();
    buildWashTools();
    buildBubbles();
    // What the steps swap in by name, ready with the screen.
    nameTubPictures();
    nameMaskPictures();
    nameDecorationPictures();
    nameFoodPictures();
    hintHand = addHidden(this, kHintHand);
    hint_.attach(hintHand);
    touchGate_.attachLayer(this);

    // This is ActivityScreen's scheduleOnce, so the key is remembered. The back key wakes after
    // 1.0 s and the hint is due at 2.5 s; leaving in between cancels the hint.
    scheduleOnce(&Princess_Phase3::handIndicationView, kFirstHintDelay);
    finishBuild();
    return true;
}

void Princess_Phase3::buildBackdrop() {
    // The build calls below receive only the layer and an operation, no values, so the table has
    // to be configured first.
    backdrop_.configure(kPrincessPhase3Backdrop);
    // The operation is made directly and not with own(), so keyBackClicked does not cancel its
    // timer.
    background = backdrop_.buildBackground(this, {this, &Princess_Phase3::bg_anim});
    sun = backdrop_.buildSun(this);
    clouds = backdrop_.buildClouds(this);
}

void Princess_Phase3::buildCharacter() {
    const GardenPrincess::Garden garden = GardenPrincess::buildGarden(this);
    leftChair = garden.leftChair;
    rightChair = garden.rightChair;
    tub = garden.bath;
    const GardenPrincess girl = GardenPrincess::build(this);
    bodyLayer = girl.bodyLayer;
    headLayer = girl.headLayer;
    leftHand = girl.leftHand;
    body = girl.body;
    leftEyeWhite = girl.eyeWhiteLeft;
    rightEyeWhite = girl.eyeWhiteRight;
    leftEyeball = girl.eyeballLeft;
    rightEyeball = girl.eyeballRight;
    face = girl.face;
    lips = girl.lips;
    eyelids = girl.eyelids;
    hair = girl.hair;
    rightHand = girl.hand;

    // The table is constexpr, so a local copy takes the state's eyeFollowFactor. That value wins
    // over the table's: both are 0.002 now, and editing only the table would change nothing here.
    CharacterValues values = kPrincessPhase3Rig;
    if (values.eyes) values.eyes->followFactor = eyeFollowFactor;
    rig_.configure(values);
    // The rig takes the rest positions from the eyeball sprites, so they must already stand in
    // their places, and restLeft and restRight are read only after this call.
    rig_.attachEyes(leftEyeball, rightEyeball);
    eyeRestLeft = rig_.restLeft();
    eyeRestRight = rig_.restRight();

    rig_.attachEyelids(eyelids);
    rig_.attachLayers(bodyLayer, headLayer);
    // Every (r mod 3 + 3) s, r drawn once.
    rig_.startBlinking({this, &Princess_Phase3::eye_animation_girl});
}

void Princess_Phase3::buildTubAndGarden() {
    tubFill = addSpriteRow(this, kTubFill);
    tubWater = addSpriteRow(this, kTubWater);
    tapStream = addSpriteRow(this, kTapStream);
    tapButton = addSpriteRow(this, kTapButton);
    // Hidden, unlike the water and the stream above, which are built visible but with zero height.
    tableDecoration = addHidden(this, kTableDecoration);
    gardenProps = GardenPrincess::buildProps(this);
}

void Princess_Phase3::buildMaskAndDecorationTools() {
    // Moves a home 300 design units to the right: the leftmost button home, x 788, becomes 1088,
    // past the design's right edge at 1024. The homes themselves go into the state unshifted.
    const auto offScreen = [](Vec2 home) { return Vec2{home.x + kOffScreen, home.y}; };

    hairShelfHome = kHairShelfHome;
    for (size_t k = 0; k < hairButtonHomes.size(); ++k) hairButtonHomes[k] = kHairButtonHomes[k];
    hairShelf = addSpriteRow(this, {kHairShelfPicture, offScreen(hairShelfHome)});
    for (size_t k = 0; k < hairButtons.size(); ++k)
        hairButtons[k] = addSpriteRow(this, {kHairButtonPictures[k], offScreen(hairButtonHomes[k])});
    hairBrush = addSpriteRow(this, kHairBrush);
    headTarget = addHidden(this, kHeadTarget);
    clockFace = addHidden(this, kClockFace);
    hourHand = addHidden(this, kHourHand);
    minuteHand = addHidden(this, kMinuteHand);
    // The face buttons are built at their final places and only hidden; they have no off-screen
    // start like the hair buttons.
    for (size_t k = 0; k < faceButtons.size(); ++k) faceButtons[k] = addHidden(this, kFaceButtons[k]);
    faceBrush = addSpriteRow(this, kFaceBrush);
    faceTarget = addHidden(this, kFaceTarget);

    decorationShelfHome = kDecorationShelfHome;
    for (size_t i = 0; i < decorationButtonHomes.size(); ++i) decorationButtonHomes[i] = kDecorationButtonHomes[i];
    decorationShelf = addSpriteRow(this, {kDecorationShelfPicture, offScreen(decorationShelfHome)});
    for (size_t i = 0; i < decorationButtons.size(); ++i) {
        char picture[48];
        std::snprintf(picture, sizeof picture, kDecorationButtonFormat, int(i / 3 + 1), int(i % 3 + 1));
        decorationButtons[i] = addSpriteRow(this, {picture, offScreen(decorationButtonHomes[i])});
    }
    topLight = addHidden(this, kTopLight);
    foodPlate = addHidden(this, kFoodPlate);
    foodPiece = addSpriteRow(this, kFoodPiece);
}

void Princess_Phase3::buildWashTools() {
    shower = addMirrored(this, kShower);
    towel = addMirrored(this, kTowel);
    sparkleEffect = addStoppedParticles(this, kSparkleFile);
    decorationEffect = addStoppedParticles(this, kDecorationEffectFile);
    decorationEffect->setRotation(kDecorationEffectRotation);
    showerEffect = addStoppedParticles(this, kShowerEffectFile);
    // Replaces the window stretch that addStoppedParticles has just set, so this effect keeps its
    // own size on every window.
    showerEffect->setScale(1);
    // Already in window points, so it must not go through layout::pos.
    showerEffect->setPosition(kShowerEffectPlace);
    toolProbe = addHidden(this, kToolProbe);
}

void Princess_Phase3::buildBubbles() {
    // The 20 entries wrap around the 10 base points: i = 13 takes entry 3, (554, 424). These
    // points are only stored here; the sprites start on the hair points.
    for (size_t i = 0; i < faceBubblePoints.size(); ++i)
        faceBubblePoints[i] = kFaceBubbleBase[i % std::size(kFaceBubbleBase)];
    for (size_t i = 0; i < hairBubblePoints.size(); ++i) hairBubblePoints[i] = kHairBubblePoints[i];
    for (size_t i = 0; i < bubbleSprites.size(); ++i) {
        auto bubble = Sprite::create(kBubblePicture);
        // The offset is added after the layout rule and does not scale. On a 2048 x 1536 window
        // point (571, 500) becomes (1142, 1000) and the bubble sits at (1190, 981).
        bubble->setPosition(layout::pos(hairBubblePoints[i]) + kBubbleOffset);
        // Zero size is the hidden state that bubbleSize reports as 0.
        bubble->setScale(0);
        // As children of headLayer the bubbles move and swell with the head when it breathes.
        bubbleSprites[i] = headLayer->addChild(std::move(bubble), kBubbleZ);
    }
}

// --- The princess and the backdrop ------------------------------------------------

void Princess_Phase3::bg_anim() { backdrop_.startCycle(); }
// Run by the timer that startBlinking sets. The timer's key comes from this member function, so
// scheduling it from elsewhere on this screen would address the same timer.
void Princess_Phase3::eye_animation_girl() { rig_.blink(); }
void Princess_Phase3::charEyeRotateStart(Vec2 point) { rig_.eyesFollow(point); }
void Princess_Phase3::charEyeRotateStop() { rig_.eyesGlideBack(); }
void Princess_Phase3::Character_Breathing() { rig_.breathe(); }

// Twice in a row: up to 1.2, down to 0.9, back to the fit scale.
void Princess_Phase3::pulseSun() {
    if (!sun) return;
    const float fit = layout::fit();
    // The targets are absolute, so a pulse started during another one still ends at the fit scale.
    // With fit 1.125 the sun goes to 1.35, 1.0125 and back to 1.125 in 0.5 s, and the two rounds
    // take 1 s.
    sun->runAction(repeat(sequence(scaleTo(0.2f, 1.2f * fit), scaleTo(0.2f, 0.9f * fit), scaleTo(0.1f, fit)), 2));
}
