#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionRecords.h"
#include "actions/LeafStep.h"
#include "core/Node.h"

namespace engine {

namespace {

// How far ahead of the action it steps the tick asks for the memory of the next ones.
constexpr size_t kPrefetchAhead = 16;
// Fewer running actions than this, with their targets, stay in a core's own
// cache from frame to frame, and asking for them ahead only costs.
constexpr size_t kPrefetchFrom = 2048;
// An entry's first line holds its first copied leaf.
constexpr unsigned kCopiesInFirstLine = 1;
// The sweep reads the action of each entry it keeps or destroys.
constexpr size_t kSweepAhead = 16;
constexpr unsigned kCacheLine = 64;
// A large tree's step reads only the records on its way; its first lines are asked for.
constexpr size_t kMostLinesAhead = 8;

}  // namespace

ActionManager::~ActionManager() {
    for (Running& r : running_) delete r.action;
}

Action* ActionManager::add(ActionPtr&& action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Action* raw = action.release();
    if (paused) hold(target, true);
    raw->slot_ = uint32_t(running_.size());
    raw->nextOfTarget_ = nullptr;
    Action** last = &target->firstAction_;
    while (*last) last = &(*last)->nextOfTarget_;
    *last = raw;
    const auto lines = uint32_t(std::min<size_t>(kMostLinesAhead, (raw->steppedBytes() + kCacheLine - 1) / kCacheLine));
    running_.push_back({raw, target, {}, 0, uint8_t(lines), uint8_t(target->actionsHeld_ ? kHeld : 0), false, {}});
    ++live_;
    raw->start(target);
    // A callback cannot run in start, so the entry is still where it was put.
    copyLeaves(running_[raw->slot_]);
    return raw;
}

// Stopped (unless its target is going away) and off its target's list now;
// destroyed in the next tick's sweep.
void ActionManager::retire(Running& r, bool stop) {
    r.off |= kRemoved;
    --live_;
    ++retired_;
    Action* action = r.action;
    for (Action** link = &r.target->firstAction_; *link; link = &(*link)->nextOfTarget_) {
        if (*link == action) {
            *link = action->nextOfTarget_;
            break;
        }
    }
    action->nextOfTarget_ = nullptr;
    if (stop) action->stop();
}

void ActionManager::hold(Node* target, bool on) {
    target->actionsHeld_ = on;
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) hold(running_[a->slot_], on);
}

void ActionManager::removeAll(Node* target) {
    while (Action* first = target->firstAction_) retire(running_[first->slot_]);
}

// Nothing steps or reads these actions again before the sweep destroys them,
// so they are not stopped one by one.
void ActionManager::forgetTarget(const Node* target) {
    Node* node = const_cast<Node*>(target);
    while (Action* first = node->firstAction_) retire(running_[first->slot_], false);
    node->actionsHeld_ = false;
}

void ActionManager::remove(Action* action) {
    for (auto& r : running_) {
        if (r.action == action && !(r.off & kRemoved)) {
            retire(r);
            break;
        }
    }
}

void ActionManager::remove(Node* target, Action* action) {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) {
        if (a == action) {
            retire(running_[a->slot_]);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) {
        if (a->tag() == tag) {
            retire(running_[a->slot_]);
            return;
        }
    }
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_)
        if (a->tag() == tag) return a;
    return nullptr;
}

size_t ActionManager::count(const Node* target) const {
    size_t n = 0;
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) { hold(target, true); }

void ActionManager::resumeTarget(Node* target) { hold(target, false); }

void ActionManager::copyLeaves(Running& r) {
    r.copied = 0;
    r.blends = false;
    Action& action = *r.action;
    const unsigned n = ActionRecords::runningCount(action);
    static_assert(kCopiedLeaves == 3);  // stepCopies takes 1 to 3
    if (n == 0 || n > kCopiedLeaves) return;
    const uint32_t* running = ActionRecords::running(action);
    for (unsigned k = 0; k < n; ++k) {
        const RecordHead& leaf = ActionRecords::head(action, running[k]);
        // A leaf of no duration finishes in any step: the tree takes it.
        if (!leaves::copyable(leaf.kind) || !(leaf.duration > 0)) return;
    }
    bool blends = true;
    for (unsigned k = 0; k < n; ++k) {
        const RecordHead& leaf = ActionRecords::head(action, running[k]);
        blends = blends && leaves::blends(leaf.kind) && leaf.duration < leaves::kBlendLongest;
    }
    r.blends = blends;
    for (unsigned k = 0; k < n; ++k) {
        const RecordHead& leaf = ActionRecords::head(action, running[k]);
        r.at[k] = running[k];
        if (blends)
            copyBlend(leaf, *r.target, leaves::blendOf(r.leaves[k]));
        else
            std::memcpy(r.leaves[k].bytes, &leaf, ActionRecords::wordsOf(leaf.kind) * ActionRecords::kWord);
    }
    r.copied = uint8_t(n);
}

