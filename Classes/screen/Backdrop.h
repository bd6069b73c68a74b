#pragma once
// The living backdrop, written once for every screen that has one: the
// full-screen background cycling through its frames, three clouds drifting
// across the sky out of step, and a sun (on some screens travelling).
//
// The screen builds the parts at the places its own build order gives and
// keeps `bg_anim`, which forwards to startCycle():
//
//     backdrop_.configure(kHomeScreenBackdrop);
//     backdrop_.buildBackground(this, {this, &HomeScreen::bg_anim});  // cycle 0.1 s later
//     sun_ = backdrop_.buildSun(this);
//     backdrop_.buildClouds(this);
//
//     void HomeScreen::bg_anim() { backdrop_.startCycle(); }
//
// Everything is added to the screen at z-order 0, so what the screen adds
// later draws over it. Nothing stops or restarts the motions: they end with
// the screen.

#include <array>
#include <optional>

#include "FrameStrip.h"
#include "ScreenOperation.h"
#include "core/Geometry.h"
#include "core/Node.h"
#include "nodes/Sprite.h"

struct CloudValues {
    const char* picture = nullptr;  // null: no clouds
    std::array<float, 3> lanes{};   // y of clouds 0, 1, 2
    float drift = 0;                // x distance of one crossing, design units
    float waitAfterJump = 0;        // an extra wait after jumping back
};

struct SunTravel {
    engine::Vec2 far;   // first leg's end
    engine::Vec2 back;  // second leg's end
    float legSeconds = 0;
};

struct SunValues {
    const char* picture = nullptr;  // null: no sun
    engine::Vec2 position;
    std::optional<SunTravel> travel = std::nullopt;
};

struct BackdropValues {
    FrameStrip background = {};  // the first frame is the picture at build
    CloudValues clouds = {};
    SunValues sun = {};
};

class Backdrop {
public:
    static constexpr float kCycleDelay = 0.1f;        // bg_anim after the build
    static constexpr engine::Vec2 kCentre{512, 384};  // the background
    static constexpr float kCloudStartX = -500;
    static constexpr float kCloudCrossing = 12;  // seconds
    static constexpr float kCloudStagger = 3;    // cloud i waits 3 * i s before each crossing

    void configure(const BackdropValues& values) { values_ = values; }
    const BackdropValues& values() const { return values_; }

    // The first frame's picture at the centre, stretched, z 0; schedules
    // `cycle` (the screen's bg_anim) once after kCycleDelay.
    engine::Sprite* buildBackground(engine::Node* screen, ScreenOperation cycle);
    // bg_anim: the frames on the background, repeated forever. Calling it
    // again restarts the cycle instead of running two at once.
    void startCycle();
    // At its position, fit scale, z 0; starts its travel if it has one.
    engine::Sprite* buildSun(engine::Node* screen);
    // Three clouds at (-500, lane) at the fit scale, z 0, each drifting
    // forever: wait 3 * i s, move by the drift over 12 s, jump back
    // (then the extra wait, if any).
    std::array<engine::Sprite*, 3> buildClouds(engine::Node* screen);

    engine::Sprite* background() const { return background_; }
    engine::Sprite* sun() const { return sun_; }
    engine::Sprite* cloud(int i) const { return clouds_[i]; }
    // The lane heights the clouds jump back to.
    const std::array<float, 3>& cloudLanes() const { return values_.clouds.lanes; }

private:
    BackdropValues values_;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* sun_ = nullptr;
    std::array<engine::Sprite*, 3> clouds_{};
};
