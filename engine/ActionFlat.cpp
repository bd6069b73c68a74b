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

using Kind = FlatStep::Kind;

// The records as a tree runs them, packed in words of 8 bytes in the order a
// step reads them: a container takes two words, a tween four. Record
// positions are word numbers of 16 bits; a larger tree keeps its objects.
constexpr size_t kWord = 8;
constexpr size_t kMostWords = 0xffff;

enum : uint8_t { kDone = 1, kRelative = 2 };

struct Head {
    Kind kind;
    uint8_t flags;
    uint16_t end;  // the word past this record's subtree
    float duration;
    bool done() const { return flags & kDone; }
    void setDone(bool done) { flags = uint8_t(done ? flags | kDone : flags & ~kDone); }
};

struct Box : Head {
    uint32_t current;  // sequence: the word of the step running now; repeat: rounds finished
    uint32_t times;    // repeat
};

struct Tween : Head {
    double elapsed;  // double, so 60 frames of 1/60 s make exactly 1 s
    union {
        struct {
            Vec2 from, to;
        } pair;
        struct {
            float to, from, diff;
        } rotate;
        struct {
            uint8_t to, from;
        } fade;
    };
};

static_assert(sizeof(Head) == kWord && sizeof(Box) == 2 * kWord && sizeof(Tween) == 4 * kWord);

bool isBox(Kind kind) { return kind >= Kind::Sequence; }
uint32_t wordsOf(Kind kind) { return uint32_t((isBox(kind) ? sizeof(Box) : sizeof(Tween)) / kWord); }
constexpr uint32_t kBoxWords = sizeof(Box) / kWord;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(std::clamp(lerp(float(a), float(b), t), 0.0f, 255.0f)));
}

// A flat tree as it runs: its records, the ends its moves and scales were
// given (one per word, at the tween's first), and the node it runs on.
struct Run {
    std::byte* words;
    const Vec2* by;
    Node* target;
    Head& at(uint32_t w) const { return *reinterpret_cast<Head*>(words + size_t(w) * kWord); }
    Box& box(uint32_t w) const { return static_cast<Box&>(at(w)); }
    Tween& tween(uint32_t w) const { return static_cast<Tween&>(at(w)); }
};

// Takes the start values of a tween, as its action does when started.
void startTween(Tween& s, Vec2 by, Node* target) {
    s.elapsed = 0;
    s.setDone(false);
    const bool relative = s.flags & kRelative;
    switch (s.kind) {
        case Kind::Move: {
            const Vec2 from = target->position();
            s.pair.from = from;
            s.pair.to = relative ? from + by : by;
            break;
        }
        case Kind::Scale: {
            const Vec2 from{target->scaleX(), target->scaleY()};
            s.pair.from = from;
            s.pair.to = relative ? Vec2(from.x * by.x, from.y * by.y) : by;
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
        case Kind::Fade: s.fade.from = target->opacity(); break;
        default: break;
    }
}

[[gnu::always_inline]] inline void updateTween(const Tween& s, Node* target, float t) {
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
        case Kind::Fade: target->setOpacity(t == 1 ? s.fade.to : lerpChannel(s.fade.from, s.fade.to, t)); break;
        default: break;
    }
}

// The time step of a timed action: lands exactly on the end value once.
[[gnu::always_inline]] inline float stepTween(Tween& s, Node* target, float dt) {
    if (s.done()) return dt;
    s.elapsed += dt;
    if (s.duration <= 0 || s.elapsed + kTimeEpsilon >= s.duration) {
        const double left = std::max(0.0, s.elapsed - std::max(0.0f, s.duration));
        s.elapsed = std::max(0.0f, s.duration);
        s.setDone(true);
        updateTween(s, target, 1);
        return float(left);
    }
    updateTween(s, target, float(s.elapsed / s.duration));
    return 0;
}

