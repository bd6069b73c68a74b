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

// A flat tree as it runs: its records, the ends its moves and scales were
// given, and the node it runs on.
struct Run {
    FlatStep* s;
    const Vec2* by;
    Node* target;
};

// Takes the start values of a tween, as its action does when started.
void startTween(FlatStep& s, Vec2 by, Node* target) {
    s.elapsed = 0;
    s.done = false;
    switch (s.kind) {
        case Kind::Move: {
            const Vec2 from = target->position();
            s.pair.from = from;
            s.pair.to = s.relative ? from + by : by;
            break;
        }
        case Kind::Scale: {
            const Vec2 from{target->scaleX(), target->scaleY()};
            s.pair.from = from;
            s.pair.to = s.relative ? Vec2(from.x * by.x, from.y * by.y) : by;
            break;
        }
        case Kind::Rotate: {
            // Whole turns do not count, and the shorter way round is taken.
            float from = std::fmod(target->rotation(), 360.0f);
            float diff = std::fmod(s.rotate.to - from, 360.0f);
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            s.rotate.from = from;
            s.rotate.diff = diff;
            break;
        }
        case Kind::Fade: s.fadeFrom = target->opacity(); break;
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

void startAt(const Run& run, uint32_t i) {
    FlatStep* s = run.s;
    FlatStep& me = s[i];
    switch (me.kind) {
        case Kind::Sequence:
            me.box.current = i + 1;
            me.done = me.end == i + 1;
            if (!me.done) startAt(run, i + 1);
            break;
        case Kind::Spawn:
            me.done = me.end == i + 1;
            for (uint32_t c = i + 1; c < me.end; c = s[c].end) startAt(run, c);
            break;
        case Kind::Repeat:
            me.box.count = 0;
            me.done = me.times == 0;
            startAt(run, i + 1);
            break;
        case Kind::RepeatForever: startAt(run, i + 1); break;
        default: startTween(me, run.by[i], run.target); break;
    }
}

// Time left over by a step that finished goes on to what follows it, as in
// the sequence, spawn and repeat actions.
float stepAt(const Run& run, uint32_t i, float dt) {
    FlatStep* s = run.s;
    FlatStep& me = s[i];
    switch (me.kind) {
        case Kind::Sequence: {
            if (me.done) return dt;
            float left = dt;
            while (me.box.current < me.end) {
                const uint32_t current = me.box.current;
                left = stepAt(run, current, left);
                if (!s[current].done) return 0;
                me.box.current = s[current].end;
                if (me.box.current < me.end) startAt(run, me.box.current);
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
                const float l = stepAt(run, c, dt);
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
                left = stepAt(run, i + 1, left);
                if (!s[i + 1].done) return 0;
                if (++me.box.count >= me.times) {
                    me.done = true;
                    return left;
                }
                startAt(run, i + 1);
                if (s[i + 1].duration > 0 && left <= 0) return 0;
            }
        }
        case Kind::RepeatForever: {
            float left = dt;
            for (int rounds = 0; rounds < 1000; ++rounds) {
                left = stepAt(run, i + 1, left);
                if (!s[i + 1].done) return 0;
                startAt(run, i + 1);
                if (s[i + 1].duration <= 0 || left <= 0) return 0;
            }
            return 0;
        }
        default: return stepTween(me, run.target, dt);
    }
}

// The action objects again, from the records (for clone).
ActionPtr rebuild(const FlatStep* s, const Vec2* by, uint32_t i) {
    const FlatStep& me = s[i];
    std::vector<ActionPtr> children;
    if (me.kind == Kind::Sequence || me.kind == Kind::Spawn)
        for (uint32_t c = i + 1; c < me.end; c = s[c].end) children.push_back(rebuild(s, by, c));
    switch (me.kind) {
        case Kind::Move: return me.relative ? moveBy(me.duration, by[i]) : moveTo(me.duration, by[i]);
        case Kind::Scale:
            return me.relative ? scaleBy(me.duration, by[i].x) : scaleTo(me.duration, by[i].x, by[i].y);
        case Kind::Rotate: return rotateTo(me.duration, me.rotate.to);
        case Kind::Fade: return fadeTo(me.duration, me.fadeTo);
        case Kind::Delay: return delayTime(me.duration);
        case Kind::Sequence: return sequence(std::move(children));
        case Kind::Spawn: return spawn(std::move(children));
        case Kind::Repeat: return repeat(rebuild(s, by, i + 1), me.times);
        case Kind::RepeatForever: return repeatForever(rebuild(s, by, i + 1));
    }
    return nullptr;
}

// The records follow the tree in its memory, the cold ends after them.
class FlatTree final : public Action {
public:
    FlatTree(uint32_t count, int tag) : count_(count) { tag_ = tag; }
    FlatTree(FlatTree&&) = default;
    static size_t bytesFor(size_t count) {
        return ActionBlock::sizeOf(FlatTree(0, -1)) + count * (sizeof(FlatStep) + sizeof(Vec2));
    }
    ActionPtr clone() const override { return rebuild(steps(), ends(), 0); }
    size_t packedSize() const override { return bytesFor(count_); }
    size_t steppedBytes() const override { return ActionBlock::sizeOf(*this) + count_ * sizeof(FlatStep); }
    Action* packInto(ActionBlock& block) override {
        FlatTree* copy = block.place(std::move(*this));
        const size_t records = packedSize() - ActionBlock::sizeOf(*this);
        std::memcpy(static_cast<void*>(copy->steps()), steps(), records);
        block.skip(records);
        return copy;
    }
    void start(Node* target) override {
        Action::start(target);
        startAt({steps(), ends(), target}, 0);
        done_ = steps()[0].done;
    }
    float step(float dt) override {
        if (done_) return dt;
        if (!target_) return 0;
        const float left = stepAt({steps(), ends(), target_}, 0, dt);
        done_ = steps()[0].done;
        return left;
    }
    float duration() const override { return steps()[0].duration; }

    FlatStep* steps() const {
        static_assert(sizeof(FlatStep) % alignof(double) == 0);
        auto* self = reinterpret_cast<std::byte*>(const_cast<FlatTree*>(this));
        return reinterpret_cast<FlatStep*>(self + ActionBlock::sizeOf(*this));
    }
    Vec2* ends() const { return reinterpret_cast<Vec2*>(steps() + count_); }

private:
    uint32_t count_;
};

}  // namespace

ActionPtr flatten(const Action& root) {
    thread_local FlatRecords records;
    records.steps.clear();
    records.by.clear();
    if (!root.flatten(records) || records.steps.size() > kMostRecords) return nullptr;
    const Kind kind = records.steps.front().kind;
    if (kind != Kind::Sequence && kind != Kind::Spawn && kind != Kind::Repeat && kind != Kind::RepeatForever)
        return nullptr;
    // One allocation, freed as the tree is deleted: the tree, then its records.
    const auto count = uint32_t(records.steps.size());
    auto* tree = new (::operator new(FlatTree::bytesFor(count))) FlatTree(count, root.tag());
    std::memcpy(static_cast<void*>(tree->steps()), records.steps.data(), count * sizeof(FlatStep));
    std::memcpy(static_cast<void*>(tree->ends()), records.by.data(), count * sizeof(Vec2));
    return ActionPtr(tree);
}

}  // namespace engine
