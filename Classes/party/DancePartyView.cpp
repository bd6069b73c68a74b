// The dance party's scene, everything in it that moves by itself, the two
// characters' eyes, the back key and the routing of touches to the sun and
// the party buttons.

#include "DancePartyView.h"

#include <cstdio>

#include "GardenPrincess.h"
#include "RigValues.h"
#include "SceneRows.h"
#include "SettingPanal.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Log.h"

using namespace engine;

namespace {

// The decorations chosen at the tea party, by their number (1 to 3).
constexpr const char* kTopDecorationFormat = "usedTopDecoLight%d.png";
constexpr const char* kTableDecorationFormat = "usedBottomDeco%d.png";
constexpr Vec2 kTopDecorationPlace{508, 705};
constexpr Vec2 kTableDecorationPlace{510, 80};
constexpr int kTableDecorationZ = 1;

// --- The boy ------------------------------------------------------------------

constexpr SpriteRow kBoyBody{"P4B_body.png", {370, 324}, stretched(), kCentre, 5};
constexpr SpriteRow kBoyHand{"P4B_R-hand-01.png", {370, 324}, stretched(), kCentre, 10};
// The z values stack him as body 5, head layer 7 and right hand 10, so the hand passes in front of
// his face whatever picture a scene gives it.
constexpr int kBoyHeadZ = 7;
// In his head layer, in this order.
constexpr SpriteRow kBoyEyeWhiteLeft{"P4B_boy_eyeback_L_03.png", {398, 454}};
constexpr SpriteRow kBoyEyeWhiteRight{"P4B_boy_eyeback_R_03.png", {446, 452}};
constexpr SpriteRow kBoyEyeballLeft{"P4B_boy_eyeball_L_03.png", {400, 451}};
constexpr SpriteRow kBoyEyeballRight{"P4B_boy_eyeball_R_03.png", {447, 450}};
// The rows of his head name no z, so the order in which buildBoy adds them decides what covers
// what: the face goes over the eye whites and eyeballs, the eyelids and lips over the face.
constexpr SpriteRow kBoyFace{"P4B_face_of_boy.png", {408, 384}, stretched(), kBottomCentre};
constexpr SpriteRow kBoyEyelids{"P4B_boy_eye_ani_1_03.png", {420, 453}};
constexpr SpriteRow kBoyLips{"P4B_char1_lips_3.png", {422, 409}};

// --- The princess ---------------------------------------------------------------

constexpr SpriteRow kGirlLeftHand{"girl_L-hand01.png", {616, 283}};
constexpr SpriteRow kGirlBody{"girl_body.png", {603, 265}, stretched(), kCentre, 4};
constexpr SpriteRow kPoolFront{"ph4_Water Tun Front.png", {529, 218}, stretched(), kCentre, 4};
constexpr int kGirlHeadZ = 8;
// Her head is stacked by z instead: whites -2, eyeballs -1, face 0, lips and eyelids 2, hair 10.
// These values compare only inside her head layer. The hair at 10 therefore still lies under her
// right hand, since on the screen the whole layer has 8 and the hand 15.
constexpr SpriteRow kGirlEyeWhiteLeft{"girl_eyeback_L_03.png", {601, 423}, stretched(), kCentre, -2};
constexpr SpriteRow kGirlEyeWhiteRight{"girl_eyeback_R_03.png", {645, 421}, stretched(), kCentre, -2};
constexpr SpriteRow kGirlEyeballLeft{"girl_eyeball_L_03.png", {600, 423}, stretched(), kCentre, -1};
constexpr SpriteRow kGirlEyeballRight{"girl_eyeball_R_03.png", {645, 420}, stretched(), kCentre, -1};
constexpr SpriteRow kGirlFace{"face_0f_girl_03.png", {617, 288}, stretched(), kBottomCentre, 0};
constexpr SpriteRow kGirlLips{"girl_lips_3_01.png", {622, 382}, stretched(), kCentre, 2};
constexpr SpriteRow kGirlEyelids{"P1_char2_eye_ani_1.png", {623, 423}, stretched(), kCentre, 2};
constexpr SpriteRow kGirlHair{"hair_of_girl_03.png", {618, 286}, stretched(), kBottomCentre, 10};
constexpr SpriteRow kGirlHand{"girl_R-hand01.png", {616, 283}, stretched(), kCentre, 15};

constexpr Vec2 kHeadLayerPlace{0, 5};

// --- The party props ------------------------------------------------------------

constexpr SpriteRow kBugleButtonRow{"P4_button02.png", {695, 131}, fit(), kCentre, 50, sway(6, -6, 1)};
// The drink button pulses between 1.03 and 0.97 times the fit scale.
constexpr SpriteRow kDrinkButtonRow{"P4_button01.png", {545, 165}, fit(), kCentre, 50};
constexpr float kDrinkPulseHigh = 1.03f, kDrinkPulseLow = 0.97f, kDrinkPulseSeconds = 0.5f;
// The anchor is the bottom right corner, so the sway turns the picture about that corner and not
// about its middle.
constexpr SpriteRow kBalloonButtonRow{"P4_button03.png", {393, 98}, fit(1.2f), {1, 0}, 50, sway(-5, +5, 0.5f)};
// This pulse lasts until the first dance. activityDance stops the radio's actions, and
// stopRadioParticle then starts a slow pulse of its own around the same 0.6.
constexpr SpriteRow kRadioButtonRow{"P4_button04.png", {950, 270}, fit(0.6f), kCentre, 0, pulse(1.05f, 0.5f)};

constexpr const char* kMusicNotes = "musicWave2.plist";
constexpr Vec2 kMusicNotesPlace{950, 270};
constexpr float kMusicNotesScale = 0.75f;  // times the fit scale
constexpr int kMusicNotesZ = 1;

// Ropes hold their balloons: orange, pink, lavender.
struct BalloonOnRope {
    SpriteRow rope;
    // The balloon is a child of the rope, so the two rotations add up: the orange one ends at -25
    // + 20 = -5 degrees, the pink one at -32 + 40 = 8 and the lavender one at -62 + 55 = -7.
    float ropeRotation;
    const char* balloon;
    Vec2 balloonPlace;  // in the rope's own coordinates
    float balloonRotation;
};
// The order must match kBalloonPops in DancePartyViewShows.cpp, which picks the burst pictures by
// the same index, and the count must fit the three slots of ropes_ and balloons_.
constexpr BalloonOnRope kBalloons[] = {
    {{"P4_balloon-rope.png", {870, 170}, fit(), kBottomCentre, 51}, -25, "P4_orange.png", {10, 400}, 20},
    {{"P4_balloon-rope.png", {870, 180}, fit(), kBottomCentre, 50}, -32, "P4_pink.png", {10, 410}, 40},
    {{"P4_balloon-rope.png", {870, 185}, fit(), kBottomCentre, 50}, -62, "P4_lovender.png", {10, 425}, 55},
};
constexpr int kBalloonZ = 10;

constexpr SpriteRow kDancingLights{"P4_DL_ani01.png", {512, 475}, fit(), kCentre, 25};

constexpr const char* kGreeting = "wow happy to see you here.mp3";

// The screen takes ownership of the layer; the returned pointer only serves to add the face parts
// and to run actions on the head.
Layer* addHeadLayer(Node* screen, int z) {
    auto layer = Layer::create();
    layer->setPosition(layout::pos(kHeadLayerPlace));
    layer->setAnchorPoint(kBottomCentre);  // the head bob turns about the bottom centre
    return screen->addChild(std::move(layer), z);
}

}  // namespace

