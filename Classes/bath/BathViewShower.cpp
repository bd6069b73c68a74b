// The shower head rinses the lather off: with the hair lathered or the body
// soaped, one tap starts an automatic rinse of 3.5 s after which the towel is
// ready; at other times the shower head is a switch the child turns on and
// off. The towel, once ready, is dragged over the wet princess until she is dry.

#include "BathView.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kShowerSound = "showerNew.mp3";
constexpr const char* kTowelRubSound = "towel.mp3";

constexpr float kSoulAfterTap = 0.01f;
constexpr float kSmileAfterRinse = 0.01f;
constexpr float kTowelHintDelay = 5;
constexpr float kBodyWaterDelay = 0.5f, kBodyWaterFadeSeconds = 2;
constexpr float kRinseFadeSeconds = 3;
constexpr float kManualFadeSeconds = 2;
constexpr Vec2 kRinseSparkle{428, 631};
constexpr float kRinseSparkleDelay = 0.01f;

// Drying: 20 % a step, dry at the step that finds 70 % or more.
constexpr float kDryStepPercent = 20;
constexpr float kDryDonePercent = 70;
constexpr float kTowelSoundBreak = 0.3f;
constexpr Vec2 kDrySparkle{405, 416};
constexpr float kDrySparkleDelay = 0.05f;
constexpr float kShowProgressAfterDry = 1;

constexpr float kTowelGlideSeconds = 0.5f;
constexpr float kQuickFade = 0.01f;
constexpr float kPanelTowelBack = 0.49f;

}  // namespace

// --- The shower -------------------------------------------------------------------

void BathView::touchShowerHead() {
    if (!showerHead->boundingBox().containsPoint(touchPoint)) return;
    if (hairState == HairState::Lathered && showerState == ShowerState::Off) {
        startRinse(true);
    } else if (bodyState == BodyState::Soaped && showerState == ShowerState::Off) {
        startRinse(false);
    } else if (showerState == ShowerState::SwitchedOn) {
        switchShowerOff();
    } else if (showerState == ShowerState::Off) {
        switchShowerOn();
    }
    // During an automatic rinse a tap does nothing.
}

void BathView::startRinse(bool rinsesHair) {
    rearm(&BathView::charSoulExpression, kSoulAfterTap);
    audio().playEffect(kTapSound);
    showerSoundId = audio().playEffect(kShowerSound, true);
    dismissHint();
    if (hintLevel <= HintLevel::Shower) {
        hintLevel = HintLevel::Towel;
        hintStep = HintStep::Towel;
        scheduleOnce(&BathView::showIndicator, kTowelHintDelay);
    }
    bodyWater->runAction(sequence(delayTime(kBodyWaterDelay), fadeTo(kBodyWaterFadeSeconds, 255)));
    showerSpray->resetSystem();
    showerState = ShowerState::AutoRinse;
    if (rinsesHair) {
        hairState = HairState::Rinsing;
        for (Sprite* part : bubbleParts_) part->runAction(fadeTo(kRinseFadeSeconds, 0));
    } else {
        bodyState = BodyState::Rinsing;
        for (Sprite* bubble : bodyBubbles_) bubble->runAction(fadeTo(kRinseFadeSeconds, 0));
    }
    scheduleOnce(&BathView::showerDone, kRinseSeconds);
}

void BathView::switchShowerOff() {
    audio().stopEffect(showerSoundId);
    panelTowel->setOpacity(255);
    showerSpray->stopSystem();
    showerState = ShowerState::Off;
    towelReady = 1;
}

void BathView::switchShowerOn() {
    showerState = ShowerState::SwitchedOn;
    bodyWater->runAction(sequence(delayTime(kBodyWaterDelay), fadeTo(kBodyWaterFadeSeconds, 255)));
    showerSpray->resetSystem();
    resetProgressBar();
    audio().playEffect(kTapSound);
    showerSoundId = audio().playEffect(kShowerSound, true);
    dismissHint();
    for (Sprite* bubble : bodyBubbles_) bubble->runAction(fadeTo(kManualFadeSeconds, 0));
    for (Sprite* part : bubbleParts_) part->runAction(fadeTo(kManualFadeSeconds, 0));
    // The unfinished soap is washed away: the next soap starts again from the first layer.
    bodyBubbleIndex = 1;
    if (hairState == HairState::ShampooPoured) {
        foamZones_[kFoamBlob - 1]->runAction(fadeTo(kManualFadeSeconds, 0));
        hairState = HairState::Clean;
    }
}

void BathView::showerDone() {
    if (hairState == HairState::Rinsing) hairState = HairState::Clean;
    if (bodyState == BodyState::Rinsing) bodyState = BodyState::Clean;
    audio().stopEffect(showerSoundId);
    rearm(&BathView::charSmileAnim, kSmileAfterRinse);
    panelTowel->setOpacity(255);
    showerSpray->stopSystem();
    prepareSparkle(kRinseSparkle, kRinseSparkleDelay);
    showerState = ShowerState::Off;
    tubHintDone = 1;
    towelReady = 1;
    // The body water stays: she is wet now.
}

// --- The towel --------------------------------------------------------------------

void BathView::pickTowel() {
    if (towelReady != 1 || towelInHand != 0) return;
    if (!panelTowel->boundingBox().containsPoint(touchPoint)) return;
    audio().playEffect(kTapSound);
    // A towel still gliding back from the last drop is taken as it is.
    heldTowel->stopAllActions();
    panelTowel->stopAllActions();
    panelTowel->setOpacity(0);
    heldTowel->setOpacity(255);
    heldTowel->setPosition(touchPoint);
    towelInHand = 1;
    dismissHint();
}

void BathView::moveTowel() {
    if (towelInHand != 1 || towelReady != 1) return;
    heldTowel->setPosition(touchPoint + Vec2(0, layout::dy(kTowelAboveFinger)));
    if (!bodyWater->boundingBox().containsPoint(touchPoint)) return;
    showProgressBar();
    playRubSound(kTowelRubSound, kTowelSoundBreak, towelSoundId);
    if (countStroke(kTowelStroke)) dryStep();
}

void BathView::dryStep() {
    if (progressBar->percentage() < kDryDonePercent) {
        temp = 0;
        progressBar->setPercentage(progressBar->percentage() + kDryStepPercent);
        bodyWater->setOpacity(uint8_t(255 - int(progressBar->percentage() / 100 * 255)));
        return;
    }
    // She is dry.
    towelReady = 0;
    temp = 0;
    audio().stopEffect(towelSoundId);
    prepareSparkle(kDrySparkle, kDrySparkleDelay);
    progressBar->setPercentage(progressBar->percentage() + kDryStepPercent);
    scheduleOnce(&BathView::showProgress, kShowProgressAfterDry);
    returnTowel(kPanelTowelDimmed);
}

void BathView::putBackTowel() {
    if (towelInHand == 1) returnTowel(255);  // still ready
}

void BathView::returnTowel(uint8_t panelOpacity) {
    heldTowel->runAction(sequence(moveTo(kTowelGlideSeconds, layout::pos(kTowelRest)), fadeTo(kQuickFade, 0)));
    panelTowel->runAction(sequence(delayTime(kPanelTowelBack), fadeTo(kQuickFade, panelOpacity)));
    towelInHand = 0;
}
