// The pool's scene, everything in it that moves by itself, her voice lines,
// the back key and the routing of touches to the swims and the drink.

#include "Pool_View.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RigValues.h"
#include "SceneRows.h"
#include "SettingPanal.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Log.h"
#include "core/Random.h"

using namespace engine;

namespace {

// --- The scene, in the order it is built (the background comes first, then
// the settings panel) -----------------------------------------------------------

constexpr SpriteRow kHintPointer{"Hand_Tab.png", {913, 536}, fit(), kCentre, 1000};
constexpr float kHintPointerRotation = -90;
// Hit rectangles only; never seen.
constexpr SpriteRow kMouthArea{"Icon@2x.png", {700, 640}, stretched(0.8f, 1.2f), kCentre, 3};
// The anchor at the bottom centre makes the umbrella tilt and breathe about its foot, which stays
// in place.
constexpr SpriteRow kUmbrella{"umbrella.png", {659, 498}, stretched(), kBottomCentre};
constexpr SpriteRow kDeckChair{"chair_on_down_02_new.png", {721, 548}};

// The eleven props around the pool. Each idles forever: a pause of
// `pause` + `randomPause` * r seconds (r in [0, 1], drawn once per prop, so
// each keeps its own rhythm), then its motion.
struct PropMotion {
    // Wobble shifts the prop along x, Bounce changes its scale and Rock turns it about its anchor.
    // Each new kind needs its own case in propMotion.
    enum class Kind { Wobble, Bounce, Rock };
    Kind kind;
    float pause;
    float randomPause;
    float amount = 0;   // wobble: the first step along x; rock: the angle
    float seconds = 0;  // rock: each half
};
constexpr PropMotion wobble(float pause, float randomPause, float firstStep) {
    return {PropMotion::Kind::Wobble, pause, randomPause, firstStep};
}
// The amounts of a bounce are fixed in propMotion, so only the pause is given here: 0.8 to 1.0 s.
constexpr PropMotion bounce() { return {PropMotion::Kind::Bounce, 0.8f, 0.2f}; }
constexpr PropMotion rock(float angle, float seconds) { return {PropMotion::Kind::Rock, 0.2f, 0.3f, angle, seconds}; }

struct PropRow {
    Vec2 position;
    PropMotion motion;
    Vec2 anchor = kCentre;
    int raisedZ = 0;  // added at 0 with the others, then moved here
};
// Prop n shows the picture "obj0%d_on_down_o2.png" with n (obj010, obj011 for 10 and 11).
constexpr const char* kPropPictureFormat = "obj0%d_on_down_o2.png";
// The place in this table is the prop's number less one and so chooses its picture; inserting a
// row in the middle would shift the pictures of those after it.
constexpr PropRow kProps[] = {
    {{234, 492}, wobble(1.2f, 0.3f, +4)},
    {{879, 455}, bounce()},
    {{148, 568}, bounce()},
    {{387, 477}, bounce()},
    {{755, 428}, bounce()},
    {{567, 554}, bounce(), kCentre, 2},
    {{65, 543}, bounce()},
    {{493, 513}, wobble(0.4f, 0.4f, -4)},
    {{893, 481}, rock(-2, 3), kBottomCentre},
    {{116, 530}, rock(+4, 2.5f), kBottomCentre},
    {{301, 588}, rock(-4, 2.5f), kBottomCentre},
};
static_assert(std::size(kProps) == 11);

constexpr SpriteRow kBackgroundOverlay{"bg-up_02.png", {512, 384}};
constexpr SpriteRow kWater{"water_1.png", {512, 190}};
constexpr SpriteRow kFrontStrip{"bg-up1_02.png", {512, 18}, stretched(1, 1.2f), kCentre, 50};
constexpr float kWaterCycleDelay = 0.1f;

constexpr SpriteRow kPlants[] = {
    {"L01_02.png", {71, 720}, stretched(), kCentre, 0, sway(-5, 0, 5.5f)},
    {"R01_02.png", {970, 677}, stretched(), kCentre, 0, sway(-5, 0, 5.5f)},
    {"L03_02.png", {34, 506}, stretched(), kCentre, 1, sway(-5, +5, 4.5f)},
    {"L02_02.png", {49, 426}, stretched(), kCentre, 1, pulseSway(1.2f, -5, +5, 4.5f)},
    {"R03_02.png", {991, 482}, stretched(), kCentre, 1, sway(+5, -5, 4.5f)},
    {"R02_02.png", {997, 473}, stretched(), kCentre, 1, pulseSway(1.2f, +5, -5, 4.5f)},
};

constexpr SpriteRow kBallRow{"ball_02.png", Pool_View::kBallHome};
// The touch rectangle is a separate sprite set off from the ball and a little taller, so the
// ball's pulse doesn't change the area that reacts.
constexpr SpriteRow kBallHitArea{"Icon.png", Pool_View::kBallHome + Pool_View::kBallHitOffset, stretched(1, 1.1f),
                                 kCentre, 3};
constexpr SpriteRow kBallShadow{"ball-down_02.png", {738, 266}};
constexpr SpriteRow kTubeRow{"bath-tub_02.png", Pool_View::kTubeHome};
constexpr SpriteRow kDuck{"duck_02.png", {990, 100}, stretched(), kCentre, 3};
constexpr SpriteRow kDrinkOnTable{"on-table_02.png", Pool_View::kDrinkHome};
constexpr SpriteRow kDrinkInHand{"on-use.png", Pool_View::kDrinkHome};

constexpr float kBallPause = 0.4f;
constexpr float kTubePause = 0.4f, kTubeRandomPause = 0.4f;
// From its start at x 990 the duck swims to 990 - 980 = 10, nearly the full width of the 1024-unit
// design.
constexpr float kDuckPaddle = 980;  // design units
constexpr float kDuckLeftSeconds = 7, kDuckRightSeconds = 9;
// The turn is meant to look instant: it is a scale change too short to be seen, run as a step of
// the sequence.
constexpr float kDuckTurnSeconds = 0.0001f;

// The princess: the overlays sit on the pool layer above her layers.
constexpr SpriteRow kDrinkingOverlay{"chair-body01.png", {702, 618}, stretched(), kCentre, 1};
constexpr SpriteRow kRestingOverlay{"chair-body01.png", {704, 618}, stretched(), kCentre, 1};
constexpr SpriteRow kBody{"chair-body.png", Pool_View::kChairSeat};
constexpr SpriteRow kEyeWhiteLeft{"girl_eyeback_L_02.png", {704, 709}, stretched(1.02f, 1.02f)};
constexpr SpriteRow kEyeWhiteRight{"girl_eyeback_R_02.png", {733, 708}, stretched(1.25f, 1.25f)};
constexpr SpriteRow kEyeballLeft{"girl_eyeball_L_02.png", {703, 711}};
constexpr SpriteRow kEyeballRight{"girl_eyeball_R_02.png", {733, 709}};
// The eye parts, face and hair are stacked by the order in which buildCharacter adds them, so the
// face goes over the eyeballs. The lips have a z of 2.
constexpr SpriteRow kFace{"face_0f_girl_02.png", {714, 621}, stretched(), kBottomCentre};
constexpr SpriteRow kHair{"hair_of_girl_02.png", {714, 622}, stretched(), kBottomCentre};
constexpr SpriteRow kLips{"girl_lips_1_02.png", {718, 684}, fit(), kCentre, 2};
constexpr SpriteRow kEyelids{"YEani_1.png", {714, 694}};

// --- Idle life ----------------------------------------------------------------

constexpr const char* kWaterFrameFormat = "water_%d.png";
constexpr int kWaterFrames = 11;
constexpr float kWaterFrameTime = 0.1f;

constexpr const char* kSmile[] = {"p3_girl_lips_3_02.png", "girl_lips_1_02.png", "girl_lips_1_02.png",
                                  "p3_girl_lips_3_02.png"};
constexpr FrameStrip kSmileStrip{kSmile, 0.5f};

constexpr const char* kGreeting = "wow this place is so good.mp3";
constexpr float kGreetingDelay = 1.0f;
constexpr Vec2 kPointerOut{920, 536};
constexpr Vec2 kPointerBack{900, 536};

// Her lines on the chair and in the water; nothing waits for their end.
constexpr VoiceLine kChairLines[] = {
    {"i feel like drinking something.mp3"}, {"let me do some swimming.mp3"},   {"i shall have fresh coconut.mp3"},
    {"let me play with the ball.mp3"},      {"wow this place is so good.mp3"},
};
constexpr VoiceLine kWaterLines[] = {
    {"i had a great time.mp3"},          {"it's so much fun here.mp3"},
    {"the water is clean and nice.mp3"}, {"let me have something to drink.mp3"},
    {"hehe i'm enjoying it.mp3"},
};
constexpr float kVoiceIntervalMin = 4, kVoiceIntervalSpan = 6;

constexpr const char* kSparkle = "ToolComplate.plist";

// A random number in [0, 1].
float unitRandom() { return float(engine::randomFraction()); }

// The value r is fixed when the action is built, so a prop repeats with the same pause for good. A
// wobble of 1.2 + 0.3 * r with r = 0.5 waits 1.35 s each time.
ActionPtr propMotion(const PropMotion& m, float r) {
    const float fit = layout::fit();
    const float step = layout::dx(m.amount);
    ActionPtr pause = delayTime(m.pause + m.randomPause * r);
    switch (m.kind) {
        case PropMotion::Kind::Wobble:
            // The four steps add up to zero, so the prop doesn't drift however often this repeats.
            // With +4 it goes to +4, 0, +4 and 0, swinging to one side only; a negative first step
            // chooses the other side.
            return repeatForever(sequence(std::move(pause), moveBy(0.1f, {step, 0}), moveBy(0.2f, {-step, 0}),
                                          moveBy(0.2f, {step, 0}), moveBy(0.1f, {-step, 0})));
        case PropMotion::Kind::Bounce:
            // The scales are absolute and the last one is the plain fit, so each round starts from
            // the same size. The motion takes 0.6 s after the pause.
            return repeatForever(sequence(std::move(pause), scaleTo(0.2f, 0.9f * fit), scaleTo(0.1f, fit),
                                          scaleTo(0.2f, 0.95f * fit), scaleTo(0.1f, fit)));
        case PropMotion::Kind::Rock:
            // The prop leans to one side and comes back upright without swinging past it. With
            // rock(-2, 3) it takes 3 s to reach -2 degrees and 3 s to return.
            return repeatForever(sequence(std::move(pause), rotateTo(m.seconds, m.amount), rotateTo(m.seconds, 0)));
    }
    return nullptr;
}

// It tilts while it breathes in and out twice in 3.4 s.
ActionPtr umbrellaMotion() {
    const float fit = layout::fit();
    // In each spawn the two scale steps last as long as the tilt, 0.6 + 0.6 = 1.2 s and 1.1 + 1.1
    // = 2.2 s, so tilt and breath end together. Changing one time means changing the other.
    return repeatForever(sequence(spawn(rotateTo(1.2f, -5), sequence(scaleTo(0.6f, 0.98f * fit), scaleTo(0.6f, fit))),
                                  spawn(rotateTo(2.2f, 0), sequence(scaleTo(1.1f, 0.98f * fit), scaleTo(1.1f, fit)))));
}

ActionPtr toyPulse(float pause) {
    const float fit = layout::fit();
    // The pulse itself takes 0.6 s; with the ball's pause of 0.4 s that makes a beat of 1 s.
    return repeatForever(
        sequence(delayTime(pause), scaleTo(0.2f, 1.1f * fit), scaleTo(0.2f, 0.9f * fit), scaleTo(0.2f, fit)));
}

ActionPtr drinkPulse() {
    const float fit = layout::fit();
    return repeatForever(
        sequence(scaleTo(0.2f, 0.9f * fit), scaleTo(0.2f, fit), scaleTo(0.1f, 1.05f * fit), scaleTo(0.1f, fit)));
}

// Left for 7 s, turn, right for 9 s, turn; twice, forever (a 32 s cycle).
ActionPtr duckPatrol() {
    // The turns set the whole scale, so they need the stretched x and y of the sprite. A negative
    // x mirrors the picture, and the positive one turns it back.
    const float x = layout::stretchedX();
    const float y = layout::stretchedY();
    const float paddle = layout::dx(kDuckPaddle);
    std::vector<ActionPtr> steps;
    for (int lap = 0; lap < 2; ++lap) {
        // Both ways have the same length and differ only in time, so a lap ends where it began:
        // 980 units in 7 s is 140 a second to the left, in 9 s about 109 to the right.
        steps.push_back(moveBy(kDuckLeftSeconds, {-paddle, 0}));
        steps.push_back(scaleTo(kDuckTurnSeconds, -x, y));
        steps.push_back(moveBy(kDuckRightSeconds, {+paddle, 0}));
        steps.push_back(scaleTo(kDuckTurnSeconds, x, y));
    }
    return repeatForever(sequence(std::move(steps)));
}

}  // namespace