void startAt(const Run& run, uint32_t i) {
    Head& me = run.at(i);
    const uint32_t first = i + kBoxWords;  // a container's first child
    switch (me.kind) {
        case Kind::Sequence:
            run.box(i).current = first;
            me.setDone(me.end == first);
            if (!me.done()) startAt(run, first);
            break;
        case Kind::Spawn:
            me.setDone(me.end == first);
            for (uint32_t c = first; c < me.end; c = run.at(c).end) startAt(run, c);
            break;
        case Kind::Repeat:
            run.box(i).current = 0;
            me.setDone(run.box(i).times == 0);
            startAt(run, first);
            break;
        case Kind::RepeatForever: startAt(run, first); break;
        default: startTween(run.tween(i), run.by[i], run.target); break;
    }
}

float stepAt(const Run& run, uint32_t i, float dt);

// A tween is stepped in place; only containers recurse.
inline float stepChild(const Run& run, uint32_t i, float dt) {
    Head& child = run.at(i);
    return isBox(child.kind) ? stepAt(run, i, dt) : stepTween(static_cast<Tween&>(child), run.target, dt);
}

// Time left over by a step that finished goes on to what follows it, as in
// the sequence, spawn and repeat actions.
float stepAt(const Run& run, uint32_t i, float dt) {
    Head& me = run.at(i);
    const uint32_t first = i + kBoxWords;
    switch (me.kind) {
        case Kind::Sequence: {
            if (me.done()) return dt;
            Box& box = run.box(i);
            float left = dt;
            while (box.current < me.end) {
                const uint32_t current = box.current;
                left = stepChild(run, current, left);
                if (!run.at(current).done()) return 0;
                box.current = run.at(current).end;
                if (box.current < me.end) startAt(run, box.current);
            }
            me.setDone(true);
            return left;
        }
        case Kind::Spawn: {
            if (me.done()) return dt;
            bool all = true;
            float left = dt;
            for (uint32_t c = first; c < me.end; c = run.at(c).end) {
                if (run.at(c).done()) continue;
                const float l = stepChild(run, c, dt);
                if (run.at(c).done()) left = std::min(left, l);
                else all = false;
            }
            if (!all) return 0;
            me.setDone(true);
            return left;
        }
        case Kind::Repeat: {
            if (me.done()) return dt;
            Box& box = run.box(i);
            float left = dt;
            for (;;) {
                left = stepAt(run, first, left);
                if (!run.at(first).done()) return 0;
                if (++box.current >= box.times) {
                    me.setDone(true);
                    return left;
                }
                startAt(run, first);
                if (run.at(first).duration > 0 && left <= 0) return 0;
            }
        }
        case Kind::RepeatForever: {
            float left = dt;
            for (int rounds = 0; rounds < 1000; ++rounds) {
                left = stepAt(run, first, left);
                if (!run.at(first).done()) return 0;
                startAt(run, first);
                if (run.at(first).duration <= 0 || left <= 0) return 0;
            }
            return 0;
        }
        default: return stepTween(run.tween(i), run.target, dt);
    }
}

// The action objects again, from the records (for clone).
ActionPtr rebuild(const Run& run, uint32_t i) {
    const Head& me = run.at(i);
    const uint32_t first = i + kBoxWords;
    const bool relative = me.flags & kRelative;
    std::vector<ActionPtr> children;
    if (me.kind == Kind::Sequence || me.kind == Kind::Spawn)
        for (uint32_t c = first; c < me.end; c = run.at(c).end) children.push_back(rebuild(run, c));
    switch (me.kind) {
        case Kind::Move: return relative ? moveBy(me.duration, run.by[i]) : moveTo(me.duration, run.by[i]);
        case Kind::Scale:
            return relative ? scaleBy(me.duration, run.by[i].x) : scaleTo(me.duration, run.by[i].x, run.by[i].y);
        case Kind::Rotate: return rotateTo(me.duration, run.tween(i).rotate.to);
        case Kind::Fade: return fadeTo(me.duration, run.tween(i).fade.to);
        case Kind::Delay: return delayTime(me.duration);
        case Kind::Sequence: return sequence(std::move(children));
        case Kind::Spawn: return spawn(std::move(children));
        case Kind::Repeat: return repeat(rebuild(run, first), run.box(i).times);
        case Kind::RepeatForever: return repeatForever(rebuild(run, first));
    }
    return nullptr;
}