std::unique_ptr<Scene> DancePartyView::scene() { return makeScreenScene<DancePartyView>(); }

// The order matters: nameShowPictures uses the hands, balloons and lights without a null check, so
// it has to follow the build methods, and buildBoy comes before buildGirl because he sets the eye
// factor she reads.
bool DancePartyView::init() {
    if (!ScreenLayer::init()) return false;
    setTouchEnabled(true);
    touchGate_.attach(&touchReady, own(this, &DancePartyView::setTouchON));

    backdrop_.configure(kDancePartyViewBackdrop);
    backdrop_.buildBackground(this, {this, &DancePartyView::bg_anim});
    backdrop_.buildSun(this);
    backdrop_.buildClouds(this);

    if (auto panel = SettingPanal::create()) panel_ = addChild(std::move(panel), SettingPanal::kZOrder);

    buildGarden();
    buildDecorations();
    buildBoy();
    buildGirl();
    buildPartyProps();
    nameShowPictures();

    // One blink timer serves both characters. It is started on her rig, and charEyeBlink passes
    // each blink on to his rig too, which keeps the two in step.
    girlRig_.startBlinking({this, &DancePartyView::charEyeBlink});
    audio().playEffect(kGreeting);
    finishBuild();
    return true;
}

void DancePartyView::buildGarden() {
    GardenPrincess::buildGarden(this);
    GardenPrincess::buildWaterAndTap(this);
    GardenPrincess::buildProps(this);
}