std::unique_ptr<Scene> Pool_View::scene() { return makeScreenScene<Pool_View>(); }

bool Pool_View::init() {
    if (!ScreenLayer::init()) return false;
    setTouchEnabled(true);
    rig_.configure(kPoolViewRig);
    sparkles_.configure(kSparkle, kSparkleZ);
    touchGate_.attachLayer(this);

    backdrop_.configure(kPoolViewBackdrop);
    backdrop_.buildBackground(this, {this, &Pool_View::bg_anim});
    // The greeting timer may be set before hintPointer exists, because it fires only after the
    // delay, when init has long built the scenery.
    scheduleOnce(&Pool_View::indicationAction, kGreetingDelay);

    if (auto panel = SettingPanal::create()) panel_ = addChild(std::move(panel), SettingPanal::kZOrder);

    // Sprites of equal z are drawn in the order they are added, so the order of these three calls
    // puts the toys over the scenery and her over both.
    buildScenery();
    buildToysAndDrink();
    buildCharacter();

    rig_.startBlinking({this, &Pool_View::eye_animation_girl});
    scheduleChairVoices();
    // She starts breathing only once she has been somewhere.
    finishBuild();
    return true;
}

namespace {
// Both mayShow in buildScenery and water_ani take their frames from here, so the pictures named in
// advance are the ones played. They run from water_1.png to water_11.png, 1.1 s a round.
Animation waterCycle() {
    Animation cycle;
    for (int n = 1; n <= kWaterFrames; ++n) {
        char picture[24];
        std::snprintf(picture, sizeof picture, kWaterFrameFormat, n);
        cycle.frames.emplace_back(picture);
    }
    cycle.delayPerFrame = kWaterFrameTime;
    return cycle;
}
}  // namespace

