// What guides and rewards the child in the bath: the hint hand with its
// prompts, the progress bar that fills while she rubs, the sparkle of a
// finished step, the princess's voice lines (never two at once) and the rule
// that turns finger movement into rub strokes.

#include <iterator>

#include "BathView.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Random.h"

using namespace engine;

namespace {

// What the hint hand shows for each hintStep (to `first`, then to `second`,
// 0.5 s each); other values show nothing.
constexpr float kHintMoveSeconds = 0.5f;
constexpr HintRow kHints[] = {
    {HintStep::Tap, HintMotion::Shuttle, {611, 348}, 180, {611, 338}, {611, 348}, kHintMoveSeconds},
    {HintStep::RubHair, HintMotion::Shuttle, {422, 579}, -25, {422, 579}, {495, 592}, kHintMoveSeconds},
    {HintStep::Shower, HintMotion::Shuttle, {309, 725}, 90, {289, 725}, {309, 725}, kHintMoveSeconds},
    {HintStep::Towel, HintMotion::Shuttle, {864, 193}, 180, {864, 183}, {864, 193}, kHintMoveSeconds},
    {HintStep::RubBody, HintMotion::Shuttle, {428, 354}, -25, {438, 479}, {428, 354}, kHintMoveSeconds},
};
// The prompt each hint speaks; the tap's only while the tap is not running
// into a full tub.
struct HintPrompt {
    int32_t step;
    const char* file;
    bool onlyWhileDry;
};
constexpr HintPrompt kHintPrompts[] = {
    {HintStep::Tap, "fill the tub with water.mp3", true},
    {HintStep::Shower, "shower please.mp3", false},
    {HintStep::Towel, "towel please.mp3", false},
};

// The voice lines; voiceReady comes back after each line's length.
constexpr VoiceLine kBubbleLines[] = {
    {"wow this bubbles looks so cute.mp3", 3.3f},
    {"i love that color and fragrance.mp3", 2.3f},
    {"that's a great 1.mp3", 1.55f},
};
constexpr VoiceLine kFlowerLines[] = {
    {"hey the fragrance of flowers are awesome.mp3", 2.8f},
    {"this flowers are very beautiful.mp3", 2.45f},
    {"good 1.mp3", 1.5f},
};
constexpr VoiceLine kSoapLines[] = {
    {"the soap is so nice.mp3", 2.05f},
    {"this soap is awesome.mp3", 1.95f},
    {"wow that's my favorite soap.mp3", 2.85f},
};
constexpr VoiceLine kShampooLines[] = {
    {"hey i love that shampoo.mp3", 2.25f},
    {"the shampoo is very nice.mp3", 2.2f},
};
constexpr const char* kShampooStreamSound = "shampoo.mp3";

constexpr const char* kSparkleFile = "ToolComplate.plist";
constexpr const char* kSparkleSound = "GLARES.mp3";

constexpr float kProgressStep = 20;
constexpr float kProgressFull = 99;  // at or above: the next call hides the bar

}  // namespace

void BathView::configureGuidance() {
    touchGate_.attach(&touchState, own(this, &BathView::SetTouchON));
    voiceGate_.attach(&voiceReady, own(this, &BathView::soundON));
    sparkles_.configure(kSparkleFile, kSparkleZ);
}

// --- Hint hand ----------------------------------------------------------------------

void BathView::showIndicator() {
    const HintRow* row = HintHand::find(kHints, hintStep);
    if (!row) return;
    for (const HintPrompt& prompt : kHintPrompts)
        if (prompt.step == hintStep && (!prompt.onlyWhileDry || waterRunning == 0)) audio().playEffect(prompt.file);
    hint_.point(*row);
    hintHand->setOpacity(255);
}

void BathView::hideHintHand() {
    hintHand->setPosition(layout::pos(kParked));
    hintHand->setRotation(0);
    hintHand->setOpacity(0);
    hintHand->stopAllActions();
}

void BathView::dismissHint() {
    hideHintHand();
    unschedule(&BathView::showIndicator);
}

// --- Progress bar -------------------------------------------------------------------

void BathView::showProgress() {
    if (progressBar->percentage() < kProgressFull) {
        progressBar->setOpacity(255);
        progressBar->setPercentage(progressBar->percentage() + kProgressStep);
    } else {
        progressBack->setOpacity(0);
        progressBar->setPercentage(0);
        progressBar->setOpacity(0);
    }
}

void BathView::showProgressBar() {
    progressBack->setOpacity(255);
    progressBar->setOpacity(255);
}

void BathView::resetProgressBar() {
    progressBar->setPercentage(100);
    showProgress();
}

// --- Sparkle ----------------------------------------------------------------------

void BathView::prepareSparkle(Vec2 design, float delay) {
    auto sparkle = sparkles_.make(layout::pos(design));
    sparkleEffect = sparkle.get();
    pendingSparkle_ = std::move(sparkle);  // one still waiting is dropped
    rearm(&BathView::ToolParticle, delay);
}

void BathView::ToolParticle() {
    audio().playEffect(kSparkleSound);
    sparkles_.show(this, std::move(pendingSparkle_), {layout::fit(), layout::fit()});
}

// --- Voice lines ----------------------------------------------------------------------

void BathView::soundBubbles() { voiceGate_.speak(kBubbleLines); }
void BathView::soundFlower() { voiceGate_.speak(kFlowerLines); }
void BathView::soundSoap() { soapVoiceId = voiceGate_.speak(kSoapLines); }
void BathView::soundShampoo() { voiceGate_.speak(kShampooLines); }

void BathView::soundShampooStream() { audio().playEffect(kShampooStreamSound); }

// --- Rub strokes -------------------------------------------------------------------

bool BathView::countStroke(const StrokeRule& rule) {
    const float dx = lastStrokePoint.x - touchPoint.x;
    const float dy = lastStrokePoint.y - touchPoint.y;
    const bool stroke = dx <= -rule.minDx || dx >= rule.minDx || dy <= -rule.minDy || dy >= rule.minDy;
    if (!stroke) return false;
    ++temp;
    lastStrokePoint = touchPoint;
    return temp >= rule.strokesPerStep;
}
