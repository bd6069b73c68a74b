#pragma once
// Actions: small values composed into sequences, spawns and repeats.
// A finished action lands exactly on its end value. An action started in
// frame N first advances in frame N+1, so a 1 s move ends 60 frames later.
// Inside a sequence, time left over by a finished step goes to the next one,
// and a zero-duration step takes effect in the frame the sequence reaches it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/FrameCounter.h"
#include "core/Geometry.h"
#include "core/Services.h"

namespace engine {

class Node;
class Action;
struct ActionRecords;
struct RecordHead;
namespace leaves {
struct BlendCopy;
}

// An action is a tree of plain records in one allocation: the factories below
// describe one, the composers copy their children's records in after their
// own, and running it steps the records in place, by one loop (see
// engine/ActionRecords.h). Callbacks and frame animations are records too,
// whose callable or picture list waits in the cold part of the block until
// they fire.
class Action {
public:
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action();
    // Destroys the records' callables and frees the block.
    void operator delete(Action* action, std::destroying_delete_t);

    // The same tree again, not started.
    ActionPtr clone() const;
    // Total duration; repeat-forever reports a negative value.
    float duration() const;

    // Captures the target's start values. The action manager calls it when
    // the action is run.
    void start(Node* target);
    // Advances by dt; returns the time left over once finished (0 if not
    // finished). A step that finishes the action marks it done.
    float step(float dt);
    bool isDone() const { return done_; }
    void stop() { target_ = nullptr; }
    // True while started on a target and not stopped.
    bool isRunning() const { return target_ != nullptr; }

    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

private:
    friend class ActionManager;
    friend struct ActionRecords;
    Action(uint32_t words, uint32_t extras) : words_(words), extras_(extras) {}

    // Read by every step, then by the manager's bookkeeping.
    Node* target_ = nullptr;
    // The next action run on the same target, and the place in the frame's order.
    Action* nextOfTarget_ = nullptr;
    uint32_t slot_ = 0;
    int tag_ = -1;
    uint32_t words_;   // of records, 8 bytes each, right after this header
    uint32_t extras_;  // callables and animations, after the cold words
    // The timed records on the way the last step left (in the order a step
    // reaches them), while a step that finishes none of them changes nothing
    // else; none when the next step must walk the tree.
    static constexpr unsigned kMostRunning = 7;
    uint8_t runningCount_ = 0;
    uint8_t shift_ = 0;  // from the start of the allocation to the line it starts on
    bool done_ = false;  // the first record's mark, where the pass reads it
    uint32_t running_[kMostRunning];
    // Whether it is done is its first record's mark.
};

// A running leaf's record as the action manager keeps a copy of it (see
// actions/LeafStep.h).
struct alignas(8) LeafCopy {
    std::byte bytes[32];
};

// --- Frame animation -------------------------------------------------------
struct Animation {
    std::vector<std::string> frames;  // picture file names
    float delayPerFrame = 0.1f;
    bool restoreOriginalFrame = false;  // show the sprite's picture from before when done
    int loops = 1;
};

// --- Timed actions ---------------------------------------------------------
ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr scaleBy(float duration, float scale);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
ActionPtr skewTo(float duration, float skewX, float skewY);
ActionPtr skewBy(float duration, float skewX, float skewY);
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr tintTo(float duration, Color3 color);
// On a ProgressBar: percentage 0..100.
ActionPtr progressTo(float duration, float percentage);
ActionPtr progressFromTo(float duration, float from, float to);
ActionPtr delayTime(float duration);
ActionPtr animate(const Animation& animation);

// --- Composition ------------------------------------------------------------
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> together);
ActionPtr repeat(ActionPtr action, unsigned times);
ActionPtr repeatForever(ActionPtr action);

// The arguments of sequence(a, b, ...) and spawn(a, b, ...) as one list.
template <class... A>
std::vector<ActionPtr> actionList(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return v;
}
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    return sequence(actionList(std::move(first), std::forward<A>(rest)...));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    return spawn(actionList(std::move(first), std::forward<A>(rest)...));
}

// --- Easing (wrap a timed action) --------------------------------------------
ActionPtr easeBounceIn(ActionPtr action);
ActionPtr easeBounceOut(ActionPtr action);
ActionPtr easeElasticOut(ActionPtr action, float period = 0.3f);
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);
ActionPtr easeBackInOut(ActionPtr action);
ActionPtr easeIn(ActionPtr action, float rate);
ActionPtr easeOut(ActionPtr action, float rate);
ActionPtr easeInOut(ActionPtr action, float rate);

