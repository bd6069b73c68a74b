// The action framework: timed actions, composition and instant actions.
#include "engine/Action.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// 60 frames of 1/60 s make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Action::start(Node* target) { target_ = target; }

// --- IntervalAction -------------------------------------------------------------

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

float IntervalAction::step(float dt) {
    if (done_) return dt;
    if (!target_) return 0;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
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

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> copies;
        for (const auto& s : steps_) copies.push_back(s->clone());
        return std::make_unique<Sequence>(std::move(copies));
    }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        done_ = steps_.empty();
        if (!steps_.empty()) steps_[0]->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        while (index_ < steps_.size()) {
            Action* current = steps_[index_].get();
            left = current->step(left);
            if (!target_) return 0;  // stopped from inside one of its steps
            if (!current->isDone()) return 0;
            current->stop();
            ++index_;
            // Start values of the next step are taken now, when the sequence reaches it.
            if (index_ < steps_.size()) steps_[index_]->start(target_);
        }
        done_ = true;
        return left;
    }
    bool isDone() const override { return done_; }
    void stop() override {
        if (index_ < steps_.size() && steps_[index_]->isRunning()) steps_[index_]->stop();
        Action::stop();
    }
    float duration() const override {
        float total = 0;
        for (const auto& s : steps_) {
            if (s->duration() < 0) return -1;
            total += s->duration();
        }
        return total;
    }

private:
    std::vector<ActionPtr> steps_;
    size_t index_ = 0;
    bool done_ = false;
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> together) : together_(std::move(together)) {
        together_.erase(std::remove(together_.begin(), together_.end(), nullptr), together_.end());
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> copies;
        for (const auto& a : together_) copies.push_back(a->clone());
        return std::make_unique<Spawn>(std::move(copies));
    }
    void start(Node* target) override {
        Action::start(target);
        done_ = together_.empty();
        for (auto& a : together_) a->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        bool all = true;
        float left = dt;  // what the longest of those finishing now leaves over
        for (auto& a : together_) {
            if (a->isDone()) continue;
            const float l = a->step(dt);
            if (!target_) return 0;
            if (a->isDone()) left = std::min(left, l);
            else all = false;
        }
        if (!all) return 0;
        done_ = true;
        for (auto& a : together_)
            if (a->isRunning()) a->stop();
        return left;
    }
    bool isDone() const override { return done_; }
    void stop() override {
        for (auto& a : together_)
            if (a->isRunning()) a->stop();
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
    std::vector<ActionPtr> together_;
    bool done_ = false;
};

class Repeat final : public Action {
public:
    Repeat(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
    ActionPtr clone() const override { return std::make_unique<Repeat>(inner_->clone(), times_); }
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        done_ = times_ == 0;
        inner_->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        for (;;) {
            left = inner_->step(left);
            if (!target_) return 0;
            if (!inner_->isDone()) return 0;
            inner_->stop();
            if (++count_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->start(target_);
            if (inner_->duration() > 0 && left <= 0) return 0;
        }
    }
    bool isDone() const override { return done_; }
    void stop() override {
        if (inner_->isRunning()) inner_->stop();
        Action::stop();
    }
    float duration() const override {
        return inner_->duration() < 0 ? -1 : inner_->duration() * float(times_);
    }

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
    bool done_ = false;
};

class RepeatForever final : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    ActionPtr clone() const override { return std::make_unique<RepeatForever>(inner_->clone()); }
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
    bool isDone() const override { return false; }
    void stop() override {
        if (inner_->isRunning()) inner_->stop();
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
    if (!action) return nullptr;
    return std::make_unique<Repeat>(std::move(action), times);
}
ActionPtr repeatForever(ActionPtr action) {
    if (!action) return nullptr;
    return std::make_unique<RepeatForever>(std::move(action));
}

// --- Instant actions -----------------------------------------------------------------

namespace {

class InstantAction : public Action {
public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    float step(float dt) override {
        if (!done_) {
            done_ = true;  // first, so the action may stop or restart itself while it runs
            if (target_) execute();
        }
        return dt;
    }
    bool isDone() const override { return done_; }

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

class Place final : public InstantAction {
public:
    explicit Place(Vec2 p) : p_(p) {}
    ActionPtr clone() const override { return std::make_unique<Place>(p_); }
    void execute() override { target_->setPosition(p_); }

private:
    Vec2 p_;
};

class SetVisible final : public InstantAction {
public:
    explicit SetVisible(bool v) : v_(v) {}
    ActionPtr clone() const override { return std::make_unique<SetVisible>(v_); }
    void execute() override { target_->setVisible(v_); }

private:
    bool v_;
};

class FlipX final : public InstantAction {
public:
    explicit FlipX(bool f) : f_(f) {}
    ActionPtr clone() const override { return std::make_unique<FlipX>(f_); }
    void execute() override {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlipX(f_);
    }

private:
    bool f_;
};

class RemoveSelf final : public InstantAction {
public:
    ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }
    void execute() override { target_->removeFromParent(); }
};

class CallFunc final : public InstantAction {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    ActionPtr clone() const override { return std::make_unique<CallFunc>(fn_); }
    void execute() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class CallWithNode final : public InstantAction {
public:
    explicit CallWithNode(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    ActionPtr clone() const override { return std::make_unique<CallWithNode>(fn_); }
    void execute() override {
        if (fn_) fn_(target_);
    }

private:
    std::function<void(Node*)> fn_;
};

}  // namespace

ActionPtr place(Vec2 position) { return std::make_unique<Place>(position); }
ActionPtr show() { return std::make_unique<SetVisible>(true); }
ActionPtr hide() { return std::make_unique<SetVisible>(false); }
ActionPtr flipX(bool flipped) { return std::make_unique<FlipX>(flipped); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }
ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
ActionPtr callWithNode(std::function<void(Node*)> fn) { return std::make_unique<CallWithNode>(std::move(fn)); }

}  // namespace engine
