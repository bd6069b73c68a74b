// The lather, the shower and the towel that wash a set mask off and dry the
// princess. The shower carried to the head grows twenty bubbles of lather
// while the mask fades away; the towel rubs the bubbles off one by one, and
// the last one gone moves the spa on: from the hair to the face, from the face
// to the decorations. Both tools rest at the left and work only in steps 2 and 3.

#include "Princess_Phase3.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Log.h"

using namespace engine;

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kShowerSound = "showerNew.mp3";
constexpr const char* kGlareSound = "GLARES.mp3";
constexpr const char* kTowelRubSound = "towel.mp3";

// Bubble sizes (y scale over H/768).
constexpr float kLatheredSize = 0.4f;
constexpr float kShowerDoneSize = 0.35f;  // every bubble above: the shower has finished
constexpr float kShowerPickBelow = 0.2f;  // bubble 0 below: the shower can be picked
constexpr float kBubbleShownSize = 0.1f;  // at or above: lather the towel can wipe
constexpr float kLatherSeconds = 1.5f;
constexpr float kMaskFadeSeconds = 2;
constexpr float kWipeSeconds = 0.3f;
constexpr float kTowelSoundBreak = 0.3f;

// Where the tools sit against the finger, in design units.
constexpr Vec2 kShowerProbe{75, 50}, kShowerSpray{65, 15}, kShowerHeld{45, 40}, kShowerSprayLeft{70, 60};
constexpr Vec2 kTowelHeld{15, 60};

// Window points: the spray waits out of sight until the first move.
constexpr Vec2 kSprayOutOfSight{10000, 10000};
constexpr Vec2 kShowerHome{212, 418}, kTowelHome{208, 417};
constexpr Vec2 kProbeAside{121, 361};
constexpr float kHomeSeconds = 0.5f;
constexpr Vec2 kFinishSparkle{0, -50};  // from headTarget
constexpr float kWashHintAfterShower = 1;
constexpr float kIdleAfterShower = 5;
constexpr float kNextStepAfterDrying = 1;

Vec2 design(Vec2 d) { return {layout::dx(d.x), layout::dy(d.y)}; }

ActionPtr toolHome(Vec2 home) {
    return spawn(scaleTo(kHomeSeconds, layout::stretchedX(), layout::stretchedY()),
                 easeBackOut(moveTo(kHomeSeconds, layout::pos(home))));
}

}  // namespace

float Princess_Phase3::bubbleSize(size_t i) const { return bubbleSprites[i]->scaleY() / layout::stretchedY(); }

void Princess_Phase3::setSoundON() { towelSoundReady = true; }

void Princess_Phase3::sendShowerHome() { shower->runAction(toolHome(kShowerHome)); }
void Princess_Phase3::sendTowelHome() { towel->runAction(toolHome(kTowelHome)); }

// --- The shower ----------------------------------------------------------------------------

bool Princess_Phase3::pickShower() {
    // Only a mask that has set, once its clock has gone, and before any lather.
    if (!hairMaskOn && !faceMaskOn) return false;
    if (clockFace->isVisible() || bubbleSize(0) >= kShowerPickBelow) return false;
    showerInHand = true;
    reorderChild(shower, ++toolZOrder);
    // Taken as it is, even while still gliding home from the last time.
    shower->stopAllActions();
    showerEffect->resetSystem();
    showerEffect->setPosition(kSprayOutOfSight);
    audio().stopAllEffects();
    audio().playEffect(kTapSound);
    audio().playEffect(kShowerSound, true);
    return true;
}

void Princess_Phase3::carryShower() {
    stopIdleSound();
    hideHintHand();
    toolProbe->setPosition(touchPoint + design(kShowerProbe));
    showerEffect->setPosition(touchPoint + design(kShowerSpray));
    shower->setPosition(touchPoint + design(kShowerHeld));
    shower->setScale(layout::stretchedX(), layout::stretchedY());
    if (stepNo != SpaStep::HairMask && stepNo != SpaStep::FaceMask) return;

    bool lathered = true;
    for (size_t i = 0; i < bubbleSprites.size() && lathered; ++i) lathered = bubbleSize(i) > kShowerDoneSize;
    if (lathered) {
        audio().stopAllEffects();
        audio().playEffect(kGlareSound);
        Sparkle::replay(sparkleEffect, headTarget->position() + design(kFinishSparkle));
        showerInHand = false;
        startIdleSoundEvery(kIdleAfterShower);
        toolProbe->setPosition(layout::pos(kProbeAside));
        showerEffect->stopSystem();
        showerEffect->setPosition(touchPoint + design(kShowerSprayLeft));
        audio().playEffect(kTapSound);
        sendShowerHome();
        if (bubbleSize(0) > kBubbleShownSize) scheduleOnce(&Princess_Phase3::towelHandIndi, kWashHintAfterShower);
    }

    if (toolProbe->boundingBox().intersectsRect(headTarget->boundingBox()) && bubbleSize(0) < kBubbleShownSize)
        startWashing();
}

