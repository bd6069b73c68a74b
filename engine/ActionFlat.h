#pragma once
// A tree of the common tweens (move, scale, rotate to, fade, delay) and their
// sequences, spawns and repeats, laid out as plain records in the order a
// step reads them, and stepped by one switch instead of a virtual call per
// action. Steps exactly as the action objects do, to the same end values.

#include <cstdint>
#include <vector>

#include "engine/Action.h"

namespace engine {

// A record as its action describes itself; the tree packs the records when
// it is made (containers in 16 bytes, tweens in 32 with their running values).
struct FlatStep {
    enum class Kind : uint8_t { Move, Scale, Rotate, Fade, Delay, Sequence, Spawn, Repeat, RepeatForever };
    Kind kind;
    bool relative = false;  // move or scale: the end is given relative to the start
    uint8_t fadeTo = 0;
    uint16_t end = 0;  // the record past this one's subtree
    float duration = 0;  // as the action reported it
    float rotateTo = 0;
    unsigned times = 0;  // repeat
    FlatStep(Kind k, float d) : kind(k), duration(d) {}
};

// A tree's records as its actions append them; `by` holds, for each record,
// the end a move or scale was given.
struct FlatRecords {
    std::vector<FlatStep> steps;
    std::vector<Vec2> by;
    void push(const FlatStep& step, Vec2 end = {}) {
        steps.push_back(step);
        by.push_back(end);
    }
};

// Appends a container's record, then its children's; false when a child has
// no flat form.
inline bool flattenBox(FlatRecords& out, FlatStep record, const ActionPtr* children, size_t n) {
    const size_t at = out.steps.size();
    out.push(record);
    for (size_t i = 0; i < n; ++i)
        if (!children[i]->flatten(out)) return false;
    out.steps[at].end = uint16_t(out.steps.size());
    return true;
}

inline bool flattenTween(FlatRecords& out, FlatStep record, Vec2 by = {}) {
    record.end = uint16_t(out.steps.size() + 1);
    out.push(record, by);
    return true;
}

// The flat form of `root`, or nullptr when it holds anything but the tweens
// above and their containers (or is a single tween, which needs no container).
ActionPtr flatten(const Action& root);

}  // namespace engine
