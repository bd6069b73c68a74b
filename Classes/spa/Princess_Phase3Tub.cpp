// The first step of the spa: the child opens the tap, the tub fills over two
// seconds, and once the water is high enough the child closes the tap for
// good, which brings in the hair masks. The princess starts breathing when
// the water has nearly reached its full height.

#include <array>

#include "Princess_Phase3.h"
#include "SceneRows.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kTapOpenPicture = "tap-off.png";
constexpr const char* kTapClosedPicture = "tap-on.png";
constexpr const char* kTapOnSound = "water on.mp3";
constexpr const char* kGlareSound = "GLARES.mp3";
constexpr const char* kFillSound = "bathtub fill with water.mp3";
constexpr const char* kTapOffSound = "water off.mp3";

constexpr Vec2 kSparkleBesideStream{60, 0};  // window points from the stream
// The stream grows downwards from the spout and shrinks back up into it.
constexpr Vec2 kStreamRunning{759, 199};
constexpr Vec2 kStreamStopped{746, 185};
constexpr float kStreamSeconds = 0.1f;
// The water picture is clear for its first second, then takes over from the fill picture.
constexpr float kWaterFadeInAfter = 1, kWaterFadeInSeconds = 0.7f;
constexpr float kFillFadeOutAfter = 1.2f, kFillFadeOutSeconds = 1;

}  // namespace

void Princess_Phase3::nameTubPictures() { tapButton->mayShow(std::array{kTapOpenPicture, kTapClosedPicture}); }

void Princess_Phase3::touchTap() {
    if (!tapOpen && !tapDone)
        openTap();
    else if (tapOpen && !tapDone && tubWater->scaleY() >= kCloseLevel * layout::stretchedY())
        closeTap();
}

void Princess_Phase3::openTap() {
    tapButton->setPicture(kTapOpenPicture);
    tapOpen = true;
    stopIdleSound();

    Sparkle::replay(sparkleEffect, tapStream->position() + kSparkleBesideStream);

    audio().stopAllEffects();
    audio().playEffect(kTapOnSound);
    audio().playEffect(kGlareSound);
    audio().playEffect(kFillSound, true);

    hideHintHand();
    stepNo = SpaStep::Tub;
    scheduleOnce(&Princess_Phase3::handIndicationView, kHintAfterTapOpen);

    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    tapStream->setPosition(layout::pos(kStreamRunning));
    tapStream->setAnchorPoint({0.5f, 1});
    tapStream->stopAllActions();
    tapStream->runAction(scaleTo(kStreamSeconds, sx, sy));

    tubWater->runAction(scaleTo(kTubFillSeconds, sx, sy));
    tubWater->runAction(sequence(fadeOut(0), delayTime(kWaterFadeInAfter), fadeIn(kWaterFadeInSeconds)));
    tubFill->runAction(scaleTo(kTubFillSeconds, sx, sy));
    tubFill->runAction(sequence(delayTime(kFillFadeOutAfter), fadeOut(kFillFadeOutSeconds)));
}

void Princess_Phase3::closeTap() {
    tapOpen = false;
    tapDone = true;
    startIdleSound(4);
    // Also ends the looping fill sound.
    audio().stopAllEffects();
    audio().playEffect(kTapOffSound);
    tapButton->setPicture(kTapClosedPicture);
    hideHintHand();
    // A hint still pending from the opening would point at a tap that no
    // longer works; the hair masks bring their own hint.
    unschedule(&Princess_Phase3::handIndicationView);

    tapStream->stopAllActions();
    tapStream->setPosition(layout::pos(kStreamStopped));
    tapStream->setAnchorPoint(kBottomCentre);
    tapStream->runAction(scaleTo(kStreamSeconds, layout::stretchedX(), 0));

    scheduleOnce(&Princess_Phase3::hairView, kHairViewAfterClose);
}

// The breathing trigger: once per visit, as the water passes 0.8 of its height.
void Princess_Phase3::update(float) {
    if (!breathingStarted && tubWater->scaleY() > kBreathingLevel * layout::stretchedY()) {
        breathingStarted = true;
        Character_Breathing();
    }
}
