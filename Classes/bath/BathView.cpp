// The bath's scene, the touch gate and the routing of touches to its
// features, the princess's faces and the back key.

#include "BathView.h"

#include <cstdio>
#include <iterator>

#include "RigValues.h"
#include "SceneRows.h"
#include "SettingPanal.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Log.h"

using namespace engine;

namespace {

// --- The scene, in the order it is built ----------------------------------------

constexpr SpriteRow kBackground{"bath_bg-ipad.png", {512, 384}};
constexpr SpriteRow kShowerHead{"bathview_Shower.png", {418, 742}};
constexpr SpriteRow kTub{"bathview_Tub.png", {365, 109}};
// Z 10 puts the front wall of the tub over the body at 5 and the front water at 6, so she appears
// to sit inside the tub.
constexpr SpriteRow kTubFront{"bathview_Tub-Front.png", {365, 109}, stretched(), kCentre, 10};
// Then the settings panel.
constexpr SpriteRow kBody{"bath_body01.png", {387, 268}, stretched(), kCentre, 5};
constexpr SpriteRow kFace{"P1_char2_face.png", {417, 548}, unscaled(), kCentre, 5};
constexpr SpriteRow kHair{"P1_char2_hair.png", {417, 548}, unscaled(), kCentre, 5};
// The whites and the eyeballs lie at 4, under the face at 5, so they show just where the face
// picture is see-through. Raising them to the face's z or above would lay them over it.
constexpr SpriteRow kEyeWhites{"P1_char1_eyeback_L.png", {422, 573}, unscaled(), kCentre, 4};
constexpr SpriteRow kEyeballLeft{"P1_char1_eyeball_L.png", {400, 575}, unscaled(), kCentre, 4};
constexpr SpriteRow kEyeballRight{"P1_char1_eyeball_R.png", {447, 572}, unscaled(), kCentre, 4};
constexpr SpriteRow kEyelids{"P1_char2_eye_ani_1.png", {423, 575}, unscaled(), kCentre, 10};
constexpr SpriteRow kLips{"P1_char1_lips_1.png", {424, 534}, unscaled(), kCentre, 5};

// The tool panel; its items wait off the screen at the left until the tub is full.
constexpr SpriteRow kToolPanel{"bathTool_panel.png", {161, 508}};
// The entries do not run from left to right: the second bottle is the rightmost at -796 and the
// third stands between at -875. Code that works from positions must not take the index for the
// column.
constexpr SpriteRow kPanelShampoos[] = {
    {"bath_hair-sampoo_01.png", {-954, 695}, fit()},
    {"bath_hair-sampoo_02.png", {-796, 695}, fit()},
    {"bath_hair-sampoo_03.png", {-875, 695}, fit()},
};
constexpr SpriteRow kPanelFlowers[] = {
    {"bath-Panel_flower01.png", {-949, 564}, fit()},
    {"bath-Panel_flower02.png", {-875, 564}, fit()},
    {"bath-Panel_flower03.png", {-802, 564}, fit()},
};
constexpr SpriteRow kPanelSoaps[] = {
    {"bath-Panel_soap01.png", {-789, 486}, fit()},
    {"bath-Panel_soap02.png", {-871, 486}, fit()},
    {"bath-Panel_soap03.png", {-960, 486}, fit()},
};
// Pink, yellow, blue here, while kBubbleParticleFiles runs blue, pink, yellow. The same index
// therefore names different colours in the two arrays: pink is 0 here and 1 there, blue is 2 here
// and 0 there.
constexpr SpriteRow kPanelBubbles[] = {
    {"bath-Panel_Bubble_pink.png", {-794, 401}, fit()},
    {"bath-Panel_Bubble_yellow.png", {-952, 401}, fit()},
    {"bath-Panel_Bubble_blue.png", {-871, 401}, fit()},
};
// Unlike the other panel items the towel starts on the screen, at x 876, and buildTools dims it
// instead.
constexpr SpriteRow kPanelTowel{"bath-Panel_towel.png", {876, 80}, fit()};
constexpr SpriteRow kTap{"Phase3_tap-off.png", {597, 279}, fit()};
constexpr SpriteRow kHintHand{"Hand_Tab.png", BathView::kParkedFar, fit(), kCentre, BathView::kHintHandZ};

// The tub water: invisible (scale 0) until the tap runs.
constexpr Scale kNothing{Scale::Kind::None, 0, 0};
// The two water pictures enclose the body at z 5: this one at 4 lies behind her and the front one
// at 6 covers her, which makes her look immersed. Both share kWaterPlace so that they line up.
constexpr SpriteRow kWaterBack{"bathtub-water-back-body.png", BathView::kWaterPlace, kNothing, kCentre, 4};
constexpr SpriteRow kWaterFront{"bathtub-water-front-body.png", BathView::kWaterPlace, kNothing, kCentre, 6};
constexpr SpriteRow kOverflowBack{"bathWater_back_2.png", {365, 200}, fit(0.9f), kCentre, 10};
constexpr SpriteRow kOverflowSide{"water_side_ani_1.png", {365, 200}, fit(), kCentre, 10};
// The anchor's y of 1 fixes the top edge, so when the scale leaves 0 the stream grows downwards
// from the tap rather than out of its middle.
constexpr SpriteRow kTapStream{"tap-water-down.png", {553, 269}, kNothing, {0.65f, 1}, 6};
constexpr SpriteRow kSplash{"water-down-ani.png", {554, 168}, kNothing, kCentre, 10};

// Tub decorations: they drift a little from side to side.
constexpr SpriteRow kTubFlower{"bath_flower01.png", {379, 211}, fit(), kCentre, 10};
constexpr const char* kBubbleParticleFiles[] = {"Blue_Bubble.plist", "pink_bubble.plist", "yellow_bubble.plist"};
constexpr Vec2 kBubbleParticlePlace{368, 164};
constexpr int kBubbleParticleZ = 10;
constexpr SpriteRow kTubBubblesA{"bath_bubble_blue.png", {391, 206}, fit(), kCentre, 9};
constexpr SpriteRow kTubBubblesB{"bath_bubble_blue01.png", {391, 206}, fit(), kCentre, 9};
constexpr float kDrift = 6, kDriftSeconds = 2;

// The washing tools and what they leave on her.
constexpr SpriteRow kHeldSoap{"bath_use_soap01.png", BathView::kParked, fit(), kCentre, 1000};
constexpr const char* kBodyBubbleFormat = "bath_body-bubble0%d.png";
constexpr Vec2 kBodyBubblePlace{402, 356};
constexpr int kBodyBubbleZ = 14;
constexpr SpriteRow kHeldShampoo{"bath_use_sampoo_01.png", BathView::kParkedFar, fit(), kCentre, 1000};
constexpr SpriteRow kShampooCap{"bath_use_sampoo-cap.png", BathView::kParked, fit(), kCentre, 2};
// In the bottle's own unscaled coordinates.
constexpr const char* kShampooStreamPicture = "bath_sampoo-ani01.png";
constexpr Vec2 kShampooStreamPlace{27, 105};
constexpr float kShampooStreamRotation = -100;
constexpr int kShampooStreamZ = 2;

constexpr const char* kFoamPicture = "bathy_bubble-update.png";
// Zones are counted from 1 outside this array. Zone kFoamBlob, 2, is the entry {396, 632}, which
// shows the poured shampoo.
constexpr Vec2 kFoamZones[] = {{633, 638}, {396, 632}, {546, 567}, {639, 522}, {569, 498}};
constexpr int kFoamZ = 15;

constexpr const char* kBubblePartPicture = "Bath_bubble_part.png";
constexpr Vec2 kBubbleParts[] = {
    {459, 449}, {455, 471}, {475, 465}, {470, 483}, {475, 566}, {443, 500}, {386, 475}, {408, 482}, {377, 494},
    {468, 583}, {399, 501}, {393, 524}, {373, 514}, {407, 463}, {381, 542}, {458, 603}, {400, 476}, {377, 556},
    {370, 571}, {381, 458}, {371, 593}, {376, 615}, {449, 519}, {391, 634}, {411, 625}, {408, 645}, {429, 625},
    {425, 642}, {447, 618}, {440, 650}, {461, 617}, {461, 645}, {474, 601}, {473, 633}, {484, 587}, {487, 610},
    {492, 561}, {493, 547}, {476, 535}, {485, 521}, {462, 515}, {478, 504}, {463, 502}, {481, 485}, {481, 610},
    {462, 634}, {436, 641}, {393, 619}, {385, 594}, {483, 545},
};
// buildWashing stores one sprite per place in bubbleParts_, which has 50 slots. A longer list
// would write past its end, and a shorter one would leave null pointers for bubblePart to return.
static_assert(std::size(kBubbleParts) == 50);
constexpr int kBubblePartZ = 15;
constexpr float kBubblePartBase = 1.2f, kBubblePartBig = 1.25f, kBubblePartSmall = 1.15f;
constexpr float kBubblePartWobble = 50, kBubblePartSeconds = 0.5f;

constexpr const char* kShowerSprayFile = "Shower2.plist";
constexpr Vec2 kShowerSprayPlace{415, 713};
constexpr int kShowerSprayZ = 10;
constexpr SpriteRow kBodyWater{"body-water.png", {408, 328}, fit(), kCentre, 15};

constexpr SpriteRow kProgressBack{"progressbar-back.png", {300, 450}, stretched(), kCentre, 15};
constexpr const char* kProgressFront = "progressbar-front.png";
// Must stay equal to the place in kProgressBack: the bar is positioned on its own and would
// otherwise slide off its backing.
constexpr Vec2 kProgressPlace{300, 450};
constexpr int kProgressBarZ = 1000;

// This is kTowelRest, a place on the screen, so opacity alone hides the held towel. The soap and
// the shampoo are parked far outside as well.
constexpr SpriteRow kHeldTowel{"Bath_use_towel.png", {210, 220}, fit(), kCentre, 1000};

// Back and forth by a few units, forever.
ActionPtr drift() {
    // The step is converted from design units once, then used with both signs. The two moves
    // cancel out, so a sprite is back at its starting place every 4 s and does not creep away.
    const float step = layout::dx(kDrift);
    return repeatForever(sequence(moveBy(kDriftSeconds, {step, 0}), moveBy(kDriftSeconds, {-step, 0})));
}

// Hidden here means opacity 0 with the visible flag untouched. A sprite built this way is revealed
// by raising its opacity; setVisible(true) would change nothing.
Sprite* addHidden(Node* parent, const SpriteRow& row) {
    Sprite* sprite = addSpriteRow(parent, row);
    sprite->setOpacity(0);
    return sprite;
}

ParticleSystem* addParticles(Node* parent, const char* file, Vec2 design, int z) {
    auto particles = ParticleSystem::create(file);
    particles->setPosition(layout::pos(design));
    particles->setScale(layout::fit());
    return parent->addChild(std::move(particles), z);
}

}  // namespace

