// The action framework: timed actions, composition and instant actions.
#include "engine/Action.h"
#include "engine/ActionFlat.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// 60 frames of 1/60 s make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Only stores the target, which makes isRunning() true. done_ is not reset here, so each override
// that can finish sets it for itself on a restart.
void Action::start(Node* target) { target_ = target; }

// With a destroying delete the language does not run the destructor first, so it is called here.
// It is virtual, so the whole derived action goes, children included.
void Action::operator delete(Action* action, std::destroying_delete_t) {
    // Read before the destructor ends the object's life; the flag cannot be read afterwards.
    const bool owns = action->ownsMemory_;
    action->~Action();
    if (owns) ::operator delete(static_cast<void*>(action));
}

// packInto() moves the child's contents into the block and returns the copy there. The emptied
// original is deleted when the parameter goes out of scope, while the returned pointer owns a copy
// whose delete runs the destructor but frees nothing.
ActionPtr ActionBlock::pack(ActionPtr child) { return ActionPtr(child->packInto(*this)); }

// --- IntervalAction -------------------------------------------------------------

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

float IntervalAction::step(float dt) {
    // A finished action uses no time, so the whole dt passes through to whatever follows.
    if (done_) return dt;
    if (!target_) return 0;
    elapsed_ += dt;
    // The first test also keeps a zero or negative duration away from the division below. The
    // epsilon ends the action when rounding leaves the sum a hair short, instead of one frame
    // late.
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        // With a duration of 0.5 and 0.45 elapsed, a dt of 0.1 reaches 0.55 and leaves 0.05. An
        // end reached through the epsilon would give a tiny negative rest, which becomes 0.
        const double left = std::max(0.0, elapsed_ - std::max(0.0f, duration_));
        elapsed_ = std::max(0.0f, duration_);
        done_ = true;
        update(1);  // lands exactly on the end value
        return float(left);
    }
    update(float(elapsed_ / duration_));
    return 0;
}

// --- Composition ------------------------------------------------------------------

namespace {

// A composed action takes what it was given, the null results of failed
// factories left out.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions) {
    // Keeps the order: {a, null, b} becomes {a, b}. The containers call their children without a
    // null check, so this has to happen before Children is built.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}

// The children of a sequence or a spawn: in a vector until the tree is
// packed, then in an array in the tree's block, right after their parent.
class Children {
public:
    explicit Children(std::vector<ActionPtr> actions) : vector_(std::move(actions)) { refer(); }
    // An unpacked list must point into its own vector after the move. A packed one keeps the array
    // pointer, since its vector is empty and refer() would lose the children. The source is left
    // empty and marked unpacked, so its destructor does not destroy the same pointers again.
    Children(Children&& other) noexcept
        : vector_(std::move(other.vector_)), items_(other.items_), size_(other.size_), inBlock_(other.inBlock_) {
        if (!inBlock_) refer();
        other.vector_.clear();
        other.refer();
        other.inBlock_ = false;
    }
    Children& operator=(Children&&) = delete;
    // Pointers in a block were made by placement new, so they are destroyed by hand and their
    // memory stays with the block. Unpacked ones belong to vector_, which destroys them itself.
    ~Children() {
        if (inBlock_)
            for (size_t i = 0; i < size_; ++i) items_[i].~ActionPtr();
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ActionPtr& operator[](size_t i) { return items_[i]; }
    const ActionPtr& operator[](size_t i) const { return items_[i]; }
    ActionPtr* begin() { return items_; }
    ActionPtr* end() { return items_ + size_; }
    const ActionPtr* begin() const { return items_; }
    const ActionPtr* end() const { return items_ + size_; }

    // Must add up to exactly what packInto() takes from the block, or the tree would overrun it.
    // The array is rounded up too: three 4-byte pointers take 12 bytes, but 16 where a double
    // aligns to 8.
    size_t packedSize() const {
        size_t total = ActionBlock::arraySize(size_);
        for (const auto& a : *this) total += a->packedSize();
        return total;
    }
    void packInto(ActionBlock& block) {
        ActionPtr* array = block.arrayOf(size_);
        // The array is raw memory, and the move assignments below need live pointers to assign to.
        for (size_t i = 0; i < size_; ++i) new (&array[i]) ActionPtr();
        for (size_t i = 0; i < size_; ++i) array[i] = block.pack(std::move(items_[i]));
        // The moved-from pointers are null by now; from here on items_ refers to the block and
        // size_ keeps its value.
        vector_.clear();
        vector_.shrink_to_fit();
        items_ = array;
        inBlock_ = true;
    }

private:
    void refer() {
        items_ = vector_.data();
        size_ = vector_.size();
    }
    std::vector<ActionPtr> vector_;
    ActionPtr* items_ = nullptr;
    size_t size_ = 0;
    bool inBlock_ = false;
};

// The copies go into a vector even when the source is packed, so a clone owns its memory and does
// not depend on the source's block.
std::vector<ActionPtr> cloneAll(const Children& actions) {
    std::vector<ActionPtr> copies;
    for (const auto& a : actions) copies.push_back(a->clone());
    return copies;
}

// A child that already finished (and was stopped) is not stopped twice.
void stopIfRunning(Action& action) {
    if (action.isRunning()) action.stop();
}

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(withoutNulls(std::move(steps))) {}
    ActionPtr clone() const override { return std::make_unique<Sequence>(cloneAll(steps_)); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this) + steps_.packedSize(); }
    Action* packInto(ActionBlock& block) override {
        // The move leaves this object without children, so the rest works on the copy. The parent
        // is placed first, then its pointer array, then each child's tree in order.
        Sequence* copy = block.place(std::move(*this));
        copy->steps_.packInto(block);
        return copy;
    }
    bool flatten(FlatRecords& out) const override {
        return flattenBox(out, FlatStep(FlatStep::Kind::Sequence, duration()), steps_.begin(), steps_.size());
    }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        // An empty sequence is finished from the start, and step() then hands back all of dt.
        done_ = steps_.empty();
        if (!steps_.empty()) steps_[0]->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        while (index_ < steps_.size()) {
            Action* current = steps_[index_].get();
            // If a step has 0.05 s to go and dt is 0.1, the next one starts and advances by 0.05
            // in the same frame. Even with nothing left over the loop goes on with 0, which lets
            // an instant action run at once.
            left = current->step(left);
            // stop() has cleared target_ by then, and going on would start the next step on a null
            // target.
            if (!target_) return 0;  // stopped from inside one of its steps
            if (!current->isDone()) return 0;
            // Stopped before index_ moves on, because stop() looks only at the step index_ points
            // to.
            current->stop();
            ++index_;
            // Start values of the next step are taken now, when the sequence reaches it.
            if (index_ < steps_.size()) steps_[index_]->start(target_);
        }
        done_ = true;
        return left;
    }
    void stop() override {
        // index_ equals the size once all steps have finished, or when there are none.
        if (index_ < steps_.size()) stopIfRunning(*steps_[index_]);
        Action::stop();
    }
    float duration() const override {
        float total = 0;
        for (const auto& s : steps_) {
            // One endless step makes the whole sequence endless; adding its negative value would
            // give a wrong total.
            if (s->duration() < 0) return -1;
            total += s->duration();
        }
        return total;
    }