// One contact of the shower with the head is enough: the lather grows to its
// full size and the mask of the step fades away, whatever the shower does next.
void Princess_Phase3::startWashing() {
    bool& maskOn = stepNo == SpaStep::HairMask ? hairMaskOn : faceMaskOn;
    // Once per mask: the first contact clears the set flag, and the lather and
    // the fade it started are not restarted by the moves that follow.
    if (!maskOn) return;
    maskOn = false;
    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    for (Sprite* bubble : bubbleSprites)
        bubble->runAction(scaleTo(kLatherSeconds, kLatheredSize * sx, kLatheredSize * sy));
    // Every wipe of the mask, earlier applications included.
    for (ProgressBar* wipe : stepNo == SpaStep::HairMask ? hairMaskWipes : faceMaskWipes)
        wipe->runAction(fadeOut(kMaskFadeSeconds));
    calloffClock();
}

void Princess_Phase3::putBackShower() {
    showerInHand = false;
    audio().stopAllEffects();
    startIdleSoundEvery(kIdleAfterShower);
    toolProbe->setPosition(layout::pos(kProbeAside));
    showerEffect->stopSystem();
    showerEffect->setPosition(touchPoint + design(kShowerSprayLeft));
    sendShowerHome();
    if (bubbleSize(0) > kBubbleShownSize) scheduleOnce(&Princess_Phase3::towelHandIndi, kWashHintAfterShower);
}

// --- The towel ------------------------------------------------------------------------------

void Princess_Phase3::pickTowel() {
    for (size_t i = 0; i < bubbleSprites.size(); ++i) {
        if (bubbleSize(i) < kBubbleShownSize) continue;
        towelInHand = true;
        reorderChild(towel, ++toolZOrder);
        towel->stopAllActions();
        audio().playEffect(kTapSound);
        return;
    }
}

void Princess_Phase3::carryTowel() {
    hideHintHand();
    towel->setPosition(touchPoint + design(kTowelHeld));
    towel->setScale(layout::stretchedX(), layout::stretchedY());
    toolProbe->setPosition(touchPoint + design(kTowelHeld));

    const Rect probe = toolProbe->boundingBox();
    for (Sprite* bubble : bubbleSprites) {
        if (!probe.intersectsRect(bubble->boundingBox())) {
            engine::log("NOT Intersect");
            continue;
        }
        bubble->runAction(sequence(scaleTo(kWipeSeconds, 0), call(this, &Princess_Phase3::checkDried)));
        if (towelSoundReady) {
            audio().playEffect(kTowelRubSound);
            towelSoundReady = false;
            unschedule(&Princess_Phase3::setSoundON);
            scheduleOnce(&Princess_Phase3::setSoundON, kTowelSoundBreak);
        }
        engine::log("Intersect");
    }
    checkDried();
}

// Checked on every towel move and again when each wiped bubble has shrunk, so
// that a towel lifted just as the last bubble goes still finishes the step
// (once no bubble is big enough the towel can no longer be picked).
void Princess_Phase3::checkDried() {
    if (stepNo != SpaStep::HairMask && stepNo != SpaStep::FaceMask) return;
    if (dryStepDone == stepNo) return;
    // Leaving by the back key: nothing more is heard or started.
    if (touchGate_.isClosed()) return;
    for (size_t i = 0; i < bubbleSprites.size(); ++i)
        if (bubbleSize(i) >= kBubbleShownSize) return;
    finishDrying();
}

void Princess_Phase3::finishDrying() {
    dryStepDone = stepNo;
    audio().stopAllEffects();
    audio().playEffect(kGlareSound);
    if (stepNo == SpaStep::HairMask)
        scheduleOnce(&Princess_Phase3::faceView, kNextStepAfterDrying);
    else
        scheduleOnce(&Princess_Phase3::decorationView, kNextStepAfterDrying);
    Sparkle::replay(sparkleEffect, headTarget->position() + design(kFinishSparkle));
    towelInHand = false;
    if (stepNo == SpaStep::FaceMask) toolProbe->setPosition(layout::pos(kShowerHome));
    sendTowelHome();
    // Lather still growing under a wiped bubble would come back after the step.
    for (Sprite* bubble : bubbleSprites) {
        bubble->stopAllActions();
        bubble->setScale(0);
    }
}

void Princess_Phase3::putBackTowel() {
    towelInHand = false;
    toolProbe->setPosition(layout::pos(kProbeAside));
    sendTowelHome();
}