std::unique_ptr<Scene> BathView::scene() { return makeScreenScene<BathView>(); }

bool BathView::init() {
    if (!ScreenLayer::init()) return false;
    // Sound off sets both volumes to 0 and leaves the music itself running, so it can be heard
    // again by a change of volume.
    if (music != 0) {
        audio().setBackgroundMusicVolume(0.2f);
        audio().setEffectsVolume(1);
    } else {
        audio().setBackgroundMusicVolume(0);
        audio().setEffectsVolume(0);
    }
    setTouchEnabled(true);
    configureGuidance();

    buildRoom();
    // If the panel cannot be created the bath is still built; panel_ stays null, and
    // settingPanel() then returns null.
    if (auto panel = SettingPanal::create()) panel_ = addChild(std::move(panel), SettingPanal::kZOrder);
    buildCharacter();
    buildTools();
    buildWater();
    buildWashing();
    buildProgress();

    // hintStep starts as Tap, so the first hint, one second in, points at the tap.
    scheduleOnce(&BathView::showIndicator, kFirstHintDelay);
    finishBuild();
    // The stroke counter is process-wide and outlives the screen. A count left from an earlier
    // visit would bring the first rubbing step too early.
    temp = 0;
    return true;
}

void BathView::buildRoom() {
    background = addSpriteRow(this, kBackground);
    showerHead = addSpriteRow(this, kShowerHead);
    tub = addSpriteRow(this, kTub);
    tubFront = addSpriteRow(this, kTubFront);
}