// Decided once, from what the tea party left in the shared variables.
void DancePartyView::buildDecorations() {
    // The longest name has 20 fixed characters; even an 11-character int and the closing zero fit
    // in 40.
    char picture[40];
    // Zero means that nothing was chosen: no sprite is made and topDecoration stays null. A 2
    // gives usedTopDecoLight2.png.
    if (topLightNo != 0) {
        std::snprintf(picture, sizeof picture, kTopDecorationFormat, int(topLightNo));
        topDecoration = addSpriteRow(this, {picture, kTopDecorationPlace, fit()});
    }
    if (tableLightNo != 0) {
        std::snprintf(picture, sizeof picture, kTableDecorationFormat, int(tableLightNo));
        tableDecoration = addSpriteRow(this, {picture, kTableDecorationPlace, fit(), kCentre, kTableDecorationZ});
    }
}

void DancePartyView::buildBoy() {
    addSpriteRow(this, kBoyBody);
    boyHand = addSpriteRow(this, kBoyHand);
    boyHead = addHeadLayer(this, kBoyHeadZ);
    addSpriteRow(boyHead, kBoyEyeWhiteLeft);
    addSpriteRow(boyHead, kBoyEyeWhiteRight);
    boyEyeballLeft = addSpriteRow(boyHead, kBoyEyeballLeft);
    boyEyeballRight = addSpriteRow(boyHead, kBoyEyeballRight);
    addSpriteRow(boyHead, kBoyFace);
    boyEyelids = addSpriteRow(boyHead, kBoyEyelids);
    addSpriteRow(boyHead, kBoyLips);

    eyeFollowFactor = 0.008f;
    // The factor goes into a local copy, so the shared rig values stay as they are. A rig without
    // eye values is passed on unchanged.
    CharacterValues boy = kDancePartyBoyRig;
    if (boy.eyes) boy.eyes->followFactor = eyeFollowFactor;
    boyRig_.configure(boy);
    boyRig_.attachEyes(boyEyeballLeft, boyEyeballRight);
    boyRig_.attachEyelids(boyEyelids);
}

void DancePartyView::buildGirl() {
    addSpriteRow(this, kGirlLeftHand);
    addSpriteRow(this, kGirlBody);
    // It has the same z as her body, so being added later is what puts it in front of her.
    // Swapping these two lines would draw her body over it.
    addSpriteRow(this, kPoolFront);
    girlHead = addHeadLayer(this, kGirlHeadZ);
    addSpriteRow(girlHead, kGirlEyeWhiteLeft);
    addSpriteRow(girlHead, kGirlEyeWhiteRight);
    girlEyeballLeft = addSpriteRow(girlHead, kGirlEyeballLeft);
    girlEyeballRight = addSpriteRow(girlHead, kGirlEyeballRight);
    addSpriteRow(girlHead, kGirlFace);
    addSpriteRow(girlHead, kGirlLips);
    girlEyelids = addSpriteRow(girlHead, kGirlEyelids);
    addSpriteRow(girlHead, kGirlHair);

    CharacterValues girl = kDancePartyGirlRig;
    if (girl.eyes) girl.eyes->followFactor = eyeFollowFactor;
    girlRig_.configure(girl);
    girlRig_.attachEyes(girlEyeballLeft, girlEyeballRight);
    girlRig_.attachEyelids(girlEyelids);

    // The hand is a child of the screen, not of her head layer, so the scenes can animate it apart
    // from the head.
    girlHand = addSpriteRow(this, kGirlHand);
}

