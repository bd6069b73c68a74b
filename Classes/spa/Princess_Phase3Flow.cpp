// The course of the spa: which feature each touch phase reaches and in what
// order, the hint hand that shows the child the next thing to do, and the idle
// voice lines that call the child back when nothing happens.

#include <iterator>

#include "Princess_Phase3.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"

using namespace engine;

namespace {

constexpr const char* kFillPrompt = "fill the tub with water.mp3";
constexpr const char* kIdleLines[] = {
    "come on join me.mp3",
    "hey i wanna relax.mp3",
    "i'm having fun and waiting for you.mp3",
};

// The hint hand at the tap: it taps downwards with a bounce.
constexpr Vec2 kTapHintPlace{810, 330};
constexpr Vec2 kTapHintLow{810, 310};
constexpr Vec2 kTapHintHigh{810, 340};
constexpr float kTapHintRotation = 180;
constexpr float kTapHintSeconds = 0.7f;

// A stroke from `from` to `to`, then a jump back to `from`.
struct HintStroke {
    Vec2 from;
    Vec2 to;
};
constexpr HintStroke kHairHint{{915, 112}, {581, 469}};  // from the hair buttons to the head
constexpr HintStroke kFaceHint{{306, 77}, {551, 301}};   // from the face buttons (and the plate) to the face
constexpr HintStroke kHairWashHint{{228, 368}, {573, 473}};  // from the shower and towel to the hair
constexpr HintStroke kFaceWashHint{{179, 337}, {573, 423}};  // ... to the face
constexpr float kStrokeSeconds = 1, kStrokeWait = 0.25f, kStrokeBack = 0.01f;

// At the decoration panel the hand pulses in place.
constexpr Vec2 kDecorationHintPlace{906, 276};
constexpr float kDecorationHintPulse = 0.9f, kDecorationHintSeconds = 0.5f;

void runStroke(Sprite* hand, const HintStroke& stroke) {
    hand->setPosition(layout::pos(stroke.from));
    hand->runAction(repeatForever(sequence(moveTo(kStrokeSeconds, layout::pos(stroke.to)), delayTime(kStrokeWait),
                                           moveTo(kStrokeBack, layout::pos(stroke.from)), delayTime(kStrokeWait))));
}

}  // namespace

// --- Touches ------------------------------------------------------------------------

void Princess_Phase3::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    stopIdleSound();

    if (sun && sun->boundingBox().containsPoint(touchPoint))
        pulseSun();
    else if (tapButton->boundingBox().containsPoint(touchPoint))
        touchTap();

    // Hair buttons 3, 2, 1: a pick ends the handling of this touch.
    for (int k = 3; k >= 1; --k) {
        Sprite* button = hairButtons[size_t(k - 1)];
        if (button->boundingBox().containsPoint(touchPoint) && button->isVisible() && !hairMaskOn) {
            pickHairButton(k);
            return;
        }
    }
    // Face buttons 3, 2, 1: a pick goes on to the decoration buttons only.
    bool toDecorations = false;
    for (int k = 3; k >= 1 && !toDecorations; --k) {
        Sprite* button = faceButtons[size_t(k - 1)];
        if (button->boundingBox().containsPoint(touchPoint) && button->isVisible() && !faceMaskOn) {
            pickFaceButton(k);
            toDecorations = true;
        }
    }
    const bool washing = stepNo == 2 || stepNo == 3;
    if (!toDecorations && washing && towel->boundingBox().containsPoint(touchPoint)) {
        pickTowel();
        toDecorations = true;
    }
    if (!toDecorations && washing && shower->boundingBox().containsPoint(touchPoint)) toDecorations = pickShower();
    if (!toDecorations && foodPlate->isVisible() && foodPlate->boundingBox().containsPoint(touchPoint)) pickFoodPiece();

    for (int i = 0; i < int(decorationButtons.size()); ++i) {
        if (decorationButtons[size_t(i)]->boundingBox().containsPoint(touchPoint)) {
            chooseDecoration(i);
            break;
        }
    }
}

