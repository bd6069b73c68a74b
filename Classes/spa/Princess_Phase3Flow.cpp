// The course of the spa: which feature each touch phase reaches and in what
// order, the hint hand that shows the child the next thing to do, and the idle
// voice lines that call the child back when nothing happens.

#include <iterator>

#include "Princess_Phase3.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Log.h"
#include "core/Random.h"

using namespace engine;

namespace {

constexpr const char* kFillPrompt = "fill the tub with water.mp3";
constexpr VoiceLine kIdleLines[] = {
    {"come on join me.mp3"},
    {"hey i wanna relax.mp3"},
    {"i'm having fun and waiting for you.mp3"},
};

// A stroke takes a second, waits a quarter, jumps back and waits again.
constexpr float kStrokeSeconds = 1, kStrokeWait = 0.25f, kStrokeBack = 0.01f;
constexpr HintRow stroke(int32_t step, Vec2 from, Vec2 to) {
    return {step, HintMotion::Stroke, from, 0, to, {}, kStrokeSeconds, 1, kStrokeWait, kStrokeBack};
}

// What the hand shows at each step (by stepNo): at the tap it taps downwards
// with a bounce; for the masks and the food it strokes from the buttons (and
// the plate) to the head or the face; at the decoration panel it pulses in
// place. A later step shows the hand where it was, still.
constexpr HintRow kStepHints[] = {
    {SpaStep::Tub, HintMotion::Tap, {810, 330}, 180, {810, 310}, {810, 340}, 0.7f},
    stroke(SpaStep::HairMask, {915, 112}, {581, 469}),
    stroke(SpaStep::FaceMask, {306, 77}, {551, 301}),
    {SpaStep::Decoration, HintMotion::Pulse, {906, 276}, 0, {}, {}, 0.5f, 0.9f},
    stroke(SpaStep::Food, {306, 77}, {551, 301}),
};
// What the hand shows once a mask is on: from the shower to the hair, then to
// the face. Both start on the shower below the towel: a touch inside the
// towel's box goes to the towel first, which takes nothing before the lather.
constexpr HintRow kWashHints[] = {
    stroke(SpaStep::HairMask, {228, 337}, {573, 473}),
    stroke(SpaStep::FaceMask, {179, 337}, {573, 423}),
};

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
    const bool washing = stepNo == SpaStep::HairMask || stepNo == SpaStep::FaceMask;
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
    if (stepNo == SpaStep::HairMask)
        dragHairBrush();
    else if (stepNo == SpaStep::FaceMask)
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
    // The prompt plays once per visit, with the first tap hint, and only
    // while the tub is still to be filled.
    if (stepNo == SpaStep::Tub && fillVoiceId == 0 && !tapOpen && !tapDone)
        fillVoiceId = audio().playEffect(kFillPrompt);
    if (const HintRow* row = HintHand::find(kStepHints, stepNo)) hint_.point(*row);
    engine::log("STEP NO : %d", stepNo);
}

void Princess_Phase3::towelHandIndi() {
    hintHand->stopAllActions();
    hintHand->setVisible(true);
    hintHand->setRotation(0);
    if (const HintRow* row = HintHand::find(kWashHints, stepNo)) hint_.point(*row);
}

// --- Idle voice lines -----------------------------------------------------------------

void Princess_Phase3::idleSound() {
    audio().stopAllEffects();
    audio().playEffect(VoiceSet(kIdleLines).draw().file);
}

void Princess_Phase3::startIdleSound(int base) {
    startIdleSoundEvery(float(engine::arc4random() % 3 + unsigned(base)));
}

void Princess_Phase3::startIdleSoundEvery(float seconds) {
    idleInterval_ = seconds;
    schedule(&Princess_Phase3::idleSound, seconds);
}

void Princess_Phase3::stopIdleSound() { unschedule(&Princess_Phase3::idleSound); }