void DancePartyView::buildPartyProps() {
    const float fit = layout::fit();
    buttons_[kBugleButton] = addSpriteRow(this, kBugleButtonRow);
    Sprite* drink = addSpriteRow(this, kDrinkButtonRow);
    // scaleTo sets an absolute scale, so both ends are multiplied by the fit scale. With a fit of
    // 0.5 the button swings between 0.515 and 0.485, one full pulse taking 1 s.
    drink->runAction(repeatForever(sequence(scaleTo(kDrinkPulseSeconds, kDrinkPulseHigh * fit),
                                            scaleTo(kDrinkPulseSeconds, kDrinkPulseLow * fit))));
    buttons_[kDrinkButton] = drink;
    buttons_[kBalloonButton] = addSpriteRow(this, kBalloonButtonRow);
    buttons_[kRadioButton] = addSpriteRow(this, kRadioButtonRow);

    auto notes = ParticleSystem::create(kMusicNotes);
    notes->setPosition(layout::pos(kMusicNotesPlace));
    notes->setScale(kMusicNotesScale * fit);
    musicNotes = addChild(std::move(notes), kMusicNotesZ);
    // The notes exist from the start but stay hidden; activityDance shows them and
    // stopRadioParticle hides them again.
    musicNotes->setVisible(false);

    for (size_t i = 0; i < std::size(kBalloons); ++i) {
        const BalloonOnRope& b = kBalloons[i];
        Sprite* rope = addSpriteRow(this, b.rope);
        rope->setRotation(b.ropeRotation);
        // Rope and balloon are made unseen separately because activityBallon fades them with
        // separate actions: the ropes stay for 4 s, while each balloon vanishes after its own
        // burst.
        rope->setOpacity(0);
        auto balloon = Sprite::create(b.balloon);
        // The place is used without layout::pos because it is measured inside the rope, which
        // already carries the screen's position and scale.
        balloon->setPosition(b.balloonPlace);
        balloon->setRotation(b.balloonRotation);
        balloon->setOpacity(0);
        balloons_[i] = rope->addChild(std::move(balloon), kBalloonZ);
        ropes_[i] = rope;
    }

    dancingLights = addSpriteRow(this, kDancingLights);
    dancingLights->setOpacity(0);
}

// --- Idle life ----------------------------------------------------------------

void DancePartyView::setTouchON() { touchGate_.open(); }

void DancePartyView::bg_anim() { backdrop_.startCycle(); }

void DancePartyView::charEyeBlink() {
    girlRig_.blink();
    boyRig_.blink();
}

void DancePartyView::charEyeRotateStart(Vec2 point) {
    boyRig_.eyesFollow(point);
    girlRig_.eyesFollow(point);
}

void DancePartyView::charEyeRotateStop() {
    boyRig_.eyesGlideBack();
    girlRig_.eyesGlideBack();
}

// Twice a little swell and shrink; its travel goes on meanwhile.
void DancePartyView::bounceSun() {
    // The backdrop owns the sun and may have none, in which case there is nothing to bounce.
    Sprite* sun = backdrop_.sun();
    if (!sun) return;
    const float fit = layout::fit();
    // One round takes 0.2 + 0.2 + 0.1 = 0.5 s, so the whole bounce lasts 1 s. It ends on the plain
    // fit scale, which leaves the sun at its normal size.
    sun->runAction(repeat(sequence(scaleTo(0.2f, 1.05f * fit), scaleTo(0.2f, 0.95f * fit), scaleTo(0.1f, fit)), 2));
}

// --- Touches and the back key -------------------------------------------------

void DancePartyView::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 point = touchLocation(touches);
    // The sun is tried before the gate is checked, so it also bounces during a scene. It doesn't
    // use up the touch: a button under the same point still reacts.
    if (Sprite* sun = backdrop_.sun(); sun && sun->boundingBox().containsPoint(point)) bounceSun();
    if (touchGate_.isClosed()) return;
    // Tried in this order; the first button hit starts its scene and locks
    // the others, so one touch never starts two scenes at once.
    for (int i = 0; i < kPartyButtonCount; ++i) {
        // pressButton closes the gate, so this check ends the loop after the first hit even where
        // two buttons overlap.
        if (touchGate_.isClosed()) break;
        // The loop index is the PartyButton value and also the row of kButtonScenes, so the enum,
        // buttons_ and that table must keep the same order.
        if (buttons_[i] && buttons_[i]->boundingBox().containsPoint(point)) pressButton(PartyButton(i));
    }
}

void DancePartyView::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 point = touchLocation(touches);
    // The gate isn't asked here, so the eyes follow the finger during a scene as well. They start
    // with the first move, not with the touch itself.
    charEyeRotateStart(point);
    engine::log("posX== %3.0f,posy== %3.0f ", point.x, point.y);
}

void DancePartyView::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    charEyeRotateStop();
}
