/*
 * Drives the voice, hint, sparkle and touch parts of an activity from tables and flags that the
 * activity owns. The voice and touch gates share one pattern: the flag is cleared at once, and an
 * operation handed over in attach is re-armed to set it again later. A hint is looked up with find
 * and passed to point, while a sparkle is configured, made and then handed to show, which moves it
 * into the screen.
 */
#include "ActivityKit.h"

#include "ScreenFrame.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Random.h"

using namespace engine;

// The remainder stays inside the table: three lines give index 0, 1 or 2. The result refers into
// the caller's array, which must outlive the set.
const VoiceLine& VoiceSet::draw() const { return lines_[engine::arc4random() % lines_.size()]; }

void VoiceGate::attach(int32_t* ready, ScreenOperation setReady) {
    ready_ = ready;
    setReady_ = std::move(setReady);
}

unsigned VoiceGate::speak(const VoiceSet& set) const {
    const VoiceLine& line = set.draw();
    const unsigned id = audio().playEffect(line.file);
    // Nothing here tests the flag first, so callers ask isReady before speaking. Without a flag
    // the line still plays, but isReady stays false.
    if (ready_) *ready_ = 0;
    setReady_.rearm(line.seconds);
    return id;
}

const HintRow* HintHand::find(std::span<const HintRow> rows, int32_t step) {
    const HintRow* found = nullptr;
    // The loop runs to the end, so the last of several rows with the same step wins.
    for (const HintRow& row : rows)
        if (row.step == step) found = &row;
    return found;
}

void HintHand::point(const HintRow& row) const {
    if (!hand_) return;
    // A repeating motion left from the previous row would keep moving the hand away from its new
    // place.
    hand_->stopAllActions();
    hand_->setPosition(layout::pos(row.place));
    hand_->setRotation(row.rotation);
    switch (row.motion) {
        case HintMotion::Still: break;
        case HintMotion::Shuttle:
            hand_->runAction(repeatForever(
                sequence(moveTo(row.seconds, layout::pos(row.first)), moveTo(row.seconds, layout::pos(row.second)))));
            break;
        case HintMotion::Tap:
            // Each round ends at `first`, where the next begins, so the hand rests there for one
            // leg: with 0.5 s legs, from 1.5 s to 2 s.
            hand_->runAction(repeatForever(sequence(easeBounceOut(moveTo(row.seconds, layout::pos(row.first))),
                                                    moveTo(row.seconds, layout::pos(row.second)),
                                                    easeBounceOut(moveTo(row.seconds, layout::pos(row.first))))));
            break;
        case HintMotion::Stroke:
            hand_->runAction(
                repeatForever(sequence(moveTo(row.seconds, layout::pos(row.first)), delayTime(row.wait),
                                       moveTo(row.backSeconds, layout::pos(row.place)), delayTime(row.wait))));
            break;
        case HintMotion::Pulse: {
            const float sx = layout::stretchedX(), sy = layout::stretchedY();
            // Both targets are absolute scales, so rounds do not accumulate and the hand ends each
            // one at its stretched size.
            hand_->runAction(repeatForever(
                sequence(scaleTo(row.seconds, row.factor * sx, row.factor * sy), scaleTo(row.seconds, sx, sy))));
            break;
        }
    }
}

void Sparkle::configure(const char* file, int z) {
    // Only the pointer is kept, so the name must outlive this object.
    file_ = file;
    z_ = z;
    if (file) ParticleSystem::preload(file);
}

std::unique_ptr<ParticleSystem> Sparkle::make(Vec2 position) const {
    auto sparkle = ParticleSystem::create(file_);
    sparkle->setPosition(position);
    sparkle->setAutoRemoveOnFinish(true);  // every finished step makes a new one
    return sparkle;
}

ParticleSystem* Sparkle::show(Node* screen, std::unique_ptr<ParticleSystem> sparkle, Vec2 scale) const {
    if (!sparkle) return nullptr;
    sparkle->setScale(scale.x, scale.y);
    // Ownership passes to the screen; the returned pointer is good only until the finished effect
    // removes itself.
    return screen->addChild(std::move(sparkle), z_);
}

void Sparkle::replay(ParticleSystem* kept, Vec2 position) {
    if (!kept) return;
    kept->resetSystem();
    kept->setPosition(position);
}

void TouchGate::attach(int32_t* state, ScreenOperation open) {
    state_ = state;
    open_ = std::move(open);
}

bool TouchGate::isClosed() const {
    // An attached layer decides alone; the value counts only without one. With neither, the gate
    // reads as open.
    if (layer_) return !layer_->isTouchEnabled();
    return state_ && *state_ == kClosed;
}

void TouchGate::close() const {
    if (layer_) layer_->setTouchEnabled(false);
    if (state_) *state_ = kClosed;
}

void TouchGate::closeFor(float seconds) const {
    close();
    // The latest call sets the opening time: 3 s asked at 0 and 2 s asked at 2 open the gate at 4.
    open_.rearm(seconds);
}

void TouchGate::open() const {
    if (layer_) layer_->setTouchEnabled(true);
    if (state_) *state_ = kOpen;
}
