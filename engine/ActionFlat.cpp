// The flat form of the common action trees: plain records stepped by a switch.
#include "engine/ActionFlat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Node.h"

namespace engine {

namespace {

// 60 frames of 1/60 s make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;
// Record indices are 16 bits wide; a larger tree keeps its objects.
constexpr size_t kMostRecords = 0xffff;

using Kind = FlatStep::Kind;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(std::clamp(lerp(float(a), float(b), t), 0.0f, 255.0f)));
}

void startAt(FlatStep* s, uint32_t i, Node* target);

// Takes the start values of a tween, as its action does when started.
void startTween(FlatStep& s, Node* target) {
    s.elapsed = 0;
    s.done = false;
    switch (s.kind) {
        case Kind::Move: {
            const Vec2 from = target->getPosition();
            s.pair.from = from;
            s.pair.to = s.relative ? from + s.pair.by : s.pair.by;
            break;
        }
        case Kind::Scale: {
            const Vec2 from{target->getScaleX(), target->getScaleY()};
            s.pair.from = from;
            s.pair.to = s.relative ? Vec2(from.x * s.pair.by.x, from.y * s.pair.by.y) : s.pair.by;
            break;
        }
        case Kind::Rotate: {
            // Whole turns do not count, and the shorter way round is taken.
            float from = std::fmod(target->getRotation(), 360.0f);
            float diff = std::fmod(s.rotate.to - from, 360.0f);
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            s.rotate.from = from;
            s.rotate.diff = diff;
            break;
        }
        case Kind::Fade: s.fadeFrom = target->getOpacity(); break;
        default: break;
    }
}

void updateTween(const FlatStep& s, Node* target, float t) {
    switch (s.kind) {
        case Kind::Move:
            target->setPosition(t == 1 ? s.pair.to
                                       : Vec2(lerp(s.pair.from.x, s.pair.to.x, t), lerp(s.pair.from.y, s.pair.to.y, t)));
            break;
        case Kind::Scale:
            if (t == 1) target->setScale(s.pair.to.x, s.pair.to.y);
            else target->setScale(lerp(s.pair.from.x, s.pair.to.x, t), lerp(s.pair.from.y, s.pair.to.y, t));
            break;
        case Kind::Rotate: target->setRotation(t == 1 ? s.rotate.to : s.rotate.from + s.rotate.diff * t); break;
        case Kind::Fade: target->setOpacity(t == 1 ? s.fadeTo : lerpChannel(s.fadeFrom, s.fadeTo, t)); break;
        default: break;
    }
}

// The time step of a timed action: lands exactly on the end value once.
float stepTween(FlatStep& s, Node* target, float dt) {
    if (s.done) return dt;
    s.elapsed += dt;
    if (s.duration <= 0 || s.elapsed + kTimeEpsilon >= s.duration) {
        const double left = std::max(0.0, s.elapsed - std::max(0.0f, s.duration));
        s.elapsed = std::max(0.0f, s.duration);
        s.done = true;
        updateTween(s, target, 1);
        return float(left);
    }
    updateTween(s, target, float(s.elapsed / s.duration));
    return 0;
}

void startAt(FlatStep* s, uint32_t i, Node* target) {
    FlatStep& me = s[i];
    switch (me.kind) {
        case Kind::Sequence:
            me.box.current = i + 1;
            me.done = me.end == i + 1;
            if (!me.done) startAt(s, i + 1, target);
            break;
        case Kind::Spawn:
            me.done = me.end == i + 1;
            for (uint32_t c = i + 1; c < me.end; c = s[c].end) startAt(s, c, target);
            break;
        case Kind::Repeat:
            me.box.count = 0;
            me.done = me.times == 0;
            startAt(s, i + 1, target);
            break;
        case Kind::RepeatForever: startAt(s, i + 1, target); break;
        default: startTween(me, target); break;
    }
}

