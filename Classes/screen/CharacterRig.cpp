/*
 * Animates a character through sprites and layers the screen built, using optional values that
 * switch each behaviour on. Configure comes first, because the attach calls read the values to
 * name the pictures they will need. Timers run the screen's operations, which call back into
 * blink, wave or express. The blink operation and its interval are remembered, so the blissful
 * face can restart that timer.
 */
#include "CharacterRig.h"

#include <array>

#include "SceneRows.h"
#include "ScreenFrame.h"
#include "actions/Action.h"
#include "core/Random.h"

using namespace engine;

float RigInterval::draw() const {
    // The check also avoids a remainder by zero. With 3 seconds and 4 random steps the result is
    // 3, 4, 5 or 6.
    if (randomSteps == 0) return seconds;
    return seconds + float(engine::arc4random() % randomSteps);
}

void CharacterRig::attachEyes(Node* left, Node* right) {
    eyeLeft_ = left;
    eyeRight_ = right;
    if (left) restLeft_ = left->position();
    if (right) restRight_ = right->position();
}

void CharacterRig::attachEyelids(Sprite* eyelids) {
    eyelids_ = eyelids;
    if (!eyelids) return;
    if (values_.blink) eyelids->mayShow(values_.blink->frames.frames);
    if (values_.lips && values_.lips->closedEyes) eyelids->mayShow(std::array{values_.lips->closedEyes});
}

void CharacterRig::attachHand(Sprite* hand) {
    hand_ = hand;
    if (hand && values_.wave) hand->mayShow(values_.wave->frames.frames);
}

void CharacterRig::attachLayers(Node* bodyLayer, Node* headLayer) {
    bodyLayer_ = bodyLayer;
    headLayer_ = headLayer;
}

void CharacterRig::attachLips(Sprite* lips, ScreenOperation smileBack) {
    lips_ = lips;
    smileOperation_ = std::move(smileBack);
    if (lips && values_.lips) {
        const LipValues& l = *values_.lips;
        lips->mayShow(std::array{l.smile.picture, l.sad.picture, l.irritated.picture, l.blissful.picture});
    }
}

void CharacterRig::startBlinking(ScreenOperation blink) {
    if (!values_.blink || !blink.isSet()) return;
    // Kept, unlike the wave operation, because closeEyesUntilNextBlink has to cancel and restart
    // it.
    blinkOperation_ = std::move(blink);
    blinkInterval_ = values_.blink->every.draw();
    blinkOperation_.every(blinkInterval_);
}

void CharacterRig::startWaving(ScreenOperation wave) {
    if (!values_.wave || !wave.isSet()) return;
    waveInterval_ = values_.wave->every.draw();
    wave.every(waveInterval_);
}

void CharacterRig::eyesFollow(Vec2 point) {
    if (!values_.eyes) return;
    const float factor = values_.eyes->followFactor;
    // Measured from rest, not from the current position, so repeated calls do not add up. Rest
    // (100, 100), point (300, 200) and factor 0.1 give (120, 110). The point must be in the same
    // space as the rest position.
    if (eyeLeft_) eyeLeft_->setPosition(restLeft_ + (point - restLeft_) * factor);
    if (eyeRight_) eyeRight_->setPosition(restRight_ + (point - restRight_) * factor);
}

void CharacterRig::eyesGlideBack() {
    if (!values_.eyes) return;
    const float seconds = values_.eyes->returnTime;
    for (auto [eye, rest] : {std::pair{eyeLeft_, restLeft_}, std::pair{eyeRight_, restRight_}}) {
        if (!eye) continue;
        // Drops a glide still under way, so two moves never compete for the eyeball.
        eye->stopAllActions();
        eye->runAction(moveTo(seconds, rest));
    }
}

void CharacterRig::blink() {
    if (!values_.blink || !eyelids_) return;
    eyelids_->runAction(animate(values_.blink->frames.animation()));
}

void CharacterRig::wave() {
    if (!values_.wave || !hand_) return;
    hand_->runAction(animate(values_.wave->frames.animation()));
}

void CharacterRig::breathe() {
    if (values_.bodyBreath) breathe(bodyLayer_, *values_.bodyBreath);
    if (values_.headBreath) breathe(headLayer_, *values_.headBreath);
}

void CharacterRig::breathe(Node* layer, const Breath& breath) {
    if (!layer) return;
    // This ends every action on the layer, not just breathing, so other motions belong on another
    // node or must start afterwards.
    layer->stopAllActions();
    const Vec2 rise = layout::pos(breath.rise);
    const Vec2 settle = layout::pos(breath.settle);
    // Each spawn runs its move and scale side by side, so one breath takes 2 + 3 = 5 s with the
    // default times.
    layer->runAction(
        repeatForever(sequence(spawn(moveTo(breath.riseTime, rise), scaleTo(breath.riseTime, breath.swell)),
                               spawn(moveTo(breath.settleTime, settle), scaleTo(breath.settleTime, 1.0f)))));
}

const LipExpression* CharacterRig::expressionValues(Expression expression) const {
    if (!values_.lips) return nullptr;
    switch (expression) {
        case Expression::Smile: return &values_.lips->smile;
        case Expression::Sad: return &values_.lips->sad;
        case Expression::Irritated: return &values_.lips->irritated;
        case Expression::Blissful: return &values_.lips->blissful;
    }
    return nullptr;
}

void CharacterRig::express(Expression expression) {
    const LipExpression* face = expressionValues(expression);
    // A face without a picture changes nothing at all, neither the eyes nor the pending smile.
    if (!face || !face->picture) return;
    if (lips_) {
        lips_->stopAllActions();
        Animation oneFrame;
        oneFrame.frames = {face->picture};
        oneFrame.delayPerFrame = values_.lips->frameTime;
        lips_->runAction(animate(oneFrame));
    }
    // The lip values are certain to exist here, since a face was found in them.
    if (expression == Expression::Blissful) closeEyesUntilNextBlink(*values_.lips);
    // This runs even without a lips sprite. With a delay of 4 s, expressions at 0 and 3 s bring
    // the smile at 7 s.
    if (face->smileAfter > 0) smileOperation_.rearm(face->smileAfter);
}

// The blissful face closes the eyes; the blink timer starts over, so they
// open with the next blink one full interval later.
void CharacterRig::closeEyesUntilNextBlink(const LipValues& lips) {
    if (eyelids_) {
        // A blink still playing would otherwise put its next frame over the closed eyes.
        eyelids_->stopAllActions();
        if (lips.closedEyes) eyelids_->setPicture(lips.closedEyes);
    }
    if (blinkOperation_.isSet()) {
        blinkOperation_.cancel();
        // Reuses the interval drawn in startBlinking instead of drawing again. With 5 s, a blink
        // due at 10 s moves to 13 s if the face comes at 8 s.
        blinkOperation_.every(blinkInterval_);
    }
}

engine::Layer* addCharacterLayer(engine::Node* screen) {
    auto layer = engine::Layer::create();
    layer->setAnchorPoint(kBottomCentre);
    // The screen takes ownership and must not be null, as nothing checks it here.
    return screen->addChild(std::move(layer), 0);
}
