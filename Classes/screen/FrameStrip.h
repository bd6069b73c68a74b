#pragma once
// A frame animation as plain data: picture names in the order they show
// (a repeated name holds its picture longer) and the time of one frame.

#include <span>
#include <string>

#include "actions/Action.h"

struct FrameStrip {
    std::span<const char* const> frames;
    float frameTime = 0.1f;

    constexpr bool empty() const { return frames.empty(); }
    constexpr float length() const { return frameTime * float(frames.size()); }

    // Played once; the sprite keeps the last frame afterwards.
    engine::Animation animation() const {
        engine::Animation a;
        for (const char* frame : frames) a.frames.emplace_back(frame);
        a.delayPerFrame = frameTime;
        a.restoreOriginalFrame = false;
        return a;
    }
};
