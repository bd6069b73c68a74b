// The swims: a tap on the ball or the tube sends her from the deck chair (or
// from the other toy) into the water, where she floats with the toy; a drink
// tap in the water fades her out and brings her back to the chair.

#include "Pool_View.h"

#include "RigValues.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kSwimSound = "swim in water.mp3";
constexpr const char* kSparkleSound = "GLARES.mp3";
constexpr const char* kToyPickSound = "water tube & Ball pick.mp3";

// Five strokes twice, then the toy's frame, which she keeps while floating.
constexpr float kStrokeTime = 0.25f;
// clang-format off
constexpr const char* kSwimToBall[] = {
    "swimming01.png", "swimming02.png", "swimming03.png", "swimming04.png", "swimming05.png",
    "swimming01.png", "swimming02.png", "swimming03.png", "swimming04.png", "swimming05.png",
    "body_ball_02.png",
};
constexpr const char* kSwimToTube[] = {
    "swimming01.png", "swimming02.png", "swimming03.png", "swimming04.png", "swimming05.png",
    "swimming01.png", "swimming02.png", "swimming03.png", "swimming04.png", "swimming05.png",
    "body_tube_02.png",
};
// clang-format on

// Where the body sprite heads for, from the toy's place.
constexpr Vec2 kBallApproach{-150, 20};
constexpr Vec2 kTubeApproach{-150, 0};

// The head layer while she floats with each toy.
constexpr Vec2 kHeadWithBall{-150, -310};
constexpr Vec2 kHeadWithTube{-143, -320};

constexpr Vec2 kDrinkingOverlayOnReturn{702, 616};

constexpr float kFadeSeconds = 0.3f;
constexpr float kEyeballFadeInSeconds = 0.1f;

}  // namespace

bool Pool_View::isVanishing() const { return isScheduled(&Pool_View::fade_on_chair1); }

bool Pool_View::sitsOnChair() const {
    return swimReady == SwimReady::Ready && drinkStep != DrinkStep::InWater && !isVanishing();
}

// Both boxes may hold the point: she sets off for the ball, then for the
// tube, and the tube (started last) is where she ends up.
void Pool_View::tapToys(Vec2 point) {
    if (swimReady != SwimReady::Ready) return;
    if (ballHitArea->boundingBox().containsPoint(point)) swimTo(kBall);
    if (tube->boundingBox().containsPoint(point)) swimTo(kTube);
}

// Named while the screen is built, so the strokes are ready with it.
void Pool_View::nameSwimFrames() {
    bodySprite->mayShow(kSwimToBall);
    bodySprite->mayShow(kSwimToTube);
}

void Pool_View::swimTo(SwimToy toy) {
    audio().playEffect(kTapSound);
    audio().playEffect(kSwimSound);
    touchGate_.close();
    headLayer->setVisible(false);
    restingOverlay->setVisible(false);
    bodySprite->setPosition(layout::pos(kSwimStart));

    const bool toBall = toy == kBall;
    const FrameStrip strokes{
        toBall ? std::span<const char* const>(kSwimToBall) : std::span<const char* const>(kSwimToTube), kStrokeTime};
    const Vec2 target =
        toBall ? ball->position() + layout::pos(kBallApproach) : tube->position() + layout::pos(kTubeApproach);
    bodySprite->runAction(spawn(animate(strokes.animation()), moveTo(kSwimSeconds, target)));
    scheduleOnce(&Pool_View::body_pos1, kSwimSeconds);

    swimToy = toy;
    swimReady = SwimReady::Swimming;
    if (toBall)
        bringTubeHome();
    else
        bringBallHome();
}

void Pool_View::bringBallHome() {
    ball->setOpacity(255);
    ballShadow->setOpacity(255);
    ballHitArea->setPosition(ball->position() + layout::pos(kBallHitOffset));
}

void Pool_View::bringTubeHome() {
    tube->setOpacity(255);
    tube->setPosition(layout::pos(kTubeHome));
}

void Pool_View::body_pos1() {
    audio().playEffect(kSparkleSound);
    audio().playEffect(kToyPickSound);
    unschedule(&Pool_View::on_chair_sound);
    scheduleWaterVoices();
    headLayer->setVisible(true);
    touchGate_.open();
    CharacterRig::breathe(bodyLayer, kPoolFloatingBodyBreath);
    addSparkle(bodySprite->position());
    drinkStep = DrinkStep::InWater;
    floatWith(SwimToy(swimToy));
    swimReady = SwimReady::Ready;
    smile();
}

// She floats at the same place with either toy; the toy she holds leaves its spot.
void Pool_View::floatWith(SwimToy toy) {
    if (toy == kBall) {
        bodySprite->setPosition(layout::pos(kFloating));
        headLayer->setPosition(layout::pos(kHeadWithBall));
        CharacterRig::breathe(headLayer, kPoolFloatingHeadBreathWithBall);
        ball->setOpacity(0);
        ballShadow->setOpacity(0);
        ballHitArea->setPosition(layout::pos(kParked));
        swimToy = kNoToy;
    } else if (toy == kTube) {
        bodySprite->setPosition(layout::pos(kFloating));
        headLayer->setPosition(layout::pos(kHeadWithTube));
        // Her head settles 2 units left of where it was put.
        CharacterRig::breathe(headLayer, kPoolFloatingHeadBreathWithTube);
        tube->setOpacity(0);
        tube->setPosition(layout::pos(kParked));
        swimToy = kNoToy;
    }
}

void Pool_View::fadeCharacter(uint8_t opacity, float seconds, float eyeballSeconds) {
    for (Node* part : {static_cast<Node*>(bodySprite), static_cast<Node*>(face), static_cast<Node*>(eyeWhiteLeft),
                       static_cast<Node*>(eyeWhiteRight)})
        part->runAction(fadeTo(seconds, opacity));
    eyeballOpacity_ = opacity;
    eyeballFadeSeconds_ = eyeballSeconds;
    eyeballLeft->runAction(fadeTo(eyeballSeconds, opacity));
    eyeballRight->runAction(fadeTo(eyeballSeconds, opacity));
    for (Node* part : {static_cast<Node*>(lips), static_cast<Node*>(eyelids), static_cast<Node*>(hair)})
        part->runAction(fadeTo(seconds, opacity));
}

void Pool_View::fade_on_chair() { fadeCharacter(0, kFadeSeconds, kFadeSeconds); }

void Pool_View::fade_on_chair1() {
    unschedule(&Pool_View::in_water_sound);
    scheduleChairVoices();

    drinkingOverlay->runAction(fadeTo(kFadeSeconds, 255));
    fadeCharacter(255, kFadeSeconds, kEyeballFadeInSeconds);
    bodySprite->runAction(animate(kSeatedStrip.animation()));
    headLayer->setVisible(true);
    headLayer->setPosition(layout::pos({0, 0}));

    drinkingOverlay->setPosition(layout::pos(kDrinkingOverlayOnReturn));
    drinkingOverlay->setScale(layout::stretchedX(), layout::stretchedY());
    drinkingOverlay->setVisible(false);
    bodySprite->setPosition(layout::pos(kChairSeat));
    bodySprite->setScale(layout::stretchedX(), layout::stretchedY());

    putDrinkInReach();

    audio().playEffect(kSparkleSound);
    addSparkle(bodySprite->position());
    Character_Breathing();
    restingOverlay->setVisible(true);
}
