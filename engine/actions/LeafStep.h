#pragma once
// What stepping a leaf does, shared by the tree's step (engine/actions/
// ActionRecords.cpp) and the action manager's pass over the leaves it holds
// copies of: one clock rule and one way of writing a leaf's value.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "actions/ActionRecords.h"
#include "core/Node.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

namespace engine::leaves {

// 60 frames of 1/60 s make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// An opacity or colour channel on its way from a to b, rounded to the nearest step.
inline uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(std::clamp(lerp(float(a), float(b), t), 0.0f, 255.0f)));
}

// Whether a clock that has run `elapsed` of `duration` (never below 0) is done.
[[gnu::always_inline]] inline bool finishes(float duration, double elapsed) {
    return duration <= 0 || elapsed + kTimeEpsilon >= duration;
}

// The value of a leaf for t (its cold words from `cold`); t == 1 lands exactly on the end value.
[[gnu::always_inline]] inline void updateLeaf(const RecordHead& leaf, const ColdWord* cold, const ActionExtra* extras,
                                              Node* target, float t) {
    switch (leaf.kind) {
        case RecordKind::Move: {
            const auto& r = static_cast<const PairRecord&>(leaf);
            target->setPosition(t == 1 ? r.to : Vec2(lerp(r.from.x, r.to.x, t), lerp(r.from.y, r.to.y, t)));
            break;
        }
        case RecordKind::Scale: {
            const auto& r = static_cast<const PairRecord&>(leaf);
            if (t == 1)
                target->setScale(r.to.x, r.to.y);
            else
                target->setScale(lerp(r.from.x, r.to.x, t), lerp(r.from.y, r.to.y, t));
            break;
        }
        case RecordKind::Skew: {
            const auto& r = static_cast<const PairRecord&>(leaf);
            const Vec2 s = t == 1 ? r.to : Vec2(lerp(r.from.x, r.to.x, t), lerp(r.from.y, r.to.y, t));
            target->setSkewX(s.x);
            target->setSkewY(s.y);
            break;
        }
        case RecordKind::RotateTo: {
            const auto& r = static_cast<const RotateToRecord&>(leaf);
            target->setRotation(t == 1 ? r.to : r.from + r.diff * t);
            break;
        }
        case RecordKind::RotateBy: {
            const auto& r = static_cast<const RotateByRecord&>(leaf);
            target->setRotation(r.from + r.by * t);
            break;
        }
        case RecordKind::Jump: {
            const auto& r = static_cast<const JumpRecord&>(leaf);
            if (t == 1) {
                target->setPosition((leaf.flags & kRecordRelative) ? r.from + r.delta : cold[0].vec);
                break;
            }
            const float height = cold[1].pair.a;
            const int jumps = cold[1].pair.b;
            const float f = std::fmod(t * float(jumps), 1.0f);
            const float lift = height * 4 * f * (1 - f);
            target->setPosition(r.from.x + r.delta.x * t, r.from.y + r.delta.y * t + lift);
            break;
        }
        case RecordKind::Fade: {
            const auto& r = static_cast<const FadeRecord&>(leaf);
            target->setOpacity(t == 1 ? r.to : lerpChannel(r.from, r.to, t));
            break;
        }
        case RecordKind::Tint: {
            const auto& r = static_cast<const TintRecord&>(leaf);
            if (t == 1)
                target->setColor(r.to);
            else
                target->setColor({lerpChannel(r.from.r, r.to.r, t), lerpChannel(r.from.g, r.to.g, t),
                                  lerpChannel(r.from.b, r.to.b, t)});
            break;
        }
        case RecordKind::Progress: {
            const auto& r = static_cast<const ProgressRecord&>(leaf);
            if (r.bar) r.bar->setPercentage(t == 1 ? r.to : lerp(r.start, r.to, t));
            break;
        }
        case RecordKind::Animate: {
            const auto& r = static_cast<const AnimateRecord&>(leaf);
            if (!r.sprite) break;
            const ActionExtra& extra = extras[cold[0].extra];
            const Animation& animation = *extra.animation;
            const auto& frames = animation.frames;
            if (frames.empty()) break;
            const std::string* picture;
            if (t == 1) {
                picture = animation.restoreOriginalFrame ? &extra.original : &frames.back();
            } else {
                const size_t count = frames.size() * size_t(std::max(1, animation.loops));
                // Frame i while t * count is in [i, i + 1); the small bias absorbs float steps.
                size_t index = size_t(std::max(0.0f, std::floor(t * float(count) + 1e-4f)));
                index = std::min(index, count - 1);
                picture = &frames[index % frames.size()];
            }
            if (r.sprite->picture() != *picture) r.sprite->setPicture(*picture);
            break;
        }
        default: break;
    }
}

