#pragma once
// The simulator's script language: one command a line, `#` starts a comment,
// blank lines are ignored. Coordinates are design units, times seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct Command {
    enum class Kind { Seed, Frame, Wait, Down, Move, Up, Cancel, Tap, Drag, Back, Pause, Resume, Host, Dump, Shot };
    Kind kind = Kind::Dump;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points of down/move/up/tap (x1, y1) and drag
    double seconds = 0;                     // wait, drag
    int finger = 0;                         // down/move/up/cancel: the finger's id
    uint64_t seed = 0;
    int width = 0, height = 0;  // frame
    std::string name;           // host: the callback's name; shot: the file
    std::string text;           // host: the rest of the line
};

// The longest wait or drag a line may ask for, and the largest frame, so a
// typing slip cannot make the simulator run for days or draw a huge shot.
inline constexpr double kMaxSeconds = 24 * 60 * 60;
inline constexpr int kMaxFrameSide = 8192;
// Finger ids a script may name: 0 to kMaxFinger.
inline constexpr int kMaxFinger = 9;

struct ParsedLine {
    std::optional<Command> command;  // empty for blank and comment lines
    std::string error;               // set for a malformed line
};

ParsedLine parseLine(std::string_view line);

// Whole frames of 1/60 s in `seconds`, rounded to the nearest.
long long framesFor(double seconds);

}  // namespace sim
