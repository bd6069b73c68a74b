// Timed actions on a node's properties: each a record of the tree, which
// lands exactly on its end value at t == 1 (see engine/ActionRecords.cpp).
#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "actions/ActionRecords.h"

namespace engine {

namespace {

using Kind = RecordKind;
using R = ActionRecords;

// A move, scale or skew to an end pair, given outright or relative to the start.
ActionPtr pair(Kind kind, float d, Vec2 v, bool relative) {
    // The pair waits in the cold word because the record's from and to are only worked out when
    // the leaf starts, so a repeated relative move sets off from wherever the last round ended.
    ActionPtr a = R::leaf(kind, d, relative ? kRecordRelative : 0);
    R::cold(*a)[0].vec = v;
    return a;
}

ActionPtr jump(float d, Vec2 v, float height, int jumps, bool relative) {
    // Cold words run parallel to the record's own words, which is why this leaf has room for a
    // second one holding the height and count.
    ActionPtr a = R::leaf(Kind::Jump, d, relative ? kRecordRelative : 0);
    R::cold(*a)[0].vec = v;
    R::cold(*a)[1].pair = {height, jumps};
    return a;
}

// Without hasFrom the start is the bar's percentage when the leaf starts, and the stored from is
// ignored.
ActionPtr progress(float d, float from, float to, bool hasFrom) {
    ActionPtr a = R::leaf(Kind::Progress, d, hasFrom ? kRecordHasFrom : 0);
    R::at<ProgressRecord>(*a, 0).to = to;
    R::cold(*a)[0].value = from;
    return a;
}

}  // namespace

ActionPtr moveTo(float d, Vec2 p) { return pair(Kind::Move, d, p, false); }
ActionPtr moveBy(float d, Vec2 delta) { return pair(Kind::Move, d, delta, true); }
ActionPtr scaleTo(float d, float s) { return pair(Kind::Scale, d, {s, s}, false); }
ActionPtr scaleTo(float d, float sx, float sy) { return pair(Kind::Scale, d, {sx, sy}, false); }
// Relative scales multiply: a node at 2 scaled by 1.5 ends at 3.
ActionPtr scaleBy(float d, float s) { return pair(Kind::Scale, d, {s, s}, true); }
ActionPtr rotateTo(float d, float deg) {
    // Starting the leaf picks the shorter way: from 350 to 10 the difference is -340, which
    // becomes +20.
    ActionPtr a = R::leaf(Kind::RotateTo, d);
    R::at<RotateToRecord>(*a, 0).to = deg;
    return a;
}
ActionPtr rotateBy(float d, float deg) {
    // Unlike rotateTo, the angle is kept whole, so 720 makes two full turns.
    ActionPtr a = R::leaf(Kind::RotateBy, d);
    R::at<RotateByRecord>(*a, 0).by = deg;
    return a;
}
ActionPtr skewTo(float d, float x, float y) { return pair(Kind::Skew, d, {x, y}, false); }
ActionPtr skewBy(float d, float x, float y) { return pair(Kind::Skew, d, {x, y}, true); }
ActionPtr jumpTo(float d, Vec2 p, float h, int n) { return jump(d, p, h, n, false); }
ActionPtr jumpBy(float d, Vec2 delta, float h, int n) { return jump(d, delta, h, n, true); }
ActionPtr fadeTo(float d, uint8_t o) {
    ActionPtr a = R::leaf(Kind::Fade, d);
    R::at<FadeRecord>(*a, 0).to = o;
    return a;
}
ActionPtr fadeIn(float d) { return fadeTo(d, 255); }
ActionPtr fadeOut(float d) { return fadeTo(d, 0); }
ActionPtr tintTo(float d, Color3 c) {
    ActionPtr a = R::leaf(Kind::Tint, d);
    R::at<TintRecord>(*a, 0).to = c;
    return a;
}
ActionPtr progressTo(float d, float p) { return progress(d, 0, p, false); }
ActionPtr progressFromTo(float d, float from, float to) { return progress(d, from, to, true); }
ActionPtr delayTime(float d) { return R::leaf(Kind::Delay, d); }
ActionPtr animate(const Animation& animation) {
    // Loops below one count as one: 4 frames of 0.1 s looped 3 times last 1.2 s, and no frames
    // give a duration of zero.
    const float d = animation.delayPerFrame * float(animation.frames.size()) * float(std::max(1, animation.loops));
    ActionPtr a = R::leaf(Kind::Animate, d, 0, 1);
    // The index counts from this tree's own extras; copyTree shifts it when the leaf is moved into
    // a container.
    R::cold(*a)[0].extra = 0;
    // Clones share this one copy of the frames.
    R::extras(*a)[0].animation = std::make_shared<const Animation>(animation);
    return a;
}

// --- Easing -------------------------------------------------------------------------

namespace ease {

// Four parabolas, each shifted to its own lowest point; the last gives 0.015625 + 0.984375 = 1 at
// t = 1.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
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

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float elasticOut(float t, float period) {
    // At t = 1 the formula can still be off by up to 2^-10, so the ends are returned as they are.
    // The period is a divisor and must not be zero.
    if (t == 0 || t == 1) return t;
    constexpr float kTwoPi = 6.28318530717958647692f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
}

float backIn(float t) {
    constexpr float o = 1.70158f;
    // Dips below zero before rising: about -0.088 at t = 0.5.
    return t * t * ((o + 1) * t - o);
}

float backOut(float t) {
    constexpr float o = 1.70158f;
    // Measured back from the end, which mirrors backIn: about 1.088 at t = 0.5.
    t -= 1;
    return t * t * ((o + 1) * t + o) + 1;
}

float backInOut(float t) {
    constexpr float o = 1.70158f * 1.525f;
    // Each half runs a full curve at double speed and half height, meeting at 0.5.
    t *= 2;
    if (t < 1) return t * t * ((o + 1) * t - o) / 2;
    t -= 2;
    return t * t * ((o + 1) * t + o) / 2 + 1;
}

}  // namespace ease

namespace {

// Wraps an action and bends its time: the ease lasts as long as what it wraps.
ActionPtr wrap(ActionPtr a, Curve c, float p = 0) {
    if (!a) return nullptr;
    // Read before the call, since the arguments may be evaluated in any order and the move empties
    // a.
    const float d = a->duration();
    return R::box(Kind::Ease, d, actionList(std::move(a)), 0, uint16_t(c), p);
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
