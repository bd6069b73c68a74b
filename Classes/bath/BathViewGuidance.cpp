// What guides and rewards the child in the bath: the hint hand with its
// prompts, the progress bar that fills while she rubs, the sparkle of a
// finished step, the princess's voice lines (never two at once) and the rule
// that turns finger movement into rub strokes.

#include <iterator>

#include "BathView.h"
#include "SharedState.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Random.h"

using namespace engine;

namespace {

// What the hint hand shows for each hintStep; other values show nothing.
struct HintRow {
    int32_t step;
    const char* prompt;      // null: silent
    bool promptOnlyWhileDry; // the prompt only while the tap is not running into a full tub
    Vec2 place;
    float rotation;
    Vec2 first;  // the repeated motion: to `first`, then to `second`, 0.5 s each
    Vec2 second;
};
constexpr HintRow kHints[] = {
    {1, "fill the tub with water.mp3", true, {611, 348}, 180, {611, 338}, {611, 348}},
    {2, nullptr, false, {422, 579}, -25, {422, 579}, {495, 592}},
    {3, "shower please.mp3", false, {309, 725}, 90, {289, 725}, {309, 725}},
    {4, "towel please.mp3", false, {864, 193}, 180, {864, 183}, {864, 193}},
    {6, nullptr, false, {428, 354}, -25, {438, 479}, {428, 354}},
};
constexpr float kHintMoveSeconds = 0.5f;

// One voice line and how long it lasts: voiceReady comes back after that.
struct VoiceLine {
    const char* file;
    float seconds;
};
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
// By the lowest bit of the draw.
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

// --- Hint hand ----------------------------------------------------------------------

void BathView::showIndicator() {
    const HintRow* row = nullptr;
    for (const HintRow& hint : kHints)
        if (hint.step == hintStep) row = &hint;
    if (!row) return;
    if (row->prompt && (!row->promptOnlyWhileDry || waterRunning == 0)) audio().playEffect(row->prompt);
    hintHand_->stopAllActions();
    hintHand_->setPosition(layout::pos(row->place));
    hintHand_->setRotation(row->rotation);
    hintHand_->setOpacity(255);
    hintHand_->runAction(repeatForever(sequence(moveTo(kHintMoveSeconds, layout::pos(row->first)),
                                                moveTo(kHintMoveSeconds, layout::pos(row->second)))));
}

void BathView::hideHintHand() {
    hintHand_->setPosition(layout::pos(kParked));
    hintHand_->setRotation(0);
    hintHand_->setOpacity(0);
    hintHand_->stopAllActions();
}

void BathView::dismissHint() {
    hideHintHand();
    unschedule(&BathView::showIndicator);
}

// --- Progress bar -------------------------------------------------------------------

void BathView::showProgress() {
    if (progressBar_->getPercentage() < kProgressFull) {
        progressBar_->setOpacity(255);
        progressBar_->setPercentage(progressBar_->getPercentage() + kProgressStep);
    } else {
        progressBack_->setOpacity(0);
        progressBar_->setPercentage(0);
        progressBar_->setOpacity(0);
    }
}

void BathView::showProgressBar() {
    progressBack_->setOpacity(255);
    progressBar_->setOpacity(255);
}

void BathView::resetProgressBar() {
    progressBar_->setPercentage(100);
    showProgress();
}

// --- Sparkle ----------------------------------------------------------------------

void BathView::prepareSparkle(Vec2 design, float delay) {
    auto sparkle = ParticleSystem::create(kSparkleFile);
    sparkle->setPosition(layout::pos(design));
    sparkleEffect = sparkle.get();
    pendingSparkle_ = std::move(sparkle);  // one still waiting is dropped
    rearm(&BathView::ToolParticle, delay);
}

void BathView::ToolParticle() {
    audio().playEffect(kSparkleSound);
    if (!pendingSparkle_) return;
    pendingSparkle_->setScale(layout::fit());
    addChild(std::move(pendingSparkle_), kSparkleZ);
}

// --- Voice lines ----------------------------------------------------------------------

namespace {

template <size_t N>
const VoiceLine& drawLine(const VoiceLine (&lines)[N]) {
    return lines[engine::arc4random() % N];
}

}  // namespace

void BathView::soundBubbles() {
    const VoiceLine& line = drawLine(kBubbleLines);
    audio().playEffect(line.file);
    voiceReady = 0;
    rearm(&BathView::soundON, line.seconds);
}

void BathView::soundFlower() {
    const VoiceLine& line = drawLine(kFlowerLines);
    audio().playEffect(line.file);
    voiceReady = 0;
    rearm(&BathView::soundON, line.seconds);
}

void BathView::soundSoap() {
    const VoiceLine& line = drawLine(kSoapLines);
    soapVoiceId = audio().playEffect(line.file);
    voiceReady = 0;
    rearm(&BathView::soundON, line.seconds);
}

void BathView::soundShampoo() {
    static_assert(std::size(kShampooLines) == 2);
    const VoiceLine& line = kShampooLines[engine::arc4random() & 1u];
    audio().playEffect(line.file);
    voiceReady = 0;
    rearm(&BathView::soundON, line.seconds);
}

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
