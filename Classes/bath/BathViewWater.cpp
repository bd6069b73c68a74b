// The tap and the tub: opening the tap fills the tub over three seconds, the
// first time bringing in the tool panel; later it runs over a full tub and
// spills over the rim, and closing it leaves the water where it is. The
// flowers and bubble colours of the panel decorate the water.

#include <array>
#include <iterator>

#include "BathView.h"
#include "FrameStrip.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kTapOnSound = "water on.mp3";
constexpr const char* kTapOffSound = "water off.mp3";
constexpr const char* kFillSound = "bathtub fill with water.mp3";
constexpr const char* kTubFullLine = "i wish to have a bath today.mp3";

// A full tub: both water bodies at 1.03 x stretched.
constexpr float kFullWater = 1.03f;
constexpr float kStreamScale = 1.15f;
constexpr float kStreamSeconds = 0.5f;
constexpr float kSplashDelay = 0.5f, kSplashSeconds = 0.25f;
constexpr float kWaterDelay = 0.5f;
constexpr float kQuickFade = 0.01f;

constexpr float kOverflowBackHidden = 0.9f;  // x fit
constexpr float kOverflowBackSeconds = 0.5f;
constexpr float kOverflowSideDelay = 0.5f;
constexpr const char* kOverflowSideFrames[] = {"water_side_ani_1.png", "water_side_ani_2.png", "water_side_ani_3.png"};
constexpr FrameStrip kOverflowSide{kOverflowSideFrames, 0.25f};

constexpr const char* kWaterDropsFile = "water_drops.plist";
constexpr Vec2 kWaterDropsPlace{553, 152};

constexpr Vec2 kTubFullSparkle{595, 95};
constexpr float kTubFullSparkleDelay = 0.01f;

// Where the panel items come to rest when the tub is full, in the panel's
// order: shampoos 1-3, flowers 1-3, soaps 1-3, bubbles pink, yellow, blue.
constexpr Vec2 kShampooTargets[] = {{46, 695}, {204, 695}, {125, 695}};
constexpr Vec2 kFlowerTargets[] = {{51, 564}, {125, 564}, {198, 564}};
constexpr Vec2 kSoapTargets[] = {{211, 486}, {129, 486}, {40, 486}};
constexpr Vec2 kBubbleTargets[] = {{206, 401}, {48, 401}, {129, 401}};
constexpr float kPanelSlideSeconds = 1;
constexpr float kPanelPulse = 1.03f, kPanelPulseSeconds = 0.5f;

struct FlowerChoice {
    const char* tubPicture;
    const char* sound;
};
constexpr FlowerChoice kFlowers[] = {
    {"bath_flower01.png", "blue flower tap.mp3"},
    {"bath_flower02.png", "orenge flower tap.mp3"},
    {"bath_flower03.png", "pink flower tap.mp3"},
};
constexpr Vec2 kFlowerSparkle{379, 211};

// Panel bubbles pink, yellow, blue; `particles` indexes the tub's particle
// systems in the order they are built (1 blue, 2 pink, 3 yellow).
struct BubbleChoice {
    const char* pictureA;
    const char* pictureB;
    int particles;
};
constexpr BubbleChoice kBubbles[] = {
    {"bath_bubble_pink.png", "bath_bubble_pink01.png", 2},
    {"bath_bubble_yellow.png", "bath_bubble_yellow01.png", 3},
    {"bath_bubble_blue.png", "bath_bubble_blue01.png", 1},
};
constexpr Vec2 kBubbleSparkle{368, 164};
constexpr float kDecorationSparkleDelay = 0.01f;
constexpr float kDecorationVoiceDelay = 0.05f;

}  // namespace

// Named while the screen is built, so what the tub shows is ready with it.
void BathView::nameWaterPictures() {
    overflowSide->mayShow(kOverflowSideFrames);
    for (const FlowerChoice& flower : kFlowers) tubFlower->mayShow(std::array{flower.tubPicture});
    for (const BubbleChoice& bubbles : kBubbles) {
        tubBubblesA->mayShow(std::array{bubbles.pictureA});
        tubBubblesB->mayShow(std::array{bubbles.pictureB});
    }
    ParticleSystem::preload(kWaterDropsFile);  // the drops of the first filling
}

// --- The tap ----------------------------------------------------------------------

void BathView::touchTap() {
    if (!tap->boundingBox().containsPoint(touchPoint)) return;
    if (waterRunning == 1)
        closeTap();
    else
        openTap();
}

void BathView::closeTap() {
    audio().stopEffect(fillSoundId);
    audio().playEffect(kTapOffSound);
    if (waterDrops) {
        removeChild(waterDrops);
        waterDrops = nullptr;
    }
    tapStream->stopAllActions();
    tapStream->setOpacity(0);
    tapStream->setScale(0);
    splash->stopAllActions();
    splash->setOpacity(0);
    waterBack->stopAllActions();
    waterFront->stopAllActions();
    waterRunning = 0;
    waterOverFlow();
    touchGate_.closeFor(kGateAfterPick);
    dismissHint();
}

