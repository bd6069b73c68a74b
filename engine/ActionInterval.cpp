// Timed actions on a node's properties. At t == 1 each lands exactly on its end value.
#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionFlat.h"
#include "engine/Node.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Rounding can keep a + (b - a) from being exactly b, so the callers below that hold an end value
// write it directly at t == 1. A t outside 0..1 runs past the ends, which the back and elastic
// curves need to overshoot.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// An opacity or colour channel on its way from a to b, rounded to the nearest step.
uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    // An eased t may leave 0..1, so the clamp comes before the narrowing. From 0 to 250 at t = 1.1
    // gives 275, held at 255; unclamped it would wrap to 19.
    return uint8_t(std::lround(std::clamp(lerp(float(a), float(b), t), 0.0f, 255.0f)));
}

// Two values of the target (its position, scale or skew) from where they are
// to an end pair, given outright or relative to the start.
template <class Pair>
class PairTween final : public IntervalAction {
public:
    PairTween(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    // Only the parameters are copied. The run's own from_ and to_ are left for the copy's start()
    // to fill.
    ActionPtr clone() const override { return std::make_unique<PairTween>(duration_, v_, relative_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    // Moves this action into the block; the returned pointer is the one to use from here on.
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    bool flatten(FlatRecords& out) const override {
        // Must be `if constexpr`: a pair with kFlat false declares no kFlatKind, so a plain `if`
        // would not compile. Returning false makes flattenBox fail too, and one such tween keeps
        // its whole tree in object form.
        if constexpr (Pair::kFlat) {
            FlatStep record(Pair::kFlatKind, duration_);
            record.relative = relative_;
            return flattenTween(out, record, v_);
        }
        return false;
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = Pair::get(*t);
        // The end is fixed once, here. scaleBy 2 on a node at scale 1.5 aims for 3, whatever
        // changes the scale later.
        to_ = relative_ ? Pair::offset(from_, v_) : v_;
    }
    void update(float t) override {
        // Each value is worked out from from_ and not from the last one, so errors do not add up,
        // and changes others make to the property meanwhile are overwritten.
        if (target_) Pair::set(*target_, t == 1 ? to_ : Vec2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
    }

private:
    Vec2 v_, from_, to_;
    bool relative_;
};

struct PositionPair {
    static constexpr bool kFlat = true;
    static constexpr FlatStep::Kind kFlatKind = FlatStep::Kind::Move;
    static Vec2 get(const Node& n) { return n.position(); }
    static void set(Node& n, Vec2 p) { n.setPosition(p); }
    static Vec2 offset(Vec2 from, Vec2 by) { return from + by; }
};

struct ScalePair {
    static constexpr bool kFlat = true;
    static constexpr FlatStep::Kind kFlatKind = FlatStep::Kind::Scale;
    static Vec2 get(const Node& n) { return {n.scaleX(), n.scaleY()}; }
    static void set(Node& n, Vec2 s) { n.setScale(s.x, s.y); }
    // Relative scale is a factor per axis, not a sum: (2, 1) by (1.5, 1.5) ends at (3, 1.5).
    static Vec2 offset(Vec2 from, Vec2 by) { return {from.x * by.x, from.y * by.y}; }
};

struct SkewPair {
    static constexpr bool kFlat = false;  // rare; stays an object
    static Vec2 get(const Node& n) { return {n.skewX(), n.skewY()}; }
    static void set(Node& n, Vec2 s) {
        n.setSkewX(s.x);
        n.setSkewY(s.y);
    }
    static Vec2 offset(Vec2 from, Vec2 by) { return from + by; }
};

using Move = PairTween<PositionPair>;
using Scale = PairTween<ScalePair>;
using Skew = PairTween<SkewPair>;

// Turns to a given angle by the shorter way. The path may run past a full turn while the last
// update writes to_ itself, so the node ends with the angle the caller asked for.
class RotateTo final : public IntervalAction {
public:
    RotateTo(float d, float deg) : IntervalAction(d), to_(deg) {}
    ActionPtr clone() const override { return std::make_unique<RotateTo>(duration_, to_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    bool flatten(FlatRecords& out) const override {
        FlatStep record(FlatStep::Kind::Rotate, duration_);
        record.rotateTo = to_;
        return flattenTween(out, record);
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        // Whole turns do not count, and the shorter way round is taken.
        from_ = std::fmod(t->rotation(), 360.0f);
        // to_ is not reduced beforehand, so the difference can still hold whole turns: from 10 to
        // 730 gives 720, which becomes 0 and no turning.
        diff_ = std::fmod(to_ - from_, 360.0f);
        // From 350 to 10 the difference is -340, which becomes 20, so the node turns on through
        // 360. Exactly 180 or -180 is left alone and keeps its direction.
        if (diff_ > 180) diff_ -= 360;
        if (diff_ < -180) diff_ += 360;
    }
    void update(float t) override {
        // In the example of 350 to 10, the sum would end at 370; writing to_ leaves 10, the same
        // direction on screen.
        if (target_) target_->setRotation(t == 1 ? to_ : from_ + diff_ * t);
    }

private:
    float to_, from_ = 0, diff_ = 0;
};

// Turns by an amount and keeps whole turns, so 720 spins twice, where RotateTo would drop them.
// FlatStep has no kind for it, so a tree that holds one is packed as objects.
class RotateBy final : public IntervalAction {
public:
    RotateBy(float d, float deg) : IntervalAction(d), by_(deg) {}
    ActionPtr clone() const override { return std::make_unique<RotateBy>(duration_, by_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->rotation();
    }
    void update(float t) override {
        // Needs no case for t == 1, since the end is by definition from_ + by_.
        if (target_) target_->setRotation(from_ + by_ * t);
    }

private:
    float by_, from_ = 0;
};

// Moves in a straight line and adds a row of equal arcs to y. A jump count of 0 leaves just the
// line.
class Jump final : public IntervalAction {
public:
    Jump(float d, Vec2 v, float height, int jumps, bool relative)
        : IntervalAction(d), v_(v), height_(height), jumps_(jumps), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<Jump>(duration_, v_, height_, jumps_, relative_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
        // Both forms become an offset from the start, so update() can treat them alike until the
        // last step.
        delta_ = relative_ ? v_ : v_ - from_;
    }
    void update(float t) override {
        if (!target_) return;
        if (t == 1) {
            // A given end is written as it came, because from_ + (v_ - from_) may differ from it
            // by rounding.
            target_->setPosition(relative_ ? from_ + delta_ : v_);
            return;
        }
        // f is how far the current jump has got, from 0 up to 1. With 3 jumps, t = 0.5 gives 1.5,
        // so f = 0.5: the middle of the second jump.
        const float f = std::fmod(t * float(jumps_), 1.0f);
        // 4 * f * (1 - f) is 0 at take-off and landing and 1 halfway, so each arc peaks at
        // height_.
        const float lift = height_ * 4 * f * (1 - f);
        target_->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + lift);
    }

private:
    Vec2 v_;
    float height_;
    int jumps_;
    bool relative_;
    Vec2 from_, delta_;
};

class FadeTo final : public IntervalAction {
public:
    FadeTo(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<FadeTo>(duration_, to_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    bool flatten(FlatRecords& out) const override {
        FlatStep record(FlatStep::Kind::Fade, duration_);
        record.fadeTo = to_;
        return flattenTween(out, record);
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        // The fade begins at whatever opacity the node has now, which is why fadeIn() on a fully
        // opaque node shows no change.
        from_ = t->opacity();
    }
    void update(float t) override {
        if (target_) target_->setOpacity(t == 1 ? to_ : lerpChannel(from_, to_, t));
    }

private:
    uint8_t to_, from_ = 255;
};

class TintTo final : public IntervalAction {
public:
    TintTo(float d, Color3 to) : IntervalAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<TintTo>(duration_, to_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->color();
    }
    void update(float t) override {
        if (!target_) return;
        if (t == 1) {
            target_->setColor(to_);
            return;
        }
        // Each channel is rounded and clamped by itself, so an overshooting curve cannot wrap one
        // of them into a different colour.
        target_->setColor(
            {lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t), lerpChannel(from_.b, to_.b, t)});
    }

private:
    Color3 to_, from_;
};

// Fills a progress bar, from a given percentage or from the one it has at the start. On any other
// kind of node it changes nothing.
class Progress final : public IntervalAction {
public:
    Progress(float d, float from, float to, bool hasFrom) : IntervalAction(d), from_(from), to_(to), hasFrom_(hasFrom) {}
    ActionPtr clone() const override { return std::make_unique<Progress>(duration_, from_, to_, hasFrom_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    void start(Node* t) override {
        IntervalAction::start(t);
        bar_ = dynamic_cast<ProgressBar*>(t);
        // Kept apart from from_, which stays as the caller gave it, so a clone made during a run
        // gets the original parameters and not this run's start.
        start_ = hasFrom_ ? from_ : (bar_ ? bar_->percentage() : 0);
    }
    void update(float t) override {
        if (target_ && bar_) bar_->setPercentage(t == 1 ? to_ : lerp(start_, to_, t));
    }

private:
    float from_, to_;
    bool hasFrom_;
    float start_ = 0;
    ProgressBar* bar_ = nullptr;
};

// Changes nothing on its node; its use is the time it takes up, for instance within a sequence.
class Delay final : public IntervalAction {
public:
    explicit Delay(float d) : IntervalAction(d) {}
    ActionPtr clone() const override { return std::make_unique<Delay>(duration_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    bool flatten(FlatRecords& out) const override { return flattenTween(out, FlatStep(FlatStep::Kind::Delay, duration_)); }
    void update(float) override {}
};

// Shows a list of pictures on a sprite, one after the other, over one or more loops. The animation
// is held by value, so the caller's copy may change or go away during the run.
class Animate final : public IntervalAction {
public:
    explicit Animate(const Animation& a)
        : IntervalAction(a.delayPerFrame * float(a.frames.size()) * float(std::max(1, a.loops))), animation_(a) {}
    ActionPtr clone() const override { return std::make_unique<Animate>(animation_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    void start(Node* t) override {
        IntervalAction::start(t);
        sprite_ = dynamic_cast<Sprite*>(t);
        if (!sprite_) return;
        // Must be read before the first frame is shown, or restoring at the end would bring back
        // that frame instead.
        original_ = sprite_->picture();
        if (!animation_.frames.empty()) show(animation_.frames.front());
    }
    void update(float t) override {
        if (!target_ || !sprite_ || animation_.frames.empty()) return;
        const auto& frames = animation_.frames;
        if (t == 1) {
            show(animation_.restoreOriginalFrame ? original_ : frames.back());
            return;
        }
        // Frames over all loops together, so one index runs through the whole action.
        const size_t count = frames.size() * size_t(std::max(1, animation_.loops));
        // Frame i while t * count is in [i, i + 1); the small bias absorbs float steps.
        size_t index = size_t(std::max(0.0f, std::floor(t * float(count) + 1e-4f)));
        // The bias, or an eased t above 1, can push the index to count or beyond; this holds it on
        // the last frame.
        index = std::min(index, count - 1);
        // The remainder finds the place within a loop: with 5 frames and 2 loops, t = 0.75 gives
        // index 7, which is frame 2 of the second loop.
        show(frames[index % frames.size()]);
    }

private:
    void show(const std::string& picture) {
        // Updates usually come more often than frame changes, so the sprite is touched only when
        // the picture differs.
        if (sprite_->picture() != picture) sprite_->setPicture(picture);
    }
    Animation animation_;
    Sprite* sprite_ = nullptr;
    std::string original_;
};

}  // namespace

// The last argument of Move, Scale, Skew and Jump tells whether the pair is an end value (false)
// or relative to the start (true).
ActionPtr moveTo(float d, Vec2 p) { return std::make_unique<Move>(d, p, false); }
ActionPtr moveBy(float d, Vec2 delta) { return std::make_unique<Move>(d, delta, true); }
ActionPtr scaleTo(float d, float s) { return std::make_unique<Scale>(d, Vec2(s, s), false); }
ActionPtr scaleTo(float d, float sx, float sy) { return std::make_unique<Scale>(d, Vec2(sx, sy), false); }
ActionPtr scaleBy(float d, float s) { return std::make_unique<Scale>(d, Vec2(s, s), true); }
ActionPtr rotateTo(float d, float deg) { return std::make_unique<RotateTo>(d, deg); }
ActionPtr rotateBy(float d, float deg) { return std::make_unique<RotateBy>(d, deg); }
ActionPtr skewTo(float d, float x, float y) { return std::make_unique<Skew>(d, Vec2(x, y), false); }
ActionPtr skewBy(float d, float x, float y) { return std::make_unique<Skew>(d, Vec2(x, y), true); }
ActionPtr jumpTo(float d, Vec2 p, float h, int n) { return std::make_unique<Jump>(d, p, h, n, false); }
ActionPtr jumpBy(float d, Vec2 delta, float h, int n) { return std::make_unique<Jump>(d, delta, h, n, true); }
ActionPtr fadeTo(float d, uint8_t o) { return std::make_unique<FadeTo>(d, o); }
ActionPtr fadeIn(float d) { return std::make_unique<FadeTo>(d, 255); }
ActionPtr fadeOut(float d) { return std::make_unique<FadeTo>(d, 0); }
ActionPtr tintTo(float d, Color3 c) { return std::make_unique<TintTo>(d, c); }
// The 0 is not used: with hasFrom false the start is read from the bar.
ActionPtr progressTo(float d, float p) { return std::make_unique<Progress>(d, 0, p, false); }
ActionPtr progressFromTo(float d, float from, float to) { return std::make_unique<Progress>(d, from, to, true); }
ActionPtr delayTime(float d) { return std::make_unique<Delay>(d); }
ActionPtr animate(const Animation& a) { return std::make_unique<Animate>(a); }

// --- Easing -------------------------------------------------------------------------

namespace ease {

// Four arcs of one parabola, 7.5625 being 2.75 squared. Each ends at 1, where the next begins: the
// second dips to 0.75 at t = 1.5 / 2.75 and is back at 0.25 + 0.75 = 1 at t = 2 / 2.75. The later
// dips are shallower, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // Moves the arc's lowest point to t = 0, so the same square serves each arc.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// bounceOut turned round in both time and value, so the small bounces come first and the ends stay
// at 0 and 1.
float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float elasticOut(float t, float period) {
    // The swing has not quite died out at t = 1, where its factor is still 2^-10, about 0.001, so
    // both ends are returned as they are.
    if (t == 0 || t == 1) return t;
    constexpr float kTwoPi = 6.28318530717958647692f;
    // A swing around 1 that shrinks as t grows. A smaller period gives more swings; it must not be
    // 0, as it is divided by.
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
}

// Pulls back below 0 before going forward: t = 0.5 gives about -0.088. The two terms leave exactly
// the end value of 1 at t = 1.
float backIn(float t) {
    constexpr float o = 1.70158f;
    return t * t * ((o + 1) * t - o);
}

float backOut(float t) {
    constexpr float o = 1.70158f;
    // Shifts t to -1..0, which makes this backIn mirrored: it passes 1 and settles back, with
    // about 1.088 at t = 0.5.
    t -= 1;
    return t * t * ((o + 1) * t + o) + 1;
}

float backInOut(float t) {
    constexpr float o = 1.70158f * 1.525f;
    // Each half of the time gets a full curve at half height. The halves meet at 0.5: at t = 0.5
    // the doubled t is 1, the second branch shifts it to -1, and the result is -1 / 2 + 1.
    t *= 2;
    if (t < 1) return t * t * ((o + 1) * t - o) / 2;
    t -= 2;
    return t * t * ((o + 1) * t + o) / 2 + 1;
}

}  // namespace ease

namespace {

enum class Curve { BounceIn, BounceOut, ElasticOut, BackIn, BackOut, BackInOut, In, Out, InOut };

// p is the period for ElasticOut and the exponent for In, Out and InOut; the other curves ignore
// it.
float applyCurve(Curve c, float p, float t) {
    switch (c) {
        case Curve::BounceIn: return ease::bounceIn(t);
        case Curve::BounceOut: return ease::bounceOut(t);
        case Curve::ElasticOut: return ease::elasticOut(t, p);
        case Curve::BackIn: return ease::backIn(t);
        case Curve::BackOut: return ease::backOut(t);
        case Curve::BackInOut: return ease::backInOut(t);
        case Curve::In: return std::pow(t, p);
        // The inverse of In for the same p: with p = 2, t = 0.25 gives 0.5 here, and In takes 0.5
        // back to 0.25.
        case Curve::Out: return std::pow(t, 1 / p);
        case Curve::InOut:
            // Two mirrored halves: with p = 2, t = 0.25 gives 0.5 * 0.25 = 0.125, and t = 0.75
            // gives 1 - 0.125 = 0.875.
            t *= 2;
            return t < 1 ? 0.5f * std::pow(t, p) : 1 - 0.5f * std::pow(2 - t, p);
    }
    return t;
}

// Wraps a timed action and bends its time. Anything else runs unchanged.
class Ease final : public IntervalAction {
public:
    // inner must not be null, as its duration is read at once. The base is initialised before the
    // members, so that read comes before inner is moved from.
    Ease(ActionPtr inner, Curve c, float p)
        : IntervalAction(std::max(0.0f, inner->duration())), inner_(std::move(inner)), curve_(c), param_(p) {
        // Stays null when the inner action is not a timed one; step() chooses its path by this.
        interval_ = dynamic_cast<IntervalAction*>(inner_.get());
    }
    ActionPtr clone() const override { return std::make_unique<Ease>(inner_->clone(), curve_, param_); }
    // Counts the whole subtree, because packInto() puts the inner action in the same block. The
    // two must agree, or the block would be too small.
    size_t packedSize() const override { return ActionBlock::sizeOf(*this) + inner_->packedSize(); }
    Action* packInto(ActionBlock& block) override {
        Ease* copy = block.place(std::move(*this));
        // The inner action goes in after its wrapper, so a step reads memory in order.
        copy->inner_ = block.pack(std::move(copy->inner_));
        // Looked up again, since the pointer carried over from before the packing refers to the
        // inner action's old place.
        copy->interval_ = dynamic_cast<IntervalAction*>(copy->inner_.get());
        return copy;
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        // The inner action reads its starting values here. When it is timed, its own step() is not
        // called afterwards: update() gives it the bent time directly.
        inner_->start(t);
    }
    float step(float dt) override {
        if (interval_) return IntervalAction::step(dt);
        // An inner action without a timeline does its own stepping; its unused time and its
        // finished state are handed on as if it were not wrapped.
        const float left = inner_->step(dt);
        done_ = inner_->isDone();
        return left;
    }
    void update(float t) override {
        // The end goes through as exactly 1, not by way of the curve, because the inner tweens
        // compare with 1 to land on their end value.
        if (target_) interval_->update(t == 1 ? 1 : applyCurve(curve_, param_, t));
    }
    void stop() override {
        // The inner action goes first, and only if it still runs, so one that has already ended is
        // not stopped twice.
        if (inner_->isRunning()) inner_->stop();
        IntervalAction::stop();
    }
    // Passes on the inner action's own figure, even a negative one, whereas the base was given it
    // raised to at least 0.
    float duration() const override { return inner_->duration(); }

private:
    ActionPtr inner_;
    // Points at the object inner_ owns, so it must be set again whenever inner_ is replaced.
    IntervalAction* interval_ = nullptr;
    Curve curve_;
    float param_;
};

ActionPtr wrap(ActionPtr a, Curve c, float p = 0) {
    // A null action gives a null result; the test must come first because Ease reads the action in
    // its constructor.
    if (!a) return nullptr;
    return std::make_unique<Ease>(std::move(a), c, p);
}

}  // namespace

ActionPtr easeBounceIn(ActionPtr a) { return wrap(std::move(a), Curve::BounceIn); }
ActionPtr easeBounceOut(ActionPtr a) { return wrap(std::move(a), Curve::BounceOut); }
ActionPtr easeElasticOut(ActionPtr a, float period) { return wrap(std::move(a), Curve::ElasticOut, period); }
ActionPtr easeBackIn(ActionPtr a) { return wrap(std::move(a), Curve::BackIn); }
ActionPtr easeBackOut(ActionPtr a) { return wrap(std::move(a), Curve::BackOut); }
ActionPtr easeBackInOut(ActionPtr a) { return wrap(std::move(a), Curve::BackInOut); }
ActionPtr easeIn(ActionPtr a, float rate) { return wrap(std::move(a), Curve::In, rate); }
ActionPtr easeOut(ActionPtr a, float rate) { return wrap(std::move(a), Curve::Out, rate); }
ActionPtr easeInOut(ActionPtr a, float rate) { return wrap(std::move(a), Curve::InOut, rate); }

}  // namespace engine
