#pragma once
// Writes what a person plays in the window as a tiara-sim script, so that the
// simulator replays it headless on the same frames: each touch, back key,
// background and foreground becomes one line, and the frames run between them
// become `wait` lines.
//
// The simulator runs one frame right after each touch and back-key line, and
// none after `pause` and `resume`. The player keeps to the same order: after a
// touch or the back key it runs a frame before it hands over the next input.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "input/Touch.h"

namespace player {

class SessionRecorder {
public:
    // `out` stays open and owned by the caller; every line is flushed at once,
    // so a session that ends in a crash is still on disk up to the crash.
    explicit SessionRecorder(std::FILE* out) : out_(out) {}

    // The window's frame in pixels and the random seed, before anything else.
    void start(int widthPixels, int heightPixels, std::optional<uint64_t> seed);

    // A frame ran (every frame the player runs, the ones after inputs too).
    void frameStepped();

    // A touch as the game received it, in design units.
    void touch(engine::TouchPhase phase, int finger, engine::Vec2 design);
    void backKey();
    void pause();
    void resume();
    // The simulator has no command for it: the line is a comment.
    void resized(int widthPixels, int heightPixels);

    // The frames run after the last input, so the replay ends where the session did.
    void finish();

private:
    void line(const std::string& text);
    void writeWait();

    std::FILE* out_;
    // Frames run since the last line; -1 while the frame that the simulator
    // runs for the last input is still to come.
    long long framesSinceLine_ = 0;
};

// The shortest text that reads back as the same float ("512", "383.5").
std::string formatCoordinate(float value);

}  // namespace player
