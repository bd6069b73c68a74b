// The washing tools: a shampoo bottle dragged to the head tips over and pours,
// and rubbing the head turns the foam blob into lather all over the hair; a
// soap rubbed over the body fills four layers of bubbles one after the other.
// Hair and body are washed one at a time, and each stays washed until the
// shower rinses it.

#include <algorithm>
#include <cstdio>

#include "BathView.h"
#include "FrameStrip.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kPickSound = "tap button.mp3";
constexpr const char* kHeldShampooFormat = "bath_use_sampoo_0%d.png";
constexpr const char* kHeldSoapFormat = "bath_use_soap0%d.png";
constexpr const char* kShampooRubSound = "shampoo.mp3";
constexpr const char* kSoapRubSound = "soap.mp3";

constexpr float kVoiceDelay = 0.05f;
constexpr float kQuickFade = 0.01f;
// A shampoo may be picked while the body shows no soap bubbles.
constexpr uint8_t kBodyBubblesGone = 4;

// Pouring.
constexpr float kSadAfterPour = 3;
constexpr float kGateAfterPour = 2.3f;
constexpr float kStreamSoundAfterPour = 0.6f;
constexpr float kBottleToHeadSeconds = 0.1f, kBottleTipSeconds = 0.5f;
constexpr float kStreamDelay = 0.7f;
constexpr const char* kStreamFrames[] = {"bath_sampoo-ani01.png", "bath_sampoo-ani02.png", "bath_sampoo-ani03.png"};
constexpr FrameStrip kStream{kStreamFrames, 0.2f};
constexpr unsigned kStreamRounds = 3;
constexpr float kFoamDelay = 0.7f, kFoamSettle = 0.4f, kFoamFadeSeconds = 0.4f;
constexpr float kRubHairHintDelay = 4;
constexpr Vec2 kPourSparkle{396, 632};
constexpr float kPourSparkleDelay = 2.9f;

// Lathering the hair: 10 % a step, done at the step that finds 90 % or more.
constexpr float kHairStepPercent = 10;
constexpr float kHairDonePercent = 90;
constexpr float kShampooSoundBreak = 0.7f;
constexpr Vec2 kLatherSparkle{421, 632};

// Soaping the body: 5 % and 51 more opacity of one bubble layer a step.
constexpr float kSoapStepPercent = 5;
constexpr float kSoapDonePercent = 95;
constexpr int kBubbleLayerStep = 51;
constexpr uint8_t kBubbleLayerFull = 250;  // above: the next layer fills
constexpr uint8_t kLastLayerOpaque = 249;  // above: the body is done
constexpr float kSoapSoundBreak = 1;
constexpr Vec2 kSoapSparkle{405, 416};

constexpr float kShowProgressAfterDone = 1;
constexpr float kShowerHintDelay = 1;
constexpr float kSparkleDelay = 0.05f;

// Putting back.
constexpr float kGlideSeconds = 0.5f;
constexpr float kParkSeconds = 0.1f;
constexpr float kPouredWait = 2.25f, kTipBackSeconds = 0.1f;
constexpr float kPanelBackAfterPoured = 2.84f;
constexpr float kPanelBackAfterGlide = 0.49f;

std::string pictureOf(const char* format, int i) {
    char name[40];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

}  // namespace

// Named while the screen is built, so the bottles, soaps and stream are ready with it.
void BathView::nameWashPictures() {
    for (int i = 1; i <= 3; ++i) {
        heldShampoo->mayShow({pictureOf(kHeldShampooFormat, i)});
        heldSoap->mayShow({pictureOf(kHeldSoapFormat, i)});
    }
    shampooStream->mayShow(kStreamFrames);
}

// --- Picking ------------------------------------------------------------------

void BathView::pickShampooOrSoap() {
    for (int i = 1; i <= 3; ++i)
        if (pickShampoo(i) || pickSoap(i)) return;
}

bool BathView::pickShampoo(int i) {
    Sprite* item = panelShampoos_[i - 1];
    if (!item->boundingBox().containsPoint(touchPoint)) return false;
    if (bodyBubbles_[0]->opacity() > kBodyBubblesGone) return false;
    if (hairState != HairState::Clean || shampooInHand != 0 || bodyState != BodyState::Clean) return false;

    resetProgressBar();
    audio().playEffect(kPickSound);
    if (voiceReady == 1) rearm(&BathView::soundShampoo, kVoiceDelay);

    // A bottle still on its way back from an earlier wash is taken as it is.
    heldShampoo->stopAllActions();
    heldShampoo->setRotation(0);
    shampooStream->stopAllActions();
    shampooStream->setOpacity(0);
    shampooCap->stopAllActions();

    heldShampoo->setPicture(pictureOf(kHeldShampooFormat, i));
    heldShampoo->setOpacity(255);
    heldShampoo->setPosition(touchPoint);
    shampooChoice = i;
    item->setOpacity(0);
    shampooCap->setPosition(layout::pos(capPlace(i)));
    shampooCap->setOpacity(255);
    shampooInHand = 1;
    touchState = kToolPicked;

    // Their pulse ends for good. One that was still fading back in is simply
    // back: only the bottle in the hand is missing from the panel.
    for (Sprite* shampoo : panelShampoos_) {
        shampoo->stopAllActions();
        if (shampoo != item) shampoo->setOpacity(255);
    }
    return true;
}