void Pool_View::buildScenery() {
    // It is added first but still lies on top of the scenery, because its z is 1000.
    hintPointer = addSpriteRow(this, kHintPointer);
    hintPointer->setRotation(kHintPointerRotation);
    mouthArea = addSpriteRow(this, kMouthArea);
    // Hiding the sprite keeps its bounding box, which is all that is wanted of it.
    mouthArea->setVisible(false);
    umbrella = addSpriteRow(this, kUmbrella);
    umbrella->runAction(umbrellaMotion());
    deckChair = addSpriteRow(this, kDeckChair);
    buildProps();
    addSpriteRow(this, kBackgroundOverlay);
    water = addSpriteRow(this, kWater);
    water->mayShow(waterCycle().frames);
    addSpriteRow(this, kFrontStrip);
    scheduleOnce(&Pool_View::water_ani, kWaterCycleDelay);
    for (const SpriteRow& plant : kPlants) addSpriteRow(this, plant);
}

void Pool_View::buildProps() {
    for (size_t i = 0; i < std::size(kProps); ++i) {
        const PropRow& prop = kProps[i];
        char picture[40];
        // The number starts at 1: index 0 gives obj01_on_down_o2.png, index 9 gives
        // obj010_on_down_o2.png.
        std::snprintf(picture, sizeof picture, kPropPictureFormat, int(i + 1));
        Sprite* sprite = addSpriteRow(this, {picture, prop.position, stretched(), prop.anchor});
        // The draw is kept as well as used, so propRhythm can tell which pause a prop was given.
        propRhythm_[i] = unitRandom();
        sprite->runAction(propMotion(prop.motion, propRhythm_[i]));
        props_[i] = sprite;
    }
    // Raising waits until the whole row of props has been added at the same z. In the present
    // table this moves just prop 6, to z 2.
    for (size_t i = 0; i < std::size(kProps); ++i)
        if (kProps[i].raisedZ != 0) reorderChild(props_[i], kProps[i].raisedZ);
}