void BathView::openTap() {
    const float fit = layout::fit();
    audio().playEffect(kTapOnSound);
    fillSoundId = audio().playEffect(kFillSound, true);
    dismissHint();

    tapStream->runAction(sequence(fadeTo(kQuickFade, 255), scaleTo(kStreamSeconds, kStreamScale * fit)));
    splash->runAction(sequence(delayTime(kSplashDelay), fadeTo(kQuickFade, 255), scaleTo(kSplashSeconds, fit)));
    for (Sprite* water : {waterBack, waterFront}) {
        water->runAction(sequence(
            delayTime(kWaterDelay), fadeTo(kQuickFade, 255),
            spawn(scaleTo(kFirstFillSeconds, kFullWater * layout::stretchedX(), kFullWater * layout::stretchedY()),
                  moveTo(kFirstFillSeconds, layout::pos(kWaterPlace)))));
    }
    scheduleOnce(&BathView::waterFallParticle, kDropsAfterOpen);

    if (waterBack->scaleX() < layout::stretchedX()) {
        // The first filling.
        scheduleOnce(&BathView::waterTubFull, kTubFullAfter);
        touchGate_.closeFor(kGateAfterFirstOpen);
    } else {
        waterRunning = 1;
        scheduleOnce(&BathView::waterOverFlow, kOverflowAfterReopen);
        touchGate_.closeFor(kGateAfterReopen);
    }

    if (tubHintDone == 0) {
        // By then the tub is full and the tap running: the hand points at the tap, silent.
        tubHintDone = 1;
        hintStep = HintStep::Tap;
        scheduleOnce(&BathView::showIndicator, kGateAfterFirstOpen);
    }
}

void BathView::waterTubFull() {
    waterRunning = 1;
    waterOverFlow();
    audio().playEffect(kTubFullLine);
    prepareSparkle(kTubFullSparkle, kTubFullSparkleDelay);
    slideToolPanelIn();
}

void BathView::slideToolPanelIn() {
    const float fit = layout::fit();
    auto slide = [fit](Sprite* item, Vec2 target) {
        item->runAction(easeBackOut(moveTo(kPanelSlideSeconds, layout::pos(target))));
        item->runAction(
            repeatForever(sequence(scaleTo(kPanelPulseSeconds, kPanelPulse * fit), scaleTo(kPanelPulseSeconds, fit))));
    };
    for (int i = 0; i < 3; ++i) slide(panelShampoos_[i], kShampooTargets[i]);
    for (int i = 0; i < 3; ++i) slide(panelFlowers_[i], kFlowerTargets[i]);
    for (int i = 0; i < 3; ++i) slide(panelSoaps_[i], kSoapTargets[i]);
    for (int i = 0; i < 3; ++i) slide(panelBubbles_[i], kBubbleTargets[i]);
}

// A hide right after a show is never overtaken by the last steps of the show:
// each call first stops what the overflow was doing.
void BathView::waterOverFlow() {
    const float fit = layout::fit();
    overflowBack->stopAllActions();
    overflowSide->stopAllActions();
    if (waterRunning == 1) {
        overflowBack->runAction(sequence(fadeTo(kQuickFade, 255), scaleTo(kOverflowBackSeconds, fit)));
        overflowSide->runAction(
            sequence(delayTime(kOverflowSideDelay), fadeTo(kQuickFade, 255), animate(kOverflowSide.animation())));
    } else {
        overflowBack->runAction(sequence(fadeTo(kQuickFade, 0), scaleTo(kQuickFade, kOverflowBackHidden * fit)));
        overflowSide->runAction(fadeTo(kQuickFade, 0));
    }
}

// One stream of drops under the tap at a time.
void BathView::waterFallParticle() {
    if (waterDrops) removeChild(waterDrops);
    auto drops = ParticleSystem::create(kWaterDropsFile);
    drops->setPosition(layout::pos(kWaterDropsPlace));
    drops->setScale(layout::fit());
    waterDrops = addChild(std::move(drops), kWaterDropsZ);
}

// --- Flowers and bubble colours ---------------------------------------------------------

void BathView::touchDecorations() {
    for (int i = 0; i < 3; ++i) {
        if (!panelFlowers_[i]->boundingBox().containsPoint(touchPoint)) continue;
        tubFlower->setOpacity(255);
        tubFlower->setPicture(kFlowers[i].tubPicture);
        audio().playEffect(kFlowers[i].sound);
        prepareSparkle(kFlowerSparkle, kDecorationSparkleDelay);
        if (voiceReady == 1) rearm(&BathView::soundFlower, kDecorationVoiceDelay);
        break;
    }
    for (int i = 0; i < 3; ++i) {
        if (!panelBubbles_[i]->boundingBox().containsPoint(touchPoint)) continue;
        const BubbleChoice& choice = kBubbles[i];
        tubBubblesA->setOpacity(255);
        tubBubblesA->setPicture(choice.pictureA);
        tubBubblesB->setOpacity(255);
        tubBubblesB->setPicture(choice.pictureB);
        for (int n = 1; n <= 3; ++n) bubbleParticles_[n - 1]->setVisible(n == choice.particles);
        prepareSparkle(kBubbleSparkle, kDecorationSparkleDelay);
        if (voiceReady == 1) rearm(&BathView::soundBubbles, kDecorationVoiceDelay);
        break;
    }
}