bool BathView::pickSoap(int i) {
    Sprite* item = panelSoaps_[i - 1];
    if (!item->boundingBox().containsPoint(touchPoint)) return false;
    if (soapInHand != 0 || bodyState != BodyState::Clean || hairState != HairState::Clean) return false;

    // A soap pick clicks twice, before and after the towel check: that is how
    // the soap pick is meant to sound (a shampoo pick clicks once).
    audio().playEffect(kPickSound);
    if (towelReady == 1 || bodyWater->opacity() > 1) {
        towelReady = 0;
        bodyWater->setOpacity(0);
        progressBar->setPercentage(0);
        panelTowel->setOpacity(kPanelTowelDimmed);
    }
    audio().playEffect(kPickSound);

    heldSoap->stopAllActions();
    heldSoap->setPicture(pictureOf(kHeldSoapFormat, i));
    heldSoap->setOpacity(255);
    heldSoap->setPosition(touchPoint);
    soapChoice = i;
    item->setOpacity(0);
    soapInHand = 1;
    touchState = kToolPicked;

    for (Sprite* soap : panelSoaps_) {
        soap->stopAllActions();
        if (soap != item) soap->setOpacity(255);
    }

    if (soapHintState == SoapHintState::NotShown) {
        dismissHint();
        soapHintState = SoapHintState::Showing;
        hintStep = HintStep::RubBody;
        showIndicator();
    }
    return true;
}

// --- The shampoo ------------------------------------------------------------------

void BathView::moveShampoo() {
    if (hairState == HairState::Clean && shampooInHand == 1) {
        heldShampoo->setPosition(touchPoint + Vec2(0, layout::dy(kBottleAboveFinger)));
        const Rect pourZone{layout::pos(kPourZone.origin),
                            Size{layout::dx(kPourZone.size.width), layout::dy(kPourZone.size.height)}};
        if (heldShampoo->boundingBox().intersectsRect(pourZone)) pourShampoo();
        return;
    }
    if (hairState == HairState::ShampooPoured && !touchGate_.isClosed()) rubHair();
}

void BathView::pourShampoo() {
    charIritateExpression();
    scheduleOnce(&BathView::charSadAnim, kSadAfterPour);
    touchGate_.closeFor(kGateAfterPour);
    scheduleOnce(&BathView::soundShampooStream, kStreamSoundAfterPour);
    hairState = HairState::ShampooPoured;

    heldShampoo->runAction(sequence(moveTo(kBottleToHeadSeconds, layout::pos(kPouringPlace)),
                                    rotateTo(kBottleTipSeconds, kPouringRotation)));
    shampooStream->runAction(sequence(delayTime(kStreamDelay), fadeTo(kQuickFade, 255),
                                      repeat(animate(kStream.animation()), kStreamRounds), fadeTo(kQuickFade, 0)));
    foamZones_[kFoamBlob - 1]->runAction(
        sequence(delayTime(kFoamDelay), delayTime(kFoamSettle), fadeTo(kFoamFadeSeconds, 255)));

    dismissHint();
    if (hintLevel == HintLevel::None) {
        hintLevel = HintLevel::RubHair;
        hintStep = HintStep::RubHair;
        scheduleOnce(&BathView::showIndicator, kRubHairHintDelay);
    }
    prepareSparkle(kPourSparkle, kPourSparkleDelay);
}

void BathView::rubHair() {
    charIritateExpression();
    showProgressBar();
    hideHintHand();
    for (Sprite* zone : foamZones_) {
        if (hairState != HairState::ShampooPoured) return;  // lathered by an earlier zone of this move
        if (!zone->boundingBox().containsPoint(touchPoint)) continue;
        charIritateExpression();
        playRubSound(kShampooRubSound, kShampooSoundBreak, shampooSoundId);
        if (countStroke(kHairStroke)) latherStep();
    }
}

void BathView::latherStep() {
    Sprite* blob = foamZones_[kFoamBlob - 1];
    if (progressBar->percentage() < kHairDonePercent) {
        temp = 0;
        progressBar->setPercentage(progressBar->percentage() + kHairStepPercent);
        const int lather = int(progressBar->percentage() / 100 * 255);
        for (Sprite* part : bubbleParts_) part->setOpacity(uint8_t(lather));
        blob->setOpacity(uint8_t(255 - lather));
        return;
    }
    // The hair is done.
    progressBar->setPercentage(100);
    scheduleOnce(&BathView::showProgress, kShowProgressAfterDone);
    for (Sprite* part : bubbleParts_) part->setOpacity(255);
    blob->setOpacity(0);
    hairState = HairState::Lathered;
    temp = 0;
    audio().stopEffect(shampooSoundId);
    prepareSparkle(kLatherSparkle, kSparkleDelay);
    charSadAnim();
    unschedule(&BathView::showIndicator);
    if (hintLevel <= HintLevel::RubHair) {
        hintLevel = HintLevel::Shower;
        hintStep = HintStep::Shower;
        scheduleOnce(&BathView::showIndicator, kShowerHintDelay);
    }
}

