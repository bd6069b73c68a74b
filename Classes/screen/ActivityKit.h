#pragma once
// The parts the activities are built from, the way the character rig is: each
// activity configures them with its own data (tables of voice lines and hint
// rows, its sparkle's file and z-order) and keeps the member names its design
// gives them (`voiceReady`, `soundON`, `showIndicator`, `ToolParticle`), which
// forward here.
//   - VoiceSet: voice lines one of which is drawn at random, with their lengths.
//   - VoiceGate: the ready flag that keeps voice lines from overlapping.
//   - HintHand: the pointing hand, moved by a table of hint rows.
//   - Sparkle: the sparkle of a finished step.
//   - TouchGate: whether a touch that begins now is taken.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "ScreenOperation.h"
#include "core/Geometry.h"
#include "nodes/Layer.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"

// --- Voice lines ---------------------------------------------------------------------

// One voice line and how long it lasts (0 where nothing waits for its end).
struct VoiceLine {
    const char* file;
    float seconds = 0;
};

// Lines of which one is drawn at random: arc4random() mod their number.
class VoiceSet {
public:
    template <size_t N>
    constexpr VoiceSet(const VoiceLine (&lines)[N]) : lines_(lines, N) {}
    const VoiceLine& draw() const;
    std::span<const VoiceLine> lines() const { return lines_; }

private:
    std::span<const VoiceLine> lines_;
};

// Keeps voice lines from overlapping: a line spoken through the gate clears
// the screen's ready flag, and the screen's own operation that sets it again
// (`soundON`) is re-armed for the line's length.
class VoiceGate {
public:
    void attach(int32_t* ready, ScreenOperation setReady);
    bool isReady() const { return ready_ && *ready_ == 1; }
    // Plays a line drawn from `set`; returns the effect's id.
    unsigned speak(const VoiceSet& set) const;

private:
    int32_t* ready_ = nullptr;
    ScreenOperation setReady_;
};

// --- Hint hand -----------------------------------------------------------------------

// How the hand moves, forever, once it is placed.
enum class HintMotion {
    Still,    // stays where it is placed
    Shuttle,  // to `first`, then to `second`, `seconds` each
    Tap,      // bounces down to `first`, up to `second`, bounces down to `first` again
    Stroke,   // from `place` to `first` in `seconds`, a wait, a jump back to `place`, a wait
    Pulse,    // shrinks to `factor` of its stretched scale and grows back, `seconds` each
};

// What the hand shows for one step of an activity. Places are design units.
struct HintRow {
    int32_t step;
    HintMotion motion;
    engine::Vec2 place;
    float rotation = 0;
    engine::Vec2 first{};
    engine::Vec2 second{};
    float seconds = 0;
    float factor = 1;       // Pulse
    float wait = 0;         // Stroke: after the stroke and after the jump back
    float backSeconds = 0;  // Stroke: the jump back
};

class HintHand {
public:
    void attach(engine::Sprite* hand) { hand_ = hand; }
    engine::Sprite* sprite() const { return hand_; }
    // The row for `step`, or null when the table shows nothing for it.
    static const HintRow* find(std::span<const HintRow> rows, int32_t step);
    // Stops what the hand was doing, places it as the row says and starts
    // the row's motion.
    void point(const HintRow& row) const;

private:
    engine::Sprite* hand_ = nullptr;
};

// --- Sparkle -------------------------------------------------------------------------

// The sparkle of a finished step. Every one-shot sparkle is made here.
class Sparkle {
public:
    // The list's picture is named now, ready with the screen.
    void configure(const char* file, int z);
    // A new one-shot sparkle at `position` (window units), not yet shown.
    std::unique_ptr<engine::ParticleSystem> make(engine::Vec2 position) const;
    // Shows it over the screen at `scale`; returns it as it now lives there.
    engine::ParticleSystem* show(engine::Node* screen, std::unique_ptr<engine::ParticleSystem> sparkle,
                                 engine::Vec2 scale) const;
    // A sparkle that the screen keeps built and stopped plays again at `position`.
    static void replay(engine::ParticleSystem* kept, engine::Vec2 position);

private:
    const char* file_ = nullptr;
    int z_ = 0;
};

// --- Touch gate ----------------------------------------------------------------------

// Whether a touch that begins now is taken. The gate is either the screen's
// own value (`touchState`, `touchReady`), whose opening operation (`SetTouchON`,
// `setTouchON`) is re-armed for a feature's length, or the screen layer's touch
// registration itself (the pool, the spa's feeding), which no touch reaches
// while it is closed.
class TouchGate {
public:
    static constexpr int32_t kClosed = 0;
    static constexpr int32_t kOpen = 1;

    void attach(int32_t* state, ScreenOperation open);
    void attachLayer(engine::Layer* layer) { layer_ = layer; }
    bool isClosed() const;
    void close() const;
    // Closed now, open again `seconds` from now (a gate on the screen's value).
    void closeFor(float seconds) const;
    void open() const;

private:
    int32_t* state_ = nullptr;
    ScreenOperation open_;
    engine::Layer* layer_ = nullptr;
};
