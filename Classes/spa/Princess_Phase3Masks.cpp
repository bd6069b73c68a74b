// The hair and face masks and the clock that lets them set: steps 2 and 3 of
// the spa. Each step brings three mask buttons on screen; a pick puts the
// mask's brush under the finger, and when the brush reaches the head (hair) or
// the face it paints the mask on in a fixed stroke pattern while the mask is
// wiped in from the top. A clock then runs while the mask sets; after it the
// shower and the towel wash it off (Princess_Phase3Wash.cpp).

#include <cstdio>
#include <iterator>

#include "Princess_Phase3.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kStepChime = "2.sparcle for dangling light.mp3";
constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kBrushSound = "hair brush.mp3";
constexpr const char* kHairVoice = "hey i love that shampoo.mp3";
constexpr const char* kClockSound = "Time clock.mp3";
constexpr const char* kHairMaskFormat = "hairMaskPhase3_mask0%d.png";
constexpr const char* kFaceMaskFormat = "faceMaskPhase3_mask0%d.png";

constexpr float kHintAfterStepStart = 2;
constexpr float kArriveSeconds = 2;  // the hair shelf and buttons bounce in
constexpr float kButtonPulse = 0.95f, kButtonPulseSeconds = 1;
constexpr float kFaceButtonJumpHeight = 40, kFaceButtonJumpSeconds = 0.6f, kFaceButtonJumpStagger = 0.2f;
constexpr float kPickedButtonScale = 1.05f, kPickedButtonSeconds = 0.2f;

// Where the brush sits against the finger, in design units.
constexpr Vec2 kHairBrushPicked{-45, 9}, kHairBrushDragged{-45, 35};
constexpr Vec2 kFaceBrushPicked{55, 5}, kFaceBrushDragged{55, 30};
constexpr Vec2 kHairSparkle{20, -40};  // from headTarget
constexpr Vec2 kFaceSparkle{-10, 0};   // from faceTarget

// The masks, wiped in from the top edge downwards over 2.4 s.
constexpr Vec2 kHairMaskPlace{619, 396};
constexpr int kHairMaskZ = 100;  // over everything else of the head, bubbles included
constexpr Vec2 kFaceMaskPlace{623, 408};
constexpr int kFaceMaskZ = 1;  // over the face and eyelids, under the lips and hair
constexpr float kWipeSeconds = 2.4f;

// The brush strokes: a jump to the first point, then a move to each of the others.
constexpr Vec2 kHairStrokes[] = {
    {585, 521}, {650, 522}, {571, 489}, {650, 493}, {558, 468}, {660, 459},
    {553, 440}, {662, 418}, {564, 391}, {647, 388}, {578, 374}, {591, 338},
};
constexpr float kHairStrokeSeconds = 0.2f;
constexpr Vec2 kFaceStrokes[] = {
    {495, 479}, {563, 478}, {540, 478}, {539, 435}, {490, 431}, {570, 429}, {509, 406}, {558, 406}, {537, 400},
};
constexpr float kFaceStrokeSeconds = 0.3f;

// After an application: the brush shrinks back to its button, the buttons leave.
constexpr float kBrushBackAfter = 2.5f, kBrushShrinkSeconds = 0.4f, kBrushBackSeconds = 0.2f;
constexpr float kPutBackShrinkSeconds = 0.4f, kPutBackMoveSeconds = 0.2f;
constexpr float kButtonsLeaveAfter = 3;
constexpr float kHairButtonsLeaveSeconds = 1;
constexpr float kFaceButtonsLeaveX = -100, kFaceButtonsLeaveSeconds = 1.5f;
constexpr float kWashHintAfterApply = 6;

// The clock: the hour hand from -65° to 0°, the minute hand three whole turns.
constexpr float kClockAfterApply = 2.5f;
constexpr float kClockSeconds = 3, kClockShownSeconds = 3.5f;
constexpr float kHourHandStart = -65, kMinuteHandTurns = 1080;

// A bubble on base point (X, Y) sits at (W/1024 X + 48, H/768 Y - 19), the offset in window points.
constexpr Vec2 kBubbleOffset{48, -19};