// The records follow the tree in its memory, the cold ends after them.
class FlatTree final : public Action {
public:
    FlatTree(uint32_t words, int tag) : words_(words) { tag_ = tag; }
    FlatTree(FlatTree&&) = default;
    static size_t bytesFor(size_t words) { return ActionBlock::sizeOf(FlatTree(0, -1)) + words * (kWord + sizeof(Vec2)); }
    ActionPtr clone() const override { return rebuild(run(), 0); }
    size_t packedSize() const override { return bytesFor(words_); }
    size_t steppedBytes() const override { return ActionBlock::sizeOf(*this) + words_ * kWord; }
    Action* packInto(ActionBlock& block) override {
        FlatTree* copy = block.place(std::move(*this));
        const size_t bytes = packedSize() - ActionBlock::sizeOf(*this);
        std::memcpy(copy->records(), records(), bytes);
        block.skip(bytes);
        return copy;
    }
    void start(Node* target) override {
        Action::start(target);
        startAt(run(), 0);
        done_ = run().at(0).done();
    }
    float step(float dt) override {
        if (done_) return dt;
        if (!target_) return 0;
        const float left = stepAt(run(), 0, dt);
        done_ = run().at(0).done();
        return left;
    }
    float duration() const override { return run().at(0).duration; }

    std::byte* records() const {
        auto* self = reinterpret_cast<std::byte*>(const_cast<FlatTree*>(this));
        return self + ActionBlock::sizeOf(*this);
    }
    Vec2* ends() const { return reinterpret_cast<Vec2*>(records() + words_ * kWord); }
    Run run() const { return {records(), ends(), target_}; }

private:
    uint32_t words_;
};

// Packs the records the actions described: each at its word, its end and
// its current step as words too.
void pack(const FlatRecords& described, const std::vector<uint32_t>& wordOf, std::byte* words, Vec2* by) {
    for (size_t r = 0; r < described.steps.size(); ++r) {
        const FlatStep& d = described.steps[r];
        const uint32_t w = wordOf[r];
        const Head head{d.kind, uint8_t(d.relative ? kRelative : 0), uint16_t(wordOf[d.end]), d.duration};
        std::byte* at = words + size_t(w) * kWord;
        if (isBox(d.kind)) {
            new (at) Box{head, 0, d.times};
        } else {
            auto* tween = new (at) Tween{head, 0, {}};
            if (d.kind == Kind::Rotate) tween->rotate.to = d.rotateTo;
            if (d.kind == Kind::Fade) tween->fade.to = d.fadeTo;
        }
        by[w] = described.by[r];
    }
}

}  // namespace

ActionPtr flatten(const Action& root) {
    thread_local FlatRecords records;
    records.steps.clear();
    records.by.clear();
    if (!root.flatten(records)) return nullptr;
    const Kind kind = records.steps.front().kind;
    if (!isBox(kind)) return nullptr;
    thread_local std::vector<uint32_t> wordOf;
    wordOf.assign(records.steps.size() + 1, 0);
    for (size_t r = 0; r < records.steps.size(); ++r) wordOf[r + 1] = wordOf[r] + wordsOf(records.steps[r].kind);
    const uint32_t words = wordOf.back();
    if (words > kMostWords) return nullptr;
    // One allocation, freed as the tree is deleted: the tree, then its records.
    auto* tree = new (::operator new(FlatTree::bytesFor(words))) FlatTree(words, root.tag());
    std::fill_n(tree->ends(), words, Vec2{});
    pack(records, wordOf, tree->records(), tree->ends());
    return ActionPtr(tree);
}

}  // namespace engine