// The blend of a move, scale, skew or rotation record: its values and where
// in the target its setter would put them.
void ActionManager::copyBlend(const RecordHead& leaf, Node& target, leaves::BlendCopy& b) {
    const auto* base = reinterpret_cast<const std::byte*>(&target);
    const auto place = [base](const float& field) {
        return uint16_t(reinterpret_cast<const std::byte*>(&field) - base);
    };
    b.duration = leaf.duration;
    b.elapsed = static_cast<const ClockRecord&>(leaf).elapsed;
    switch (leaf.kind) {
        case RecordKind::Move:
        case RecordKind::Scale:
        case RecordKind::Skew: {
            const auto& r = static_cast<const PairRecord&>(leaf);
            if (leaf.kind == RecordKind::Move)
                b.at[0] = place(target.position_.x), b.at[1] = place(target.position_.y);
            else if (leaf.kind == RecordKind::Scale)
                b.at[0] = place(target.scaleX_), b.at[1] = place(target.scaleY_);
            else
                b.at[0] = place(target.skewX_), b.at[1] = place(target.skewY_);
            b.from[0] = r.from.x;
            b.from[1] = r.from.y;
            b.delta[0] = r.to.x - r.from.x;
            b.delta[1] = r.to.y - r.from.y;
            break;
        }
        case RecordKind::RotateTo:
        case RecordKind::RotateBy: {
            const bool to = leaf.kind == RecordKind::RotateTo;
            b.at[0] = b.at[1] = place(target.rotation_);
            b.from[0] = b.from[1] =
                to ? static_cast<const RotateToRecord&>(leaf).from : static_cast<const RotateByRecord&>(leaf).from;
            b.delta[0] = b.delta[1] =
                to ? static_cast<const RotateToRecord&>(leaf).diff : static_cast<const RotateByRecord&>(leaf).by;
            break;
        }
        default: break;
    }
}

void ActionManager::returnLeaves(Running& r) {
    for (unsigned k = 0; k < r.copied; ++k)
        ActionRecords::at<ClockRecord>(*r.action, r.at[k]).elapsed =
            r.blends ? leaves::blendOf(r.leaves[k]).elapsed : leaves::elapsedOf(r.leaves[k]);
    r.copied = 0;
}

void ActionManager::beginFrame() { fresh_.beginFrame(running_.size()); }

void ActionManager::tick(float dt) {
    // Everything from `fresh` on was run during this frame: callbacks may run
    // more actions (appended, fresh, not reached) or stop any action, this
    // one included (marked, destroyed in the sweep).
    const size_t fresh = fresh_.beginTick(running_.size());
    if (fresh >= kPrefetchFrom)
        pass<true>(fresh, dt);
    else
        pass<false>(fresh, dt);
    if (retired_) sweep();
}

template <bool kAskAhead>
void ActionManager::pass(size_t fresh, float dt) {
    Running* entries = running_.data();
    for (size_t i = 0; i < fresh; ++i) {
        // Asked for in two stages: an entry's first line further ahead, then
        // for an entry nearer (its first line in memory by then) what its
        // step reads beyond that line: the copies in its second line, the
        // target it writes, and the first lines of its tree's block when the
        // tree steps itself or its first copy finishes in this step; nothing
        // beyond the first line of an entry on hold or removed.
        if (kAskAhead && i + 2 * kPrefetchAhead < fresh) __builtin_prefetch(entries + i + 2 * kPrefetchAhead, 1);
        if (kAskAhead && i + kPrefetchAhead < fresh && !entries[i + kPrefetchAhead].off) {
            const Running& ahead = entries[i + kPrefetchAhead];
            __builtin_prefetch(ahead.target, 1);
            if (ahead.copied > kCopiesInFirstLine)
                __builtin_prefetch(reinterpret_cast<const char*>(&ahead) + kCacheLine, 1);
            const LeafCopy& first = ahead.leaves[0];
            if (!ahead.copied || leaves::finishes(leaves::headOf(first).duration, leaves::elapsedOf(first) + dt)) {
                const char* tree = reinterpret_cast<const char*>(ahead.action);
                for (uint32_t line = 0; line < ahead.lines; ++line) __builtin_prefetch(tree + line * kCacheLine);
            }
        }
        Running& r = entries[i];
        if (r.off) continue;
        if (r.blends) {
            if (leaves::stepBlends(r.leaves, r.copied, reinterpret_cast<std::byte*>(r.target), dt)) {
                r.target->transformChanged();
                continue;
            }
        } else if (r.copied && leaves::stepCopies(r.leaves, r.copied, r.target, dt)) {
            continue;
        }
        stepTree(i, dt);
        entries = running_.data();  // the step may have run more actions
    }
}

void ActionManager::stepTree(size_t i, float dt) {
    returnLeaves(running_[i]);
    Action* action = running_[i].action;
    action->step(dt);
    Running& r = running_[i];  // looked up again: the step may have run more actions
    if (r.off & kRemoved) return;
    if (action->isDone())
        retire(r);
    else
        copyLeaves(r);
}

void ActionManager::sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        if (i + kSweepAhead < running_.size()) __builtin_prefetch(running_[i + kSweepAhead].action);
        if (running_[i].off & kRemoved) {
            delete running_[i].action;
            continue;
        }
        if (kept != i) {
            running_[kept] = running_[i];
            running_[kept].action->slot_ = uint32_t(kept);
        }
        ++kept;
    }
    running_.erase(running_.begin() + long(kept), running_.end());
    retired_ = 0;
}

}  // namespace engine