Vec2 design(Vec2 d) { return {layout::dx(d.x), layout::dy(d.y)}; }

ActionPtr buttonPulse() {
    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    return repeatForever(sequence(scaleTo(kButtonPulseSeconds, kButtonPulse * sx, kButtonPulse * sy),
                                  scaleTo(kButtonPulseSeconds, sx, sy)));
}

ActionPtr pickedSwell() {
    return scaleTo(kPickedButtonSeconds, kPickedButtonScale * layout::stretchedX(),
                   kPickedButtonScale * layout::stretchedY());
}

template <size_t N>
ActionPtr strokes(const Vec2 (&points)[N], float seconds) {
    std::vector<ActionPtr> steps;
    steps.push_back(place(layout::pos(points[0])));
    for (size_t i = 1; i < N; ++i) steps.push_back(moveTo(seconds, layout::pos(points[i])));
    return sequence(std::move(steps));
}

// The brush shrinks to nothing on its way to `to`.
ActionPtr brushBack(float shrinkSeconds, float moveSeconds, Vec2 to) {
    return spawn(scaleTo(shrinkSeconds, 0), moveTo(moveSeconds, to));
}

}  // namespace

void Princess_Phase3::nameMaskPictures() {
    for (int k = 1; k <= 3; ++k) {
        char picture[40];
        std::snprintf(picture, sizeof picture, kHairMaskFormat, k);
        headTarget->mayShow({std::string(picture)});
        std::snprintf(picture, sizeof picture, kFaceMaskFormat, k);
        faceTarget->mayShow({std::string(picture)});
    }
}

// --- Step starts -------------------------------------------------------------------------

void Princess_Phase3::hairView() {
    audio().playEffect(kStepChime);
    hairShelf->runAction(easeBounceOut(moveTo(kArriveSeconds, layout::pos(hairShelfHome))));
    for (size_t k = 0; k < hairButtons.size(); ++k) {
        hairButtons[k]->runAction(easeBounceOut(moveTo(kArriveSeconds, layout::pos(hairButtonHomes[k]))));
        hairButtons[k]->runAction(buttonPulse());
    }
    stepNo = SpaStep::HairMask;
    scheduleOnce(&Princess_Phase3::handIndicationView, kHintAfterStepStart);
}

void Princess_Phase3::faceView() {
    startIdleSound(4);
    audio().playEffect(kStepChime);
    for (size_t k = 0; k < faceButtons.size(); ++k) {
        Sprite* button = faceButtons[k];
        button->setVisible(true);
        // One jump in place each, one after the other.
        button->runAction(
            sequence(delayTime(kFaceButtonJumpStagger * float(k)),
                     easeBackOut(jumpTo(kFaceButtonJumpSeconds, button->position(), kFaceButtonJumpHeight, 1))));
        button->runAction(buttonPulse());
    }
    stepNo = SpaStep::FaceMask;
    scheduleOnce(&Princess_Phase3::handIndicationView, kHintAfterStepStart);
}

// --- The brushes --------------------------------------------------------------------------

void Princess_Phase3::pickHairButton(int k) {
    hairMaskChoice = k;
    brushInHand = true;
    audio().playEffect(kTapSound);
    unschedule(&Princess_Phase3::handIndicationView);
    hideHintHand();
    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    hairButtons[size_t(k - 1)]->runAction(pickedSwell());
    hairBrush->setPosition(touchPoint + design(kHairBrushPicked));
    hairBrush->stopAllActions();
    hairBrush->setScale(sx, sy);
}

void Princess_Phase3::pickFaceButton(int k) {
    faceMaskChoice = k;
    brushInHand = true;
    audio().playEffect(kTapSound);
    unschedule(&Princess_Phase3::handIndicationView);
    hideHintHand();
    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    faceButtons[size_t(k - 1)]->runAction(pickedSwell());
    faceBrush->setPosition(touchPoint + design(kFaceBrushPicked));
    faceBrush->stopAllActions();
    faceBrush->setScale(sx, sy);
}