void BathView::buildCharacter() {
    // Blinks every 4 s, eyes that follow by eyeFollowFactor, lip expressions.
    CharacterValues values = kBathViewRig;
    // The rig values are copied and the follow factor is replaced before configure reads them.
    // `eyes` is used without a test, so kBathViewRig must have it set.
    values.eyes->followFactor = eyeFollowFactor;
    rig_.configure(values);

    body = addSpriteRow(this, kBody);
    face = addSpriteRow(this, kFace);
    hair = addSpriteRow(this, kHair);
    eyeWhites = addSpriteRow(this, kEyeWhites);
    eyeballLeft = addSpriteRow(this, kEyeballLeft);
    eyeballRight = addSpriteRow(this, kEyeballRight);
    // The rig works on sprites that already exist, so each attach call follows the building of its
    // parts, and blinking starts last, once the eyelids are attached.
    rig_.attachEyes(eyeballLeft, eyeballRight);
    eyelids = addSpriteRow(this, kEyelids);
    lips = addSpriteRow(this, kLips);
    rig_.attachEyelids(eyelids);
    rig_.attachLips(lips, {this, &BathView::charSmileAnim});
    rig_.startBlinking({this, &BathView::charEyeBlink});
}

void BathView::buildTools() {
    toolPanel = addSpriteRow(this, kToolPanel);
    for (int i = 0; i < 3; ++i) panelShampoos_[i] = addSpriteRow(this, kPanelShampoos[i]);
    for (int i = 0; i < 3; ++i) panelFlowers_[i] = addSpriteRow(this, kPanelFlowers[i]);
    for (int i = 0; i < 3; ++i) panelSoaps_[i] = addSpriteRow(this, kPanelSoaps[i]);
    for (int i = 0; i < 3; ++i) panelBubbles_[i] = addSpriteRow(this, kPanelBubbles[i]);
    panelTowel = addSpriteRow(this, kPanelTowel);
    // 155 of 255 is about 61 % opacity, the look of a towel that cannot be used yet; towelReady
    // starts at 0 to match.
    panelTowel->setOpacity(kPanelTowelDimmed);
    tap = addSpriteRow(this, kTap);
    hintHand = addHidden(this, kHintHand);
    hint_.attach(hintHand);
}