void Pool_View::buildToysAndDrink() {
    ball = addSpriteRow(this, kBallRow);
    ball->runAction(toyPulse(kBallPause));
    ballHitArea = addSpriteRow(this, kBallHitArea);
    ballHitArea->setVisible(false);
    ballShadow = addSpriteRow(this, kBallShadow);
    // The shadow gets the same pause as the ball and starts with it, so the two pulse together.
    // Giving either a different pause would pull them apart.
    ballShadow->runAction(toyPulse(kBallPause));
    tube = addSpriteRow(this, kTubeRow);
    tubeRhythm_ = unitRandom();
    // The tube waits between 0.4 and 0.8 s, depending on its own draw, so it usually pulses out of
    // step with the ball.
    tube->runAction(toyPulse(kTubePause + kTubeRandomPause * tubeRhythm_));
    duck = addSpriteRow(this, kDuck);
    duck->runAction(duckPatrol());
    drinkOnTable = addSpriteRow(this, kDrinkOnTable);
    drinkOnTable->setOpacity(255);
    drinkOnTable->runAction(drinkPulse());
    drinkInHand = addSpriteRow(this, kDrinkInHand);
    // Two sprites at the same home stand for the one drink, and opacity tells them apart: at the
    // start the one on the table is fully visible and the one in her hand is not.
    drinkInHand->setOpacity(0);
}