// Time left over by a step that finished goes on to what follows it, as in
// the sequence, spawn and repeat actions.
float stepAt(FlatStep* s, uint32_t i, Node* target, float dt) {
    FlatStep& me = s[i];
    switch (me.kind) {
        case Kind::Sequence: {
            if (me.done) return dt;
            float left = dt;
            while (me.box.current < me.end) {
                const uint32_t current = me.box.current;
                left = stepAt(s, current, target, left);
                if (!s[current].done) return 0;
                me.box.current = s[current].end;
                if (me.box.current < me.end) startAt(s, me.box.current, target);
            }
            me.done = true;
            return left;
        }
        case Kind::Spawn: {
            if (me.done) return dt;
            bool all = true;
            float left = dt;
            for (uint32_t c = i + 1; c < me.end; c = s[c].end) {
                if (s[c].done) continue;
                const float l = stepAt(s, c, target, dt);
                if (s[c].done) left = std::min(left, l);
                else all = false;
            }
            if (!all) return 0;
            me.done = true;
            return left;
        }
        case Kind::Repeat: {
            if (me.done) return dt;
            float left = dt;
            for (;;) {
                left = stepAt(s, i + 1, target, left);
                if (!s[i + 1].done) return 0;
                if (++me.box.count >= me.times) {
                    me.done = true;
                    return left;
                }
                startAt(s, i + 1, target);
                if (s[i + 1].duration > 0 && left <= 0) return 0;
            }
        }
        case Kind::RepeatForever: {
            float left = dt;
            for (int rounds = 0; rounds < 1000; ++rounds) {
                left = stepAt(s, i + 1, target, left);
                if (!s[i + 1].done) return 0;
                startAt(s, i + 1, target);
                if (s[i + 1].duration <= 0 || left <= 0) return 0;
            }
            return 0;
        }
        default: return stepTween(me, target, dt);
    }
}

// The action objects again, from the records (for clone).
ActionPtr rebuild(const FlatStep* s, uint32_t i) {
    const FlatStep& me = s[i];
    std::vector<ActionPtr> children;
    if (me.kind == Kind::Sequence || me.kind == Kind::Spawn)
        for (uint32_t c = i + 1; c < me.end; c = s[c].end) children.push_back(rebuild(s, c));
    switch (me.kind) {
        case Kind::Move: return me.relative ? moveBy(me.duration, me.pair.by) : moveTo(me.duration, me.pair.by);
        case Kind::Scale:
            return me.relative ? scaleBy(me.duration, me.pair.by.x) : scaleTo(me.duration, me.pair.by.x, me.pair.by.y);
        case Kind::Rotate: return rotateTo(me.duration, me.rotate.to);
        case Kind::Fade: return fadeTo(me.duration, me.fadeTo);
        case Kind::Delay: return delayTime(me.duration);
        case Kind::Sequence: return sequence(std::move(children));
        case Kind::Spawn: return spawn(std::move(children));
        case Kind::Repeat: return repeat(rebuild(s, i + 1), me.times);
        case Kind::RepeatForever: return repeatForever(rebuild(s, i + 1));
    }
    return nullptr;
}

class FlatTree final : public Action {
public:
    FlatTree(std::vector<FlatStep> steps, int tag) : owned_(std::move(steps)) {
        steps_ = owned_.data();
        count_ = owned_.size();
        tag_ = tag;
    }
    FlatTree(FlatTree&& other) noexcept
        : Action(std::move(other)), owned_(std::move(other.owned_)), steps_(other.steps_), count_(other.count_) {}
    ActionPtr clone() const override { return rebuild(steps_, 0); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this) + count_ * sizeof(FlatStep); }
    Action* packInto(ActionBlock& block) override {
        static_assert(sizeof(FlatStep) % alignof(double) == 0);
        FlatTree* copy = block.place(std::move(*this));
        auto* records = reinterpret_cast<FlatStep*>(reinterpret_cast<std::byte*>(copy) + ActionBlock::sizeOf(*copy));
        std::memcpy(static_cast<void*>(records), copy->steps_, count_ * sizeof(FlatStep));
        block.skip(count_ * sizeof(FlatStep));
        copy->steps_ = records;
        copy->owned_.clear();
        copy->owned_.shrink_to_fit();
        return copy;
    }
    void start(Node* target) override {
        Action::start(target);
        startAt(steps_, 0, target);
        done_ = steps_[0].done;
    }
    float step(float dt) override {
        if (done_) return dt;
        if (!target_) return 0;
        const float left = stepAt(steps_, 0, target_, dt);
        done_ = steps_[0].done;
        return left;
    }
    float duration() const override { return steps_[0].duration; }

private:
    std::vector<FlatStep> owned_;  // until the tree is packed into its block
    FlatStep* steps_;
    size_t count_;
};

}  // namespace

ActionPtr flatten(const Action& root) {
    thread_local std::vector<FlatStep> records;
    records.clear();
    if (!root.flatten(records) || records.size() > kMostRecords) return nullptr;
    const Kind kind = records.front().kind;
    if (kind != Kind::Sequence && kind != Kind::Spawn && kind != Kind::Repeat && kind != Kind::RepeatForever)
        return nullptr;
    return std::make_unique<FlatTree>(records, root.tag());
}

}  // namespace engine