void Princess_Phase3::dragHairBrush() {
    // Once the mask has set the brush no longer follows the finger.
    if (!brushInHand || hairMaskOn) return;
    hairBrush->setPosition(touchPoint + design(kHairBrushDragged));
    hideHintHand();
    if (!hairBrush->boundingBox().intersectsRect(headTarget->boundingBox())) return;
    brushInHand = false;
    hairOnMaskRun();
    Sparkle::replay(sparkleEffect, headTarget->position() + design(kHairSparkle));
}

void Princess_Phase3::dragFaceBrush() {
    if (!brushInHand || faceMaskOn) return;
    faceBrush->setPosition(touchPoint + design(kFaceBrushDragged));
    hideHintHand();
    if (!faceBrush->boundingBox().intersectsRect(faceTarget->boundingBox())) return;
    brushInHand = false;
    faceOnMaskRun();
    Sparkle::replay(sparkleEffect, faceTarget->position() + design(kFaceSparkle));
    scheduleOnce(&Princess_Phase3::towelHandIndi, kWashHintAfterApply);
}

// Lifted before the brush reached its target: it shrinks back to the chosen
// button, from which (or any other) it can be picked again. A brush held
// until its mask has set goes back too: left in hand it would hang where the
// finger let go, and the next step's brush would follow the finger unpicked.
void Princess_Phase3::putBackFaceBrush() {
    if (faceMaskChoice < 1 || faceMaskChoice > 3 || !brushInHand) return;
    brushInHand = false;
    faceBrush->stopAllActions();
    faceBrush->runAction(
        brushBack(kPutBackShrinkSeconds, kPutBackMoveSeconds, faceButtons[size_t(faceMaskChoice - 1)]->position()));
}

void Princess_Phase3::putBackHairBrush() {
    if (hairMaskChoice < 1 || hairMaskChoice > 3 || !brushInHand) return;
    brushInHand = false;
    hairBrush->stopAllActions();
    hairBrush->runAction(brushBack(kPutBackShrinkSeconds, kPutBackMoveSeconds,
                                   layout::pos(hairButtonHomes[size_t(hairMaskChoice - 1)])));
}

// --- Applying a mask -----------------------------------------------------------------------

namespace {

// The mask picture for `choice`, revealed from its top edge downwards as the
// percentage grows from 0 to 100 over the wipe.
ProgressBar* addMaskWipe(Node* headLayer, const char* format, int choice, Vec2 place, int z) {
    char picture[40];
    std::snprintf(picture, sizeof picture, format, choice);
    auto bar = ProgressBar::create(picture);
    bar->setMidpoint({1, 1});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(0);
    bar->setPosition(layout::pos(place));
    bar->setScale(layout::stretchedX(), layout::stretchedY());
    ProgressBar* added = headLayer->addChild(std::move(bar), z);
    added->runAction(progressTo(kWipeSeconds, 100));
    return added;
}

}  // namespace

void Princess_Phase3::hairOnMaskRun() {
    audio().stopAllEffects();
    audio().playEffect(kBrushSound, true);
    audio().playEffect(kHairVoice);
    stopIdleSound();

    hairBrush->stopAllActions();
    hairBrush->setScale(layout::stretchedX(), layout::stretchedY());
    hairBrush->runAction(strokes(kHairStrokes, kHairStrokeSeconds));

    // Applied again before it has set: the new wipe goes over the earlier one.
    hairMaskBar = addMaskWipe(headLayer, kHairMaskFormat, hairMaskChoice, kHairMaskPlace, kHairMaskZ);
    hairMaskWipes.push_back(hairMaskBar);

    if (hairMaskChoice >= 1 && hairMaskChoice <= 3)
        hairBrush->runAction(
            sequence(delayTime(kBrushBackAfter), brushBack(kBrushShrinkSeconds, kBrushBackSeconds,
                                                           layout::pos(hairButtonHomes[size_t(hairMaskChoice - 1)]))));

    hairShelf->runAction(sequence(delayTime(kButtonsLeaveAfter),
                                  moveTo(kHairButtonsLeaveSeconds, layout::pos(hairShelfHome + Vec2{kOffScreen, 0}))));
    for (size_t k = 0; k < hairButtons.size(); ++k)
        hairButtons[k]->runAction(
            sequence(delayTime(kButtonsLeaveAfter),
                     moveTo(kHairButtonsLeaveSeconds, layout::pos(hairButtonHomes[k] + Vec2{kOffScreen, 0}))));

    scheduleOnce(&Princess_Phase3::towelHandIndi, kWashHintAfterApply);
    scheduleOnce(&Princess_Phase3::clockRun, kClockAfterApply);
}