// A copied leaf (see LeafCopy in actions/Action.h) read as its record.
inline const RecordHead& headOf(const LeafCopy& leaf) { return *reinterpret_cast<const RecordHead*>(leaf.bytes); }
inline double& elapsedOf(LeafCopy& leaf) { return reinterpret_cast<ClockRecord*>(leaf.bytes)->elapsed; }
inline double elapsedOf(const LeafCopy& leaf) { return reinterpret_cast<const ClockRecord*>(leaf.bytes)->elapsed; }
static_assert(sizeof(PairRecord) <= sizeof(LeafCopy) && sizeof(ProgressRecord) <= sizeof(LeafCopy) &&
              sizeof(RotateToRecord) <= sizeof(LeafCopy));

// Leaves whose value comes from their record alone (no cold words, no
// extras, no ease above them) can be stepped from a copy.
inline bool copyable(RecordKind kind) {
    switch (kind) {
        case RecordKind::Move:
        case RecordKind::Scale:
        case RecordKind::Skew:
        case RecordKind::RotateTo:
        case RecordKind::RotateBy:
        case RecordKind::Fade:
        case RecordKind::Tint:
        case RecordKind::Progress:
        case RecordKind::Delay: return true;
        default: return false;
    }
}

// A copy's value for t: the leaves that only set geometry are written here;
// those that call out (a node's opacity or colour, a bar's percentage) apart,
// so the pass around it keeps its registers.
[[gnu::noinline]] inline void updateCopyApart(const RecordHead& leaf, Node* target, float t) {
    updateLeaf(leaf, nullptr, nullptr, target, t);
}
[[gnu::always_inline]] inline void updateCopy(const RecordHead& leaf, Node* target, float t) {
    switch (leaf.kind) {
        case RecordKind::Move:
        case RecordKind::Scale:
        case RecordKind::Skew:
        case RecordKind::RotateTo:
        case RecordKind::RotateBy:
        case RecordKind::Delay: updateLeaf(leaf, nullptr, nullptr, target, t); break;
        default: updateCopyApart(leaf, target, t); break;
    }
}

// The step of a tree whose running leaves finish none of them, as the tree's
// own step would take it: each leaf given the whole dt, in order. False,
// having changed nothing, when one of them would finish. Every clock is
// read and divided before any value is written, so the divisions overlap.
template <unsigned kCount>
[[gnu::always_inline]] inline bool stepCopies(LeafCopy* leaves, Node* target, float dt) {
    double elapsed[kCount];
    float t[kCount];
    for (unsigned k = 0; k < kCount; ++k) {
        // Copies are of leaves that last (duration > 0), so finishes() is its second half.
        const float duration = headOf(leaves[k]).duration;
        elapsed[k] = elapsedOf(leaves[k]) + dt;
        if (elapsed[k] + kTimeEpsilon >= duration) return false;
        t[k] = float(elapsed[k] / duration);
    }
    for (unsigned k = 0; k < kCount; ++k) {
        elapsedOf(leaves[k]) = elapsed[k];
        updateCopy(headOf(leaves[k]), target, t[k]);
    }
    return true;
}

// A copy of a leaf that only blends one or two of its target's geometry
// floats (a move, scale, skew or rotation) and lasts under kBlendLongest:
// each value is `from + delta * t` with the record's own delta (`to - from`
// as the leaf's blend takes it), written at a byte place in the target.
// Under that duration a step that finishes nothing has t below 1, so the
// exact end value never applies. A single value is written twice at the same
// place, so every blend is two writes. The duration and clock sit where a
// record's do (see headOf and elapsedOf).
struct BlendCopy {
    uint16_t at[2];  // byte places in the target of the two values
    float duration;
    double elapsed;
    float from[2], delta[2];
};
static_assert(sizeof(BlendCopy) == sizeof(LeafCopy) && sizeof(RecordHead) == 8);
static_assert(offsetof(BlendCopy, duration) == 4 && offsetof(BlendCopy, elapsed) == 8);
// 1e-6 s over a duration below this is more than half a float step below 1.
constexpr float kBlendLongest = 32;