void Princess_Phase3::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    charEyeRotateStart(touchPoint);
    if (foodInHand) carryFoodPiece();
    if (stepNo == 2)
        dragHairBrush();
    else if (stepNo == 3)
        dragFaceBrush();
    if (towelInHand)
        carryTowel();
    else if (showerInHand)
        carryShower();
}

void Princess_Phase3::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    // The layer sits at the origin: its space is the GL space.
    touchPoint = convertToWorldSpace(touchLocation(touches));
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
    charEyeRotateStop();
    if (!tapOpen) startIdleSound(4);
    if (foodInHand) putBackFoodPiece();
    putBackFaceBrush();
    putBackHairBrush();
    if (showerInHand)
        putBackShower();
    else if (towelInHand)
        putBackTowel();
}

// The system took the finger away (a call, a dialog): what it held goes back
// as if it had been lifted.
void Princess_Phase3::touchesCancelled(const TouchSet& touches) { touchesEnded(touches); }

// --- Hint hand ------------------------------------------------------------------------

void Princess_Phase3::hideHintHand() { hintHand->setVisible(false); }

void Princess_Phase3::handIndicationView() {
    hintHand->stopAllActions();
    hintHand->setVisible(true);
    switch (stepNo) {
        case 1:
            // The prompt plays once per visit, with the first tap hint, and
            // only while the tub is still to be filled.
            if (fillVoiceId == 0 && !tapOpen && !tapDone) fillVoiceId = audio().playEffect(kFillPrompt);
            hintHand->setPosition(layout::pos(kTapHintPlace));
            hintHand->setRotation(kTapHintRotation);
            hintHand->runAction(repeatForever(sequence(easeBounceOut(moveTo(kTapHintSeconds, layout::pos(kTapHintLow))),
                                                       moveTo(kTapHintSeconds, layout::pos(kTapHintHigh)),
                                                       easeBounceOut(moveTo(kTapHintSeconds, layout::pos(kTapHintLow))))));
            break;
        case 2:
            hintHand->setRotation(0);
            runStroke(hintHand, kHairHint);
            break;
        case 3:
        case 5:
            hintHand->setRotation(0);
            runStroke(hintHand, kFaceHint);
            break;
        case 4: {
            hintHand->setRotation(0);
            hintHand->setPosition(layout::pos(kDecorationHintPlace));
            const float sx = layout::stretchedX(), sy = layout::stretchedY();
            hintHand->runAction(repeatForever(sequence(
                scaleTo(kDecorationHintSeconds, kDecorationHintPulse * sx, kDecorationHintPulse * sy),
                scaleTo(kDecorationHintSeconds, sx, sy))));
            break;
        }
        default:
            break;
    }
    engine::log("STEP NO : %d", stepNo);
}

void Princess_Phase3::towelHandIndi() {
    hintHand->stopAllActions();
    hintHand->setVisible(true);
    hintHand->setRotation(0);
    if (stepNo == 2)
        runStroke(hintHand, kHairWashHint);
    else if (stepNo == 3)
        runStroke(hintHand, kFaceWashHint);
}

// --- Idle voice lines -----------------------------------------------------------------

void Princess_Phase3::idleSound() {
    audio().stopAllEffects();
    audio().playEffect(kIdleLines[engine::arc4random() % std::size(kIdleLines)]);
}

void Princess_Phase3::startIdleSound(int base) {
    startIdleSoundEvery(float(engine::arc4random() % 3 + unsigned(base)));
}

void Princess_Phase3::startIdleSoundEvery(float seconds) {
    idleInterval_ = seconds;
    schedule(&Princess_Phase3::idleSound, seconds);
}

void Princess_Phase3::stopIdleSound() { unschedule(&Princess_Phase3::idleSound); }