void BathView::buildWater() {
    waterBack = addSpriteRow(this, kWaterBack);
    waterFront = addSpriteRow(this, kWaterFront);
    overflowBack = addHidden(this, kOverflowBack);
    overflowSide = addHidden(this, kOverflowSide);
    tapStream = addHidden(this, kTapStream);
    splash = addHidden(this, kSplash);

    tubFlower = addHidden(this, kTubFlower);
    tubFlower->runAction(drift());
    for (int i = 0; i < 3; ++i) {
        // Particle systems are hidden through the visible flag, not through opacity as addHidden
        // does, so showing one takes setVisible(true).
        bubbleParticles_[i] = addParticles(this, kBubbleParticleFiles[i], kBubbleParticlePlace, kBubbleParticleZ);
        bubbleParticles_[i]->setVisible(false);
    }
    tubBubblesA = addHidden(this, kTubBubblesA);
    // Both bubble pictures have the same place and start the same drift during the build, so they
    // move together. The drift runs while they are still transparent and needs no start when they
    // appear.
    tubBubblesA->runAction(drift());
    tubBubblesB = addHidden(this, kTubBubblesB);
    tubBubblesB->runAction(drift());
    nameWaterPictures();
}

void BathView::buildWashing() {
    heldSoap = addHidden(this, kHeldSoap);
    for (int n = 1; n <= 4; ++n) {
        // The longest name, such as bath_body-bubble01.png, takes 22 characters and the
        // terminator, so 32 is enough. The loop counts from 1 to match the file names and stores
        // at n - 1.
        char picture[32];
        std::snprintf(picture, sizeof picture, kBodyBubbleFormat, n);
        bodyBubbles_[n - 1] = addHidden(this, {picture, kBodyBubblePlace, fit(), kCentre, kBodyBubbleZ});
    }
    heldShampoo = addHidden(this, kHeldShampoo);
    shampooCap = addHidden(this, kShampooCap);
    // Built by hand because its place is in the bottle's coordinates, which must not go through
    // the design-to-screen conversion. As a child of heldShampoo it moves and turns with the
    // bottle, so the bottle has to exist first.
    auto stream = Sprite::create(kShampooStreamPicture);
    stream->setPosition(kShampooStreamPlace);
    stream->setAnchorPoint({0, 1});
    // The -100 offsets kPouringRotation: with the bottle turned by 100 the two add up to 0, and
    // the stream picture stands upright while pouring.
    stream->setRotation(kShampooStreamRotation);
    stream->setOpacity(0);
    shampooStream = heldShampoo->addChild(std::move(stream), kShampooStreamZ);
    nameWashPictures();

    for (size_t i = 0; i < std::size(kFoamZones); ++i)
        foamZones_[i] = addHidden(this, {kFoamPicture, kFoamZones[i], fit(0.5f), kCentre, kFoamZ});

    // scaleTo sets an absolute scale, so the wobble sizes must include the fit factor themselves.
    // With a fit of 0.5, 1.25 and 1.15 become 0.625 and 0.575; without it the parts would jump to
    // the wrong size.
    const float fitScale = layout::fit();
    for (size_t i = 0; i < std::size(kBubbleParts); ++i) {
        Sprite* part =
            addHidden(this, {kBubblePartPicture, kBubbleParts[i], fit(kBubblePartBase), kCentre, kBubblePartZ});
        // Counting from 1: odd parts grow first and turn clockwise first, even ones the other way.
        const bool odd = i % 2 == 0;
        const float first = odd ? kBubblePartBig : kBubblePartSmall;
        const float second = odd ? kBubblePartSmall : kBubblePartBig;
        const float turn = odd ? kBubblePartWobble : -kBubblePartWobble;
        // Size and turn are two separate endless actions running side by side, each with a cycle
        // of 1 s. The turn goes 50 degrees out and the same back, so no rotation builds up.
        part->runAction(repeatForever(
            sequence(scaleTo(kBubblePartSeconds, first * fitScale), scaleTo(kBubblePartSeconds, second * fitScale))));
        part->runAction(
            repeatForever(sequence(rotateBy(kBubblePartSeconds, turn), rotateBy(kBubblePartSeconds, -turn))));
        bubbleParts_[i] = part;
    }

    showerSpray = addParticles(this, kShowerSprayFile, kShowerSprayPlace, kShowerSprayZ);
    // The spray is kept off by stopping its emission and is not made invisible, so turning the
    // shower on means starting the emitter again.
    showerSpray->stopSystem();
    bodyWater = addHidden(this, kBodyWater);
}

