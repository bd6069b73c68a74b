#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionRecords.h"
#include "actions/LeafStep.h"
#include "core/Node.h"

namespace engine {

namespace {

// How far ahead of the action it steps the pass asks for the target of the
// next ones. The machine's own prefetching keeps up with the entries and the
// clocks beside them, which it streams through, but not with the targets it
// writes, a node's first line every few hundred bytes (measured: asking for
// entries and trees ahead as well costs more than it gains, at every size).
constexpr size_t kPrefetchAhead = 16;
// The sweep reads the action of each entry it keeps or destroys.
constexpr size_t kSweepAhead = 16;

}  // namespace

ActionManager::~ActionManager() {
    for (Tree& t : trees_) delete t.action;
}

Action* ActionManager::add(ActionPtr&& action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Action* raw = action.release();
    if (paused) hold(target, true);
    const size_t slot = running_.size();
    raw->slot_ = uint32_t(slot);
    raw->nextOfTarget_ = nullptr;
    Action** last = &target->firstAction_;
    while (*last) last = &(*last)->nextOfTarget_;
    *last = raw;
    running_.push_back({reinterpret_cast<uintptr_t>(target) | (target->actionsHeld_ ? kHeld : 0), {}});
    trees_.push_back({raw});
    clocks_.push_back(0);
    ++live_;
    raw->start(target);
    // A callback cannot run in start, so the entry is still where it was put.
    copyLeaves(running_[slot], clocks_[slot], *raw);
    return raw;
}

// Stopped (unless its target is going away) and off its target's list now;
// destroyed in the next tick's sweep.
void ActionManager::retire(size_t i, bool stop) {
    Running& r = running_[i];
    r.mark(kRemoved, true);
    --live_;
    ++retired_;
    Action* action = trees_[i].action;
    for (Action** link = &r.node()->firstAction_; *link; link = &(*link)->nextOfTarget_) {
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
    while (Action* first = target->firstAction_) retire(first->slot_);
}

// Nothing steps or reads these actions again before the sweep destroys them,
// so they are not stopped one by one.
void ActionManager::forgetTarget(const Node* target) {
    Node* node = const_cast<Node*>(target);
    while (Action* first = node->firstAction_) retire(first->slot_, false);
    node->actionsHeld_ = false;
}

void ActionManager::remove(Action* action) {
    for (size_t i = 0; i < trees_.size(); ++i) {
        if (trees_[i].action == action && !(running_[i].target & kRemoved)) {
            retire(i);
            break;
        }
    }
}

void ActionManager::remove(Node* target, Action* action) {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) {
        if (a == action) {
            retire(a->slot_);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (Action* a = target->firstAction_; a; a = a->nextOfTarget_) {
        if (a->tag() == tag) {
            retire(a->slot_);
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

void ActionManager::copyLeaves(Running& r, double& clock, Action& action) {
    r.target &= ~(kCopiedMask | kBlends | kOneClock);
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
    for (unsigned k = 0; k < n; ++k) {
        const RecordHead& leaf = ActionRecords::head(action, running[k]);
        if (blends)
            copyBlend(leaf, *r.node(), leaves::blendOf(r.leaves[k]));
        else
            std::memcpy(r.leaves[k].bytes, &leaf, ActionRecords::wordsOf(leaf.kind) * ActionRecords::kWord);
    }
    const bool oneClock = blends && n > 1 && leaves::oneClock(r.leaves, n);
    if (oneClock) clock = leaves::blendOf(r.leaves[0]).elapsed;
    r.target |= n | (blends ? kBlends : 0) | (oneClock ? kOneClock : 0);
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

// The copies were made from the leaves the tree noted as running, and the
// tree has not been stepped since. Blends on one clock keep it apart.
void ActionManager::returnLeaves(Running& r, double clock, Action& action) {
    const uint32_t* running = ActionRecords::running(action);
    const bool blends = r.target & kBlends;
    const bool oneClock = r.target & kOneClock;
    for (unsigned k = 0; k < r.copied(); ++k)
        ActionRecords::at<ClockRecord>(action, running[k]).elapsed = oneClock ? clock
                                                                     : blends ? leaves::blendOf(r.leaves[k]).elapsed
                                                                              : leaves::elapsedOf(r.leaves[k]);
    r.target &= ~(kCopiedMask | kBlends | kOneClock);
}

void ActionManager::beginFrame() { fresh_.beginFrame(running_.size()); }

void ActionManager::tick(float dt) {
    // Everything from `fresh` on was run during this frame: callbacks may run
    // more actions (appended, fresh, not reached) or stop any action, this
    // one included (marked, destroyed in the sweep).
    const size_t fresh = fresh_.beginTick(running_.size());
    pass(fresh, dt);
    if (retired_) sweep();
}

void ActionManager::pass(size_t fresh, float dt) {
    Running* entries = running_.data();
    double* clocks = clocks_.data();
    for (size_t i = 0; i < fresh; ++i) {
        // The node an entry further on writes (one on hold or removed too:
        // asking costs less than the test, and asking for memory gone is harmless).
        if (i + kPrefetchAhead < fresh)
            __builtin_prefetch(reinterpret_cast<const char*>(entries[i + kPrefetchAhead].target & ~kMarks), 1);
        Running& r = entries[i];
        const uintptr_t marks = r.target & kMarks;
        if (marks & kOff) continue;
        const unsigned copied = unsigned(marks & kCopiedMask);
        if (marks & kBlends) {
            Node* target = r.node();
            auto* bytes = reinterpret_cast<std::byte*>(target);
            if ((marks & kOneClock) ? leaves::stepBlendsOnOneClock(r.leaves, copied, clocks[i], bytes, dt)
                                    : leaves::stepBlends(r.leaves, copied, bytes, dt)) {
                target->transformChanged();
                continue;
            }
        } else if (copied && leaves::stepCopies(r.leaves, copied, r.node(), dt)) {
            continue;
        }
        stepTree(i, dt);
        entries = running_.data();  // the step may have run more actions
        clocks = clocks_.data();
    }
}

void ActionManager::stepTree(size_t i, float dt) {
    Action* action = trees_[i].action;
    returnLeaves(running_[i], clocks_[i], *action);
    action->step(dt);
    Running& r = running_[i];  // looked up again: the step may have run more actions
    if (r.target & kRemoved) return;
    if (action->isDone())
        retire(i);
    else
        copyLeaves(r, clocks_[i], *action);
}

void ActionManager::sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        if (i + kSweepAhead < running_.size()) __builtin_prefetch(trees_[i + kSweepAhead].action);
        if (running_[i].target & kRemoved) {
            delete trees_[i].action;
            continue;
        }
        if (kept != i) {
            running_[kept] = running_[i];
            trees_[kept] = trees_[i];
            clocks_[kept] = clocks_[i];
            trees_[kept].action->slot_ = uint32_t(kept);
        }
        ++kept;
    }
    running_.erase(running_.begin() + long(kept), running_.end());
    trees_.erase(trees_.begin() + long(kept), trees_.end());
    clocks_.erase(clocks_.begin() + long(kept), clocks_.end());
    retired_ = 0;
}

}  // namespace engine