void Princess_Phase3::faceOnMaskRun() {
    // The lather of the face gathers on the face's own points.
    for (size_t i = 0; i < bubbleSprites.size(); ++i) {
        bubbleSprites[i]->setScale(0, 0);
        bubbleSprites[i]->setPosition(layout::pos(faceBubblePoints[i]) + kBubbleOffset);
    }
    stopIdleSound();
    audio().stopAllEffects();
    audio().playEffect(kBrushSound, true);

    faceBrush->stopAllActions();
    faceBrush->setScale(layout::stretchedX(), layout::stretchedY());

    faceMaskBar = addMaskWipe(headLayer, kFaceMaskFormat, faceMaskChoice, kFaceMaskPlace, kFaceMaskZ);
    faceMaskWipes.push_back(faceMaskBar);

    faceBrush->runAction(strokes(kFaceStrokes, kFaceStrokeSeconds));
    if (faceMaskChoice >= 1 && faceMaskChoice <= 3)
        faceBrush->runAction(sequence(
            delayTime(kBrushBackAfter),
            brushBack(kBrushShrinkSeconds, kBrushBackSeconds, faceButtons[size_t(faceMaskChoice - 1)]->position())));

    for (Sprite* button : faceButtons)
        button->runAction(sequence(
            delayTime(kButtonsLeaveAfter),
            easeBackIn(moveTo(kFaceButtonsLeaveSeconds, {layout::dx(kFaceButtonsLeaveX), button->positionY()}))));

    scheduleOnce(&Princess_Phase3::clockRun, kClockAfterApply);
}

// --- The clock -------------------------------------------------------------------------------

void Princess_Phase3::clockRun() {
    stopIdleSound();
    audio().stopAllEffects();
    clockSoundId = audio().playEffect(kClockSound, true);

    hourHand->setVisible(true);
    minuteHand->setVisible(true);
    clockFace->setVisible(true);
    hourHand->stopAllActions();
    minuteHand->stopAllActions();
    hourHand->setRotation(kHourHandStart);
    minuteHand->setRotation(0);
    hourHand->runAction(rotateTo(kClockSeconds, 0));
    // Three whole turns, ending at 1080°: a rotate-to would take the shorter way
    // round, which for whole turns is no turn at all.
    minuteHand->runAction(rotateBy(kClockSeconds, kMinuteHandTurns));

    scheduleOnce(&Princess_Phase3::clockStop, kClockShownSeconds);
}

void Princess_Phase3::clockStop() {
    startIdleSound(4);
    audio().stopAllEffects();
    clockSoundId = 0;
    hourHand->setVisible(false);
    minuteHand->setVisible(false);
    clockFace->setVisible(false);
    // The mask has set: from now on the shower can be picked.
    if (stepNo == SpaStep::HairMask)
        hairMaskOn = true;
    else if (stepNo == SpaStep::FaceMask)
        faceMaskOn = true;
}

// The washing has started while a clock of a later application was still to
// come or showing: that clock would set the mask again after it had begun to
// wash off (and, late enough, set the next step's mask before it was put on).
void Princess_Phase3::calloffClock() {
    unschedule(&Princess_Phase3::clockRun);
    unschedule(&Princess_Phase3::clockStop);
    if (!clockFace->isVisible()) return;
    hourHand->stopAllActions();
    minuteHand->stopAllActions();
    hourHand->setVisible(false);
    minuteHand->setVisible(false);
    clockFace->setVisible(false);
    if (clockSoundId != 0) audio().stopEffect(clockSoundId);
    clockSoundId = 0;
}