void Pool_View::buildCharacter() {
    // The body layer is added before the head layer, so her head is drawn over her body.
    bodyLayer = addCharacterLayer(this);
    headLayer = addCharacterLayer(this);
    drinkingOverlay = addSpriteRow(this, kDrinkingOverlay);
    // She starts out resting on the chair, so only the resting overlay is left visible.
    drinkingOverlay->setVisible(false);
    restingOverlay = addSpriteRow(this, kRestingOverlay);

    bodySprite = addSpriteRow(bodyLayer, kBody);
    eyeWhiteLeft = addSpriteRow(headLayer, kEyeWhiteLeft);
    eyeWhiteRight = addSpriteRow(headLayer, kEyeWhiteRight);
    eyeballLeft = addSpriteRow(headLayer, kEyeballLeft);
    eyeballRight = addSpriteRow(headLayer, kEyeballRight);
    face = addSpriteRow(headLayer, kFace);
    hair = addSpriteRow(headLayer, kHair);
    lips = addSpriteRow(headLayer, kLips);
    eyelids = addSpriteRow(headLayer, kEyelids);

    // Rest positions are the eyeballs' places in the head layer, wherever the layer goes.
    rig_.attachEyes(eyeballLeft, eyeballRight);
    rig_.attachEyelids(eyelids);
    rig_.attachLayers(bodyLayer, headLayer);
    lips->mayShow(kSmile);
    nameSwimFrames();
    nameDrinkFrames();
}

Sprite* Pool_View::prop(int number) const {
    // Numbers count from 1 as in the picture names: 1 to 11 give a sprite, while 0 or 12 gives
    // null.
    return number >= 1 && number <= int(std::size(props_)) ? props_[number - 1] : nullptr;
}

float Pool_View::propRhythm(int number) const {
    // A number out of range gives 0, which is also a possible draw, so the result alone can't show
    // that the number was wrong.
    return number >= 1 && number <= int(std::size(propRhythm_)) ? propRhythm_[number - 1] : 0;
}

// --- Idle life ----------------------------------------------------------------

void Pool_View::bg_anim() { backdrop_.startCycle(); }

// A single timer call starts this, and the action then repeats by itself. Calling it again would
// add a second cycle on the same sprite.
void Pool_View::water_ani() { water->runAction(repeatForever(animate(waterCycle()))); }