// --- The soap -----------------------------------------------------------------------

void BathView::moveSoap() {
    if (soapInHand != 1 || bodyState != BodyState::Clean) return;
    heldSoap->setPosition(touchPoint + Vec2(0, layout::dy(kSoapAboveFinger)));
    if (!bodyBubbles_[2]->boundingBox().containsPoint(touchPoint)) return;

    if (soapHintState == SoapHintState::Showing) {
        soapHintState = SoapHintState::Dismissed;
        dismissHint();
    }
    // Her line comes 0.05 s after the soap first touches her: moves arrive every
    // frame, and pushing it out on each would hold it back until the rubbing
    // pauses, past the end of the wash, where its id would silence the next one.
    if (voiceReady == 1 && soapVoiceId == 0 && !isScheduled(&BathView::soundSoap))
        rearm(&BathView::soundSoap, kVoiceDelay);
    playRubSound(kSoapRubSound, kSoapSoundBreak, soapSoundId);
    showProgressBar();
    charIritateExpression();
    if (countStroke(kSoapStroke)) soapStep();
}

void BathView::soapStep() {
    if (progressBar->percentage() >= kSoapDonePercent || bodyBubbles_[3]->opacity() > kLastLayerOpaque) {
        // The body is done.
        progressBar->setPercentage(100);
        scheduleOnce(&BathView::showProgress, kShowProgressAfterDone);
        audio().stopEffect(soapSoundId);
        for (Sprite* bubble : bodyBubbles_) bubble->setOpacity(255);
        bodyState = BodyState::Soaped;
        bodyBubbleIndex = 1;
        soapVoiceId = 0;
        temp = 0;
        prepareSparkle(kSoapSparkle, kSparkleDelay);
        charSadAnim();
        dismissHint();
        if (hintLevel < HintLevel::Shower) {
            hintLevel = HintLevel::Shower;
            hintStep = HintStep::Shower;
            scheduleOnce(&BathView::showIndicator, kShowerHintDelay);
        }
        glideSoapBack();
        soapInHand = 0;
        return;
    }
    temp = 0;
    progressBar->setPercentage(progressBar->percentage() + kSoapStepPercent);
    // bodyBubbleIndex stays within the four layers: the fourth, once opaque, ends the wash.
    Sprite* layer = bodyBubbles_[std::clamp(bodyBubbleIndex, 1, 4) - 1];
    // A layer caught half-way by the shower's fade never wraps past opaque.
    layer->setOpacity(uint8_t(std::min(255, layer->opacity() + kBubbleLayerStep)));
    if (layer->opacity() > kBubbleLayerFull && bodyBubbleIndex < 4) ++bodyBubbleIndex;
}

// --- Putting back -----------------------------------------------------------------

void BathView::putBackShampooAndSoap() {
    if (shampooInHand == 1) {
        const Vec2 glide = layout::pos(bottleGlidePlace(shampooChoice));
        float panelBack = kPanelBackAfterGlide;
        if (hairState != HairState::Clean) {
            heldShampoo->runAction(sequence(delayTime(kPouredWait), rotateTo(kTipBackSeconds, 0),
                                            moveTo(kGlideSeconds, glide), fadeTo(kQuickFade, 0),
                                            moveTo(kParkSeconds, layout::pos(kParked))));
            panelBack = kPanelBackAfterPoured;
        } else {
            heldShampoo->runAction(sequence(moveTo(kGlideSeconds, glide), fadeTo(kQuickFade, 0),
                                            moveTo(kParkSeconds, layout::pos(kParked))));
        }
        if (Sprite* item = panelShampoo(shampooChoice))
            item->runAction(sequence(delayTime(panelBack), fadeTo(kQuickFade, 255)));
        shampooCap->runAction(
            sequence(delayTime(panelBack), fadeTo(kQuickFade, 0), moveTo(kQuickFade, layout::pos(kParked))));
        shampooInHand = 0;
    }
    if (soapInHand == 1 && bodyState == BodyState::Clean) {
        glideSoapBack();
        soapInHand = 0;
    }
}

void BathView::glideSoapBack() {
    heldSoap->runAction(
        sequence(moveTo(kGlideSeconds, layout::pos(soapGlidePlace(soapChoice))), fadeTo(kQuickFade, 0)));
    if (Sprite* item = panelSoap(soapChoice))
        item->runAction(sequence(delayTime(kPanelBackAfterGlide), fadeTo(kQuickFade, 255)));
}
