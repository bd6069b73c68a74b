#pragma once
// Rows of sprites that a screen builds: what, where, how big and how it idles.
// Positions are design units; the layout rule is applied when the row is built.

#include "actions/Action.h"
#include "nodes/Sprite.h"

// How a row's sprite is scaled: the fit scale or stretched to the window, times a factor per axis.
struct Scale {
    enum class Kind { Fit, Stretched, None };
    Kind kind = Kind::Stretched;
    float mx = 1;
    float my = 1;
};
constexpr Scale fit(float m = 1) { return {Scale::Kind::Fit, m, m}; }
constexpr Scale stretched(float mx = 1, float my = 1) { return {Scale::Kind::Stretched, mx, my}; }
constexpr Scale unscaled() { return {Scale::Kind::None, 1, 1}; }

// A repeat-forever idle motion started when the sprite is built.
struct Idle {
    enum class Kind { None, Sway, Pulse, PulseSway };
    Kind kind = Kind::None;
    float a = 0;        // sway: first angle; pulse: scale factor over the row's own scale
    float b = 0;        // sway: second angle
    float seconds = 0;  // each half
    float factor = 1;   // pulse-sway: scale factor over the row's own scale
};
// rotate-to a, then rotate-to b, each over `seconds`, forever
constexpr Idle sway(float a, float b, float seconds) { return {Idle::Kind::Sway, a, b, seconds}; }
// Pulses give both axes one value: the row's x scale (W/1024 for a stretched
// row) times the factor, then the row's x scale again; on a window that is not
// 4:3 a stretched row gives up its stretched shape with the first pulse.
// scale up to factor x the row's scale, then back, each over `seconds`, forever
constexpr Idle pulse(float factor, float seconds) { return {Idle::Kind::Pulse, factor, 0, seconds}; }
// (scale to factor x the row's scale with rotate-to a), then (back to the row's
// scale with rotate-to b), each over `seconds`, forever
constexpr Idle pulseSway(float factor, float a, float b, float seconds) {
    return {Idle::Kind::PulseSway, a, b, seconds, factor};
}

// The anchors most rows use.
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kBottomCentre{0.5f, 0};

struct SpriteRow {
    const char* picture;
    engine::Vec2 position;
    Scale scale = stretched();
    engine::Vec2 anchor = {0.5f, 0.5f};
    int z = 0;
    Idle idle = {};
};

// The row's scale as (x, y) for the current window.
engine::Vec2 scaleOf(Scale s);
engine::ActionPtr idleAction(const Idle& idle, engine::Vec2 baseScale);
// Builds one row as a child of `parent` and starts its idle motion.
engine::Sprite* addSpriteRow(engine::Node* parent, const SpriteRow& row);
