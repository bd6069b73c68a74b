#include "SessionRecorder.h"

#include <cstdlib>

#include "Script.h"

namespace player {
namespace {

constexpr long long kFramesPerSecond = 60;
// The longest wait a script line may hold, in whole frames.
constexpr long long kMaxWaitFrames = static_cast<long long>(sim::kMaxSeconds) * kFramesPerSecond;

const char* phaseCommand(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began: return "down";
        case engine::TouchPhase::Moved: return "move";
        case engine::TouchPhase::Ended: return "up";
        case engine::TouchPhase::Cancelled: return "cancel";
    }
    return "cancel";
}

}  // namespace

std::string formatCoordinate(float value) {
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

void SessionRecorder::start(int widthPixels, int heightPixels, std::optional<uint64_t> seed) {
    line("# A session played in tiara's window, frame by frame. Replay it with: tiara-sim FILE");
    if (seed) line("seed " + std::to_string(*seed));
    const std::string size = std::to_string(widthPixels) + " " + std::to_string(heightPixels);
    if (widthPixels < 1 || heightPixels < 1 || widthPixels > sim::kMaxFrameSide || heightPixels > sim::kMaxFrameSide)
        line("# the window is " + size + " pixels, beyond tiara-sim's frames; it replays on its own");
    else
        line("frame " + size);
}

void SessionRecorder::frameStepped() { ++framesSinceLine_; }

void SessionRecorder::touch(engine::TouchPhase phase, int finger, engine::Vec2 design) {
    const std::string point = formatCoordinate(design.x) + " " + formatCoordinate(design.y);
    if (finger < 0 || finger > sim::kMaxFinger) {
        // Left out of the replay; its frame becomes part of the next wait.
        line("# finger " + std::to_string(finger) + " is beyond what tiara-sim replays: " + phaseCommand(phase) + " " +
             point);
        return;
    }
    line(std::string(phaseCommand(phase)) + " " + point + " " + std::to_string(finger));
    framesSinceLine_ = -1;
}

void SessionRecorder::backKey() {
    line("back");
    framesSinceLine_ = -1;
}

void SessionRecorder::pause() { line("pause"); }

void SessionRecorder::resume() { line("resume"); }

void SessionRecorder::resized(int widthPixels, int heightPixels) {
    line("# the window was resized to " + std::to_string(widthPixels) + " x " + std::to_string(heightPixels) +
         " here; tiara-sim replays on the first frame size");
}

void SessionRecorder::finish() {
    writeWait();
    std::fflush(out_);
}

// Waits are whole frames written as seconds with six decimals: the simulator
// rounds seconds · 60 to the nearest frame, and six decimals are off by less
// than 0.0001 frame.
void SessionRecorder::writeWait() {
    if (framesSinceLine_ <= 0) return;  // the frame owed to the last input is still to come
    long long frames = framesSinceLine_;
    framesSinceLine_ = 0;
    while (frames > 0) {
        const long long chunk = frames < kMaxWaitFrames ? frames : kMaxWaitFrames;
        frames -= chunk;
        char text[64];
        std::snprintf(text, sizeof text, "wait %.6f\n", double(chunk) / double(kFramesPerSecond));
        std::fputs(text, out_);
    }
}

void SessionRecorder::line(const std::string& text) {
    writeWait();
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace player