private:
    Children steps_;
    size_t index_ = 0;
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> together) : together_(withoutNulls(std::move(together))) {}
    ActionPtr clone() const override { return std::make_unique<Spawn>(cloneAll(together_)); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this) + together_.packedSize(); }
    Action* packInto(ActionBlock& block) override {
        Spawn* copy = block.place(std::move(*this));
        copy->together_.packInto(block);
        return copy;
    }
    bool flatten(FlatRecords& out) const override {
        return flattenBox(out, FlatStep(FlatStep::Kind::Spawn, duration()), together_.begin(), together_.size());
    }
    void start(Node* target) override {
        Action::start(target);
        done_ = together_.empty();
        // All children take their start values before the first of them is stepped.
        for (auto& a : together_) a->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        bool all = true;
        float left = dt;  // what the longest of those finishing now leaves over
        for (auto& a : together_) {
            // A child that finished in an earlier frame waits for the others, and its old leftover
            // does not count.
            if (a->isDone()) continue;
            const float l = a->step(dt);
            if (!target_) return 0;
            // The last to finish leaves the least. With dt 0.1, children needing 0.02 and 0.07
            // leave 0.08 and 0.03, so the spawn returns 0.03.
            if (a->isDone()) left = std::min(left, l);
            else all = false;
        }
        if (!all) return 0;
        done_ = true;
        stopChildren();
        return left;
    }
    void stop() override {
        stopChildren();
        Action::stop();
    }
    float duration() const override {
        float longest = 0;
        for (const auto& a : together_) {
            if (a->duration() < 0) return -1;
            longest = std::max(longest, a->duration());
        }
        return longest;
    }

private:
    void stopChildren() {
        for (auto& a : together_) stopIfRunning(*a);
    }
    Children together_;
};