inline BlendCopy& blendOf(LeafCopy& leaf) { return *reinterpret_cast<BlendCopy*>(leaf.bytes); }
inline const BlendCopy& blendOf(const LeafCopy& leaf) { return *reinterpret_cast<const BlendCopy*>(leaf.bytes); }

// Whether a leaf of this kind blends geometry floats alone.
inline bool blends(RecordKind kind) {
    return kind == RecordKind::Move || kind == RecordKind::Scale || kind == RecordKind::Skew ||
           kind == RecordKind::RotateTo || kind == RecordKind::RotateBy;
}

// stepCopies for blends: the same clocks, the same values; the caller marks
// the target's transform changed.
// A blend's two floats at t, written into its target's geometry.
[[gnu::always_inline]] inline void writeBlend(const BlendCopy& b, float t, std::byte* target) {
    const float v0 = b.from[0] + b.delta[0] * t;
    const float v1 = b.from[1] + b.delta[1] * t;
    std::memcpy(target + b.at[0], &v0, sizeof v0);
    std::memcpy(target + b.at[1], &v1, sizeof v1);
}

template <unsigned kCount>
[[gnu::always_inline]] inline bool stepBlends(LeafCopy* leaves, std::byte* target, float dt) {
    double elapsed[kCount];
    float t[kCount];
    for (unsigned k = 0; k < kCount; ++k) {
        const BlendCopy& b = blendOf(leaves[k]);
        elapsed[k] = b.elapsed + dt;
        if (elapsed[k] + kTimeEpsilon >= b.duration) return false;
        t[k] = float(elapsed[k] / b.duration);
    }
    for (unsigned k = 0; k < kCount; ++k) {
        BlendCopy& b = blendOf(leaves[k]);
        b.elapsed = elapsed[k];
        writeBlend(b, t[k], target);
    }
    return true;
}

// Whether the blends' clocks are one: the same duration and the same elapsed
// time, bit for bit, so every step gives them the same sum, the same finish
// and the same t.
inline bool oneClock(const LeafCopy* leaves, unsigned n) {
    const BlendCopy& first = blendOf(leaves[0]);
    for (unsigned k = 1; k < n; ++k) {
        const BlendCopy& b = blendOf(leaves[k]);
        if (std::memcmp(&b.duration, &first.duration, sizeof b.duration) != 0 ||
            std::memcmp(&b.elapsed, &first.elapsed, sizeof b.elapsed) != 0)
            return false;
    }
    return true;
}

// stepBlends for blends on one clock, kept apart from the copies (`elapsed`)
// with the first copy's duration: summed and divided once, for them all.
template <unsigned kCount>
[[gnu::always_inline]] inline bool stepBlendsOnOneClock(const LeafCopy* leaves, double& clock, std::byte* target,
                                                        float dt) {
    const float duration = blendOf(leaves[0]).duration;
    const double elapsed = clock + dt;
    if (elapsed + kTimeEpsilon >= duration) return false;
    const float t = float(elapsed / duration);
    clock = elapsed;
    for (unsigned k = 0; k < kCount; ++k) writeBlend(blendOf(leaves[k]), t, target);
    return true;
}

[[gnu::always_inline]] inline bool stepBlendsOnOneClock(const LeafCopy* leaves, unsigned n, double& clock,
                                                        std::byte* target, float dt) {
    switch (n) {
        case 1: return stepBlendsOnOneClock<1>(leaves, clock, target, dt);
        case 2: return stepBlendsOnOneClock<2>(leaves, clock, target, dt);
        case 3: return stepBlendsOnOneClock<3>(leaves, clock, target, dt);
    }
    return false;
}

[[gnu::always_inline]] inline bool stepBlends(LeafCopy* leaves, unsigned n, std::byte* target, float dt) {
    switch (n) {
        case 1: return stepBlends<1>(leaves, target, dt);
        case 2: return stepBlends<2>(leaves, target, dt);
        case 3: return stepBlends<3>(leaves, target, dt);
    }
    return false;
}

// The same for 1 to 3 copies.
[[gnu::always_inline]] inline bool stepCopies(LeafCopy* leaves, unsigned n, Node* target, float dt) {
    switch (n) {
        case 1: return stepCopies<1>(leaves, target, dt);
        case 2: return stepCopies<2>(leaves, target, dt);
        case 3: return stepCopies<3>(leaves, target, dt);
    }
    return false;
}

}  // namespace engine::leaves
