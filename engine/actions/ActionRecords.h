#pragma once
// The records an action tree is made of, as its block holds them:
//
//   [the Action header, 64 bytes][records, 8-byte words][cold words][extras]
//
// The block starts on a cache line. Records follow the tree in pre-order (a
// container, then its children's records), so a step walks forward through
// one run of memory. A record takes as many words as its kind needs: a
// callback one, a delay two, a container two or three, a tween three or four.
// What only starting a record reads (the end a move was given, a jump's
// height, a callback's index among the extras) sits in the cold words, one
// per record word, out of the step's way. Extras hold what is not plain data:
// the callables of callbacks and the picture lists of frame animations.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actions/Action.h"

namespace engine {

class ProgressBar;
class Sprite;

enum class RecordKind : uint8_t {
    // Leaves with a clock, mapping their elapsed time to t in [0, 1].
    Move,
    Scale,
    Skew,
    RotateTo,
    RotateBy,
    Jump,
    Fade,
    Tint,
    Progress,
    Delay,
    Animate,
    // A leaf that fires once.
    Instant,
    // Containers: the records of their children follow them.
    Sequence,
    Spawn,
    Repeat,
    RepeatForever,
    Ease,
};

enum : uint8_t {
    kRecordDone = 1,
    kRecordRelative = 2,  // a move, scale, skew or jump given relative to the start
    kRecordInterval = 4,  // an ease that bends the time of the timed action it wraps
    kRecordHasFrom = 8,   // a progress given its start
};

// The curves an ease bends time by (the parameter in its cold word).
enum class Curve : uint16_t { BounceIn, BounceOut, ElasticOut, BackIn, BackOut, BackInOut, In, Out, InOut };

// Every record starts with a head of one word.
struct RecordHead {
    RecordKind kind;
    uint8_t flags;
    uint16_t curve;  // an ease's curve
    float duration;  // as the action reports it (negative: forever)
    bool done() const { return flags & kRecordDone; }
    void setDone(bool done) { flags = uint8_t(done ? flags | kRecordDone : flags & ~kRecordDone); }
};

// A container: its subtree's words, and where it is.
struct BoxRecord : RecordHead {
    uint32_t span;     // words of this record and its children's
    uint32_t current;  // sequence: the word of the step running now; repeat: rounds finished
};
struct alignas(8) RepeatRecord : BoxRecord {
    uint32_t times;
};
struct EaseRecord : BoxRecord {
    double elapsed;  // of an ease that bends time
};
// `curve` in the head; the curve's parameter in the cold word.

// A leaf with a clock.
struct ClockRecord : RecordHead {
    double elapsed;  // double, so 60 frames of 1/60 s make exactly 1 s
};
struct PairRecord : ClockRecord {  // move, scale, skew; the given end in the cold word
    Vec2 from, to;
};
struct RotateToRecord : ClockRecord {
    float to, from, diff;
};
struct RotateByRecord : ClockRecord {
    float by, from;
};
struct JumpRecord : ClockRecord {  // the given end, height and jumps in the cold words
    Vec2 from, delta;
};
struct FadeRecord : ClockRecord {
    uint8_t to, from;
};
struct TintRecord : ClockRecord {
    Color3 to, from;
};
struct ProgressRecord : ClockRecord {  // the given start in the cold word
    ProgressBar* bar;
    float start, to;
};
struct AnimateRecord : ClockRecord {  // its extra's index in the cold word
    Sprite* sprite;
};
// An instant is its head alone; its extra's index in the cold word.

// What a record keeps out of the step's way, one per record word.
union ColdWord {
    Vec2 vec;
    struct {
        float a;
        int32_t b;
    } pair;
    uint32_t extra;
    float value;
};
static_assert(sizeof(ColdWord) == 8);

// The callable of a callback, or the pictures of a frame animation and the
// picture it found.
struct ActionExtra {
    std::function<void(Node*)> fn;
    std::shared_ptr<const Animation> animation;
    std::string original;
};

// Making, composing and stepping trees of records. The factories in
// engine/Action.cpp and engine/ActionInterval.cpp describe actions through it.
struct ActionRecords {
    static constexpr size_t kWord = 8;
    static constexpr size_t kHeader = 64;

    static uint32_t wordsOf(RecordKind kind);
    static bool isBox(RecordKind kind) { return kind >= RecordKind::Sequence; }

    // A tree of one leaf, its record's words zeroed but for the head.
    static ActionPtr leaf(RecordKind kind, float duration, uint8_t flags = 0, uint32_t extras = 0);
    // A container over `children` (the null ones left out), which it consumes.
    static ActionPtr box(RecordKind kind, float duration, std::vector<ActionPtr> children, uint32_t times = 0,
                         uint16_t curve = 0, float param = 0);

    static uint32_t words(const Action& a) { return a.words_; }
    // The running clocks a step may advance without a walk (see Action).
    static constexpr unsigned kMostRunning = Action::kMostRunning;
    static uint8_t& runningCount(Action& a) { return a.runningCount_; }
    static uint32_t* running(Action& a) { return a.running_; }
    static unsigned runningCount(const Action& a) { return a.runningCount_; }
    static const uint32_t* running(const Action& a) { return a.running_; }
    static uint32_t extraCount(const Action& a) { return a.extras_; }
    static std::byte* records(const Action& a) {
        return reinterpret_cast<std::byte*>(const_cast<Action*>(&a)) + kHeader;
    }
    static RecordHead& head(const Action& a, uint32_t w) {
        return *reinterpret_cast<RecordHead*>(records(a) + size_t(w) * kWord);
    }
    template <class R>
    static R& at(const Action& a, uint32_t w) {
        return static_cast<R&>(head(a, w));
    }
    static ColdWord* cold(const Action& a) {
        return reinterpret_cast<ColdWord*>(records(a) + size_t(a.words_) * kWord);
    }
    static ActionExtra* extras(const Action& a) { return reinterpret_cast<ActionExtra*>(cold(a) + a.words_); }
    static size_t blockSize(uint32_t words, uint32_t extras) {
        return kHeader + size_t(words) * 2 * kWord + size_t(extras) * sizeof(ActionExtra);
    }
    static Action* allocate(uint32_t words, uint32_t extras);
    static void free(Action* a);
};

static_assert(sizeof(RecordHead) == 8 && sizeof(BoxRecord) == 16 && sizeof(RepeatRecord) == 24 &&
              sizeof(EaseRecord) == 24 && sizeof(ClockRecord) == 16 && sizeof(PairRecord) == 32 &&
              sizeof(RotateToRecord) == 32 && sizeof(RotateByRecord) == 24 && sizeof(JumpRecord) == 32 &&
              sizeof(FadeRecord) == 24 && sizeof(TintRecord) == 24 && sizeof(ProgressRecord) == 32 &&
              sizeof(AnimateRecord) == 24);

}  // namespace engine