class Repeat final : public Action {
public:
    Repeat(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
    ActionPtr clone() const override { return std::make_unique<Repeat>(inner_->clone(), times_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this) + inner_->packedSize(); }
    Action* packInto(ActionBlock& block) override {
        Repeat* copy = block.place(std::move(*this));
        copy->inner_ = block.pack(std::move(copy->inner_));
        return copy;
    }
    bool flatten(FlatRecords& out) const override {
        FlatStep record(FlatStep::Kind::Repeat, duration());
        record.times = times_;
        return flattenBox(out, record, &inner_, 1);
    }
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        // With zero rounds the child is started but never stepped; stop() still ends it.
        done_ = times_ == 0;
        inner_->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        for (;;) {
            // Time carries over between rounds: a child of 0.4 s with dt 1 finishes twice, leaving
            // 0.6 and then 0.2, and the third round begins with that 0.2.
            left = inner_->step(left);
            if (!target_) return 0;
            if (!inner_->isDone()) return 0;
            inner_->stop();
            if (++count_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->start(target_);
            // A child with a length waits for the next frame once the time is used up. A
            // zero-duration child goes on, so all its rounds run within one step.
            if (inner_->duration() > 0 && left <= 0) return 0;
        }
    }
    void stop() override {
        stopIfRunning(*inner_);
        Action::stop();
    }
    float duration() const override {
        // An endless child gives exactly -1, whatever the number of rounds.
        return inner_->duration() < 0 ? -1 : inner_->duration() * float(times_);
    }

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Never sets done_, so it runs until it is stopped and nothing after it in a sequence is reached.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    ActionPtr clone() const override { return std::make_unique<RepeatForever>(inner_->clone()); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this) + inner_->packedSize(); }
    Action* packInto(ActionBlock& block) override {
        RepeatForever* copy = block.place(std::move(*this));
        copy->inner_ = block.pack(std::move(copy->inner_));
        return copy;
    }
    bool flatten(FlatRecords& out) const override {
        return flattenBox(out, FlatStep(FlatStep::Kind::RepeatForever, duration()), &inner_, 1);
    }
    void start(Node* target) override {
        Action::start(target);
        inner_->start(target);
    }
    float step(float dt) override {
        float left = dt;
        // A zero-duration child runs once a frame; a longer one carries its leftover.
        for (int rounds = 0; rounds < 1000; ++rounds) {
            left = inner_->step(left);
            if (!target_) return 0;
            if (!inner_->isDone()) return 0;
            inner_->stop();
            inner_->start(target_);
            if (inner_->duration() <= 0 || left <= 0) return 0;
        }
        return 0;
    }
    void stop() override {
        stopIfRunning(*inner_);
        Action::stop();
    }
    float duration() const override { return -1; }

private:
    ActionPtr inner_;
};

}  // namespace

ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_unique<Sequence>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> together) { return std::make_unique<Spawn>(std::move(together)); }
ActionPtr repeat(ActionPtr action, unsigned times) {
    // Repeat calls its child unchecked, so a null goes back to the caller; an enclosing sequence
    // or spawn leaves it out.
    if (!action) return nullptr;
    return std::make_unique<Repeat>(std::move(action), times);
}
ActionPtr repeatForever(ActionPtr action) {
    if (!action) return nullptr;
    return std::make_unique<RepeatForever>(std::move(action));
}

// --- Instant actions -----------------------------------------------------------------

namespace {

// One thing done, at once, to the node that runs the action.
class Instant final : public Action {
public:
    explicit Instant(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    // The function object is copied, so state it captured by value is separate in each clone.
    ActionPtr clone() const override { return std::make_unique<Instant>(fn_); }
    size_t packedSize() const override { return ActionBlock::sizeOf(*this); }
    Action* packInto(ActionBlock& block) override { return block.place(std::move(*this)); }
    void start(Node* target) override {
        Action::start(target);
        // Makes the function run again each time the action is restarted, as in a repeat.
        done_ = false;
    }
    float step(float dt) override {
        if (!done_) {
            done_ = true;  // first, so the action may stop or restart itself while it runs
            if (target_ && fn_) fn_(target_);
        }
        // Takes no time, so the full dt goes on to the next step.
        return dt;
    }

private:
    std::function<void(Node*)> fn_;
};

}  // namespace

ActionPtr callWithNode(std::function<void(Node*)> fn) { return std::make_unique<Instant>(std::move(fn)); }
ActionPtr place(Vec2 position) {
    return callWithNode([position](Node* n) { n->setPosition(position); });
}
ActionPtr show() {
    return callWithNode([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
    return callWithNode([](Node* n) { n->setVisible(false); });
}
ActionPtr flipX(bool flipped) {
    return callWithNode([flipped](Node* n) {
        // On a node that is not a Sprite nothing happens, and the action still finishes.
        if (auto* sprite = dynamic_cast<Sprite*>(n)) sprite->setFlipX(flipped);
    });
}
ActionPtr removeSelf() {
    // Instant::step does not touch the node after the function returns, and the containers check
    // their own target_ before they go on.
    return callWithNode([](Node* n) { n->removeFromParent(); });
}
ActionPtr callFunc(std::function<void()> fn) {
    return callWithNode([fn = std::move(fn)](Node*) {
        // The wrapping lambda is never empty itself, so Instant's own check cannot catch an empty
        // fn, and calling one would throw.
        if (fn) fn();
    });
}

}  // namespace engine