void BathView::buildProgress() {
    progressBack = addHidden(this, kProgressBack);
    auto bar = ProgressBar::create(kProgressFront);
    // The midpoint's y of 0 with a change rate of {0, 1} keeps the full width and fills from the
    // bottom up; at 20 % the lowest fifth shows.
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPosition(layout::pos(kProgressPlace));
    bar->setScale(layout::stretchedX(), layout::stretchedY());
    bar->setOpacity(0);
    bar->setPercentage(0);
    progressBar = addChild(std::move(bar), kProgressBarZ);
    heldTowel = addHidden(this, kHeldTowel);
}

// --- Gates ------------------------------------------------------------------------

void BathView::SetTouchON() { touchGate_.open(); }
void BathView::soundON() { voiceReady = 1; }
void BathView::soundSFX_ON() { effectReady = 1; }

// One effectReady flag serves every caller, so a sound from one tool also holds back another's.
// `id` is written just when a sound starts; a refused call leaves the earlier id for touchesEnded
// to stop. With a break of 0.5 s, calls at 0, 0.2 and 0.6 s play the first and the third.
void BathView::playRubSound(const char* file, float breakSeconds, unsigned& id) {
    if (effectReady != 1) return;
    effectReady = 0;
    scheduleOnce(&BathView::soundSFX_ON, breakSeconds);
    id = audio().playEffect(file);
}