void Pool_View::indicationAction() {
    // The greeting is played before the drink is checked, so she speaks even when the pointer is
    // no longer needed.
    audio().playEffect(kGreeting);
    if (drinkState != DrinkState::Waiting) return;  // the drink was already taken: the pointer stays hidden
    hintPointer->runAction(repeatForever(sequence(easeBackIn(moveTo(0.5f, layout::pos(kPointerOut))),
                                                  easeBackInOut(moveTo(0.5f, layout::pos(kPointerBack))))));
}

void Pool_View::eye_animation_girl() { rig_.blink(); }

void Pool_View::fun_eyeRotateStart(Vec2 point) { rig_.eyesFollow(point); }

void Pool_View::fun_eyeRotateStop() {
    // This has to come first: since it stops the eyeballs' actions, a fade started before it would
    // be lost.
    rig_.eyesGlideBack();
    // The glide stopped every action of the eyeballs, a fade with the rest of
    // her face included; that fade goes on from where it was.
    for (Sprite* eye : {eyeballLeft, eyeballRight}) {
        // Both opacities become int before the subtraction, so a falling fade gives a negative
        // difference that abs can turn round.
        const int gap = std::abs(int(eye->opacity()) - int(eyeballOpacity_));
        // The time shrinks with the distance left, which keeps the speed of the fade. From 204 to
        // 255 the gap is 51, so a fifth of eyeballFadeSeconds_ remains. With no gap there is
        // nothing to resume.
        if (gap != 0) eye->runAction(fadeTo(eyeballFadeSeconds_ * float(gap) / 255, eyeballOpacity_));
    }
}

void Pool_View::Character_Breathing() { rig_.breathe(); }

void Pool_View::on_chair_sound() {
    // A line that falls due while the gate is closed is skipped, not saved up; the timer goes on
    // and the next call tries again.
    if (touchGate_.isClosed()) return;
    audio().playEffect(VoiceSet(kChairLines).draw().file);
}

void Pool_View::in_water_sound() {
    if (touchGate_.isClosed()) return;
    audio().playEffect(VoiceSet(kWaterLines).draw().file);
}

float Pool_View::drawVoiceInterval() {
    // With a draw of 0.5 the interval is 4 + 6 * 0.5 = 7 s. It is drawn when the timer is set, not
    // before each line, so the lines then come evenly until the next scheduling.
    voiceInterval_ = kVoiceIntervalMin + kVoiceIntervalSpan * unitRandom();
    return voiceInterval_;
}

// Each scheduling draws a new interval, between 4 and 10 s.
void Pool_View::scheduleChairVoices() { schedule(&Pool_View::on_chair_sound, drawVoiceInterval()); }
void Pool_View::scheduleWaterVoices() { schedule(&Pool_View::in_water_sound, drawVoiceInterval()); }

void Pool_View::addSparkle(Vec2 position) {
    lastSparkle = sparkles_.show(this, sparkles_.make(position), {layout::stretchedX(), layout::stretchedY()});
}

void Pool_View::smile() { lips->runAction(animate(kSmileStrip.animation())); }

// --- Touches and the back key -------------------------------------------------

void Pool_View::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    lastTouch_ = touchLocation(touches);
    // The drink is tried before swimReady is looked at, and drinkState isn't checked here either,
    // so tapDrink is called for a hit in any state.
    if (drinkOnTable->boundingBox().containsPoint(lastTouch_)) tapDrink();
    // While she vanishes from the water the toys wait: she is on her way to the chair.
    if (swimReady == SwimReady::Ready && !isVanishing()) tapToys(lastTouch_);
}

void Pool_View::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    lastTouch_ = touchLocation(touches);
    // Her eyes follow the finger whether or not it is carrying the drink; only the drag depends on
    // drinkState.
    fun_eyeRotateStart(lastTouch_);
    if (drinkState == DrinkState::InHand) dragDrink(lastTouch_);
}

void Pool_View::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    lastTouch_ = touchLocation(touches);
    const Vec2 gl = touches.front()->location();
    engine::log("posx == %3.0f and posy== %3.0f", gl.x, gl.y);
    // The eyes are released at the end of any touch, even one that never moved, so
    // fun_eyeRotateStop must cope with eyes that are already at rest.
    fun_eyeRotateStop();
    if (drinkState == DrinkState::InHand) putDrinkBack();
}