// Easing curves themselves, t in [0, 1].
namespace ease {
float bounceIn(float t);
float bounceOut(float t);
float elasticOut(float t, float period);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace ease

// --- Instant actions ----------------------------------------------------------
ActionPtr place(Vec2 position);
ActionPtr show();
ActionPtr hide();
ActionPtr flipX(bool flipped);
ActionPtr removeSelf();
ActionPtr callFunc(std::function<void()> fn);
// Calls a member function of `object` (usually the screen).
template <class T>
ActionPtr call(T* object, void (T::*fn)()) {
    return callFunc([object, fn] { (object->*fn)(); });
}
// Calls a member function with the node that runs the action.
ActionPtr callWithNode(std::function<void(Node*)> fn);
template <class T>
ActionPtr call(T* object, void (T::*fn)(Node*)) {
    return callWithNode([object, fn](Node* n) { (object->*fn)(n); });
}

// Steps every running action once a frame, in the order they were run.
// Each target's actions are also listed from the target, so what concerns one
// node is found without a walk over every action; stopped actions are
// destroyed by the next tick's sweep.
class ActionManager final : public NodeActions {
public:
    Action* add(ActionPtr&& action, Node* target, bool paused) override;
    void removeAll(Node* target) override;
    // Everything about a target that is going away, its paused mark included.
    void forgetTarget(const Node* target) override;
    void remove(Action* action);
    // The same for an action known to run on `target` (found among its own).
    void remove(Node* target, Action* action) override;
    void removeByTag(Node* target, int tag) override;
    Action* getByTag(const Node* target, int tag) const override;
    size_t count(const Node* target) const override;
    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    // Marks the start of a frame: actions run from here on first advance in
    // the next frame. The director calls it; a tick() without it opens a frame of its own.
    void beginFrame();
    // Actions run during this frame first advance in the next frame.
    void tick(float dt);
    size_t totalCount() const { return live_; }

private:
    // What the pass reads of a running action: its target and, for an action
    // whose running leaves can be stepped from copies (actions/LeafStep.h),
    // those copies; so the pass streams through this array and the targets
    // it writes, and reaches into a tree only when one of its leaves
    // finishes (or the tree runs leaves that cannot be copied). Entries lie
    // back to back, not each on lines of its own: the pass reads every one
    // of them in order, so what counts is the bytes it streams, 104 an entry
    // rather than 128.
    // A node starts on a line, so the target's address leaves six low bits
    // for the marks: how many leaves are copied, whether they blend (and on
    // one clock), and whether the action is off (removed, or its target on hold).
    static constexpr unsigned kCopiedLeaves = 3;
    static constexpr uintptr_t kCopiedMask = 3;  // 0: the tree steps itself
    static constexpr uintptr_t kBlends = 4;      // the copies are blends of the target's geometry
    static constexpr uintptr_t kRemoved = 8;
    static constexpr uintptr_t kHeld = 16;  // its target is on hold
    // The blends' clocks are one: every copy had the same duration and the
    // same elapsed time, so one clock, summed and divided once, stands for
    // them all; it waits in clocks_, so the pass only reads such an entry.
    static constexpr uintptr_t kOneClock = 32;
    static constexpr uintptr_t kOff = kRemoved | kHeld;
    static constexpr uintptr_t kMarks = 63;
    struct Running {
        uintptr_t target;
        LeafCopy leaves[kCopiedLeaves];
        Node* node() const { return reinterpret_cast<Node*>(target & ~kMarks); }
        unsigned copied() const { return unsigned(target & kCopiedMask); }
        void mark(uintptr_t m, bool on) { target = on ? target | m : target & ~m; }
    };
    static_assert(sizeof(Running) == 8 + kCopiedLeaves * sizeof(LeafCopy));
    static void hold(Running& r, bool on) { r.mark(kHeld, on); }
    std::vector<Running, LineAllocator<Running>> running_;
    // Beside each entry, the clock of blends on one clock (unread otherwise).
    std::vector<double, LineAllocator<double>> clocks_;
    // Beside each entry, what only a tree's own step and the sweep read: the
    // action (owned; destroyed by the sweep).
    struct Tree {
        Action* action;
    };
    std::vector<Tree> trees_;
    // Actions run during the frame being ticked first advance in the next.
    FreshFrom fresh_;
    size_t live_ = 0;
    size_t retired_ = 0;
    void retire(size_t i, bool stop = true);
    // Copies the leaves the action runs now into its entry, if they can be.
    static void copyLeaves(Running& r, double& clock, Action& action);
    // Puts the copies' clocks back into the tree, before the tree is stepped.
    static void returnLeaves(Running& r, double clock, Action& action);
    static void copyBlend(const RecordHead& leaf, Node& target, leaves::BlendCopy& b);
    // Steps the actions before `fresh`.
    void pass(size_t fresh, float dt);
    // The step of the action at i by its tree, and what follows from it.
    [[gnu::noinline]] void stepTree(size_t i, float dt);
    void hold(Node* target, bool on);
    void sweep();

public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();
};

}  // namespace engine