// --- The princess -------------------------------------------------------------------

void BathView::charEyeBlink() { rig_.blink(); }
void BathView::charSmileAnim() { rig_.express(Expression::Smile); }
void BathView::charSadAnim() { rig_.express(Expression::Sad); }
void BathView::charIritateExpression() { rig_.express(Expression::Irritated); }
void BathView::charSoulExpression() { rig_.express(Expression::Blissful); }
void BathView::charEyeRotateStart(Vec2 point) { rig_.eyesFollow(point); }
void BathView::charEyeRotateStop() { rig_.eyesGlideBack(); }

// --- Touches and the back key ---------------------------------------------------------

void BathView::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    // Both points are stored before the gate is tested, because touchesMoved has no gate test.
    // Strokes are then measured from where this finger came down, not from where the last one left
    // off.
    lastStrokePoint = touchPoint;
    if (touchGate_.isClosed()) return;
    // The gate is tested once for the whole touch and no handler stops the next, so each must
    // decide for itself whether the touch is its own.
    touchTap();
    touchDecorations();
    pickShampooOrSoap();
    touchShowerHead();
    pickTowel();
}

void BathView::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    // The touch is in this layer's coordinates and the rig expects the face's, so it passes
    // through world space. The eyes follow even when the gate ignored the start of the touch.
    charEyeRotateStart(face->convertToNodeSpace(convertToWorldSpace(touchPoint)));
    moveShampoo();
    moveSoap();
    moveTowel();
}

void BathView::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    engine::log("posX== %3.0f,posy== %3.0f ", touchPoint.x, touchPoint.y);
    // An id of 0 means that sound has not been played yet. The filling and shower sounds are not
    // in this list, since they go on after the finger lifts.
    for (unsigned id : {soapSoundId, shampooSoundId, towelSoundId})
        if (id != 0) audio().stopEffect(id);
    charEyeRotateStop();
    putBackShampooAndSoap();
    putBackTowel();
    // A gate that is already closed matches neither case, so a longer wait keeps its time: lifting
    // the finger during the 3.75 s of the first filling does not shorten it to 0.25 s.
    if (touchState == kTouchReady) {
        touchGate_.closeFor(kGateAfterTouch);
    } else if (touchState == kToolPicked) {
        touchGate_.closeFor(kGateAfterPick);
    }
}

// The system took the finger away (a call, a dialog): what it held goes back
// as if it had been lifted.
void BathView::touchesCancelled(const TouchSet& touches) { touchesEnded(touches); }
