#pragma once
// The scene tree. A parent owns its children; everything else (screens,
// actions, timers) holds plain non-owning pointers. A node that was created
// and never added is owned by whoever holds its std::unique_ptr.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Scheduler.h"
#include "core/Services.h"

namespace engine {

class Action;
class RenderQueue;
struct Texture;

inline constexpr int kNoTag = -1;

// A node starts on a cache line, so that the geometry a tween writes each
// frame (position, scale, rotation and their dirty marks) shares one line.
// Nodes of one size are made side by side in chunks of their own (see
// Node.cpp), so a frame that writes many nodes' geometry walks through a few
// pages in order rather than across the whole heap.
class alignas(64) Node {
public:
    Node();
    virtual ~Node();
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* node, std::size_t size, std::align_val_t align) noexcept;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // The most derived class's name without the engine namespace
    // ("Sprite", "Pool_View"); used by dumps and traces.
    std::string className() const;

    // --- Geometry -----------------------------------------------------------
    // clang-format off
    void setPosition(Vec2 p) { position_ = p; transformChanged(); }
    void setPosition(float x, float y) { position_ = {x, y}; transformChanged(); }
    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; transformChanged(); }
    void setPositionY(float y) { position_.y = y; transformChanged(); }

    // Normalised: (0, 0) bottom-left of the content, (1, 1) top-right.
    void setAnchorPoint(Vec2 a) { anchor_ = a; transformChanged(); }
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Layers and scenes: the position is the bottom-left corner, the anchor is
    // only the centre of scaling and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; transformChanged(); }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(Size s) { contentSize_ = s; transformChanged(); }
    Size contentSize() const { return contentSize_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; transformChanged(); }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; transformChanged(); }
    void setScaleX(float s) { scaleX_ = s; transformChanged(); }
    void setScaleY(float s) { scaleY_ = s; transformChanged(); }
    float scale() const { return scaleX_; }  // the x scale when they differ
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; transformChanged(); }
    float rotation() const { return rotation_; }
    void setSkewX(float deg) { skewX_ = deg; transformChanged(); }
    void setSkewY(float deg) { skewY_ = deg; transformChanged(); }
    // clang-format on
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

    // Content space -> parent space (anchor, scale, rotation and skew included);
    // kept until the node's geometry changes.
    Affine nodeToParentTransform() const { return localTransform(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The axis-aligned box around the transformed content rectangle, in the parent's space.
    Rect boundingBox() const;
    // The same box in world space.
    Rect worldBoundingBox() const;

    // --- Tree ---------------------------------------------------------------
    // Takes ownership; children of equal z are drawn in the order they were added.
    Node* addChild(std::unique_ptr<Node> child, int z = 0, int tag = kNoTag);
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0, int tag = kNoTag) {
        T* raw = child.get();
        addChild(std::unique_ptr<Node>(std::move(child)), z, tag);
        return raw;
    }
    // Detaches the child and destroys it at the end of the frame (so a node may
    // remove itself from inside its own callback).
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    void removeChildByTag(int tag);
    // Detaches and hands ownership back to the caller (exit runs if it was running).
    std::unique_ptr<Node> detachFromParent();

    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return childrenView_; }
    size_t childrenCount() const { return childrenView_.size(); }
    Node* getChildByTag(int tag) const;
    int zOrder() const { return z_; }
    void reorderChild(Node* child, int z);
    // Children in drawing order (z ascending, then order of adding).
    std::vector<Node*> sortedChildren() const;

    // --- Lifecycle ----------------------------------------------------------
    // Entering the running scene starts the node's timers and actions; exiting stops them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- Actions ------------------------------------------------------------
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Pauses / resumes this node's actions and timers (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const { return paused_; }

    // --- Timers -------------------------------------------------------------
    // At most one timer per operation on a node. Scheduling an operation that
    // is pending adds nothing; a running repeating timer only takes the new interval.
    template <class T>
    void scheduleOnce(void (T::*fn)(), float delay) {
        scheduleTimer(
            TimerKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, false);
    }
    template <class T>
    void schedule(void (T::*fn)(), float interval) {
        scheduleTimer(
            TimerKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, interval, true);
    }
    template <class T>
    void unschedule(void (T::*fn)()) {
        unscheduleTimer(TimerKey::of(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)()) const {
        return isTimerScheduled(TimerKey::of(fn));
    }
    void unscheduleAllTimers();

    // Per-frame update: update(dt) runs every frame while scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Timers by explicit key, for callers that are not member functions.
    void scheduleTimer(TimerKey key, std::function<void()> fn, float delayOrInterval, bool repeat);
    void unscheduleTimer(TimerKey key);
    bool isTimerScheduled(TimerKey key) const;

    // --- Drawing ------------------------------------------------------------
    // Walks the subtree in drawing order and queues what each node shows.
    void visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) const;
    // Content space -> world space as the last drawing walk placed the node:
    // recomputed only when the node or one of its ancestors changed.
    const Affine& drawTransform() const { return world_; }
    // What this node itself shows (nothing for a plain node).
    virtual void draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const;
    // Shows `to` wherever it shows `from`: the same picture, placed on another
    // atlas page (a twin for the incoming screen). Nothing for a plain node.
    virtual void showTwin(Texture* from, Texture* to) { (void)from, (void)to; }
    // Children are multiplied by this node's opacity when set (off by default).
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Stable order of adding among siblings; used for drawing ties.
    unsigned orderOfArrival() const { return orderOfArrival_; }

    // The services of the engine that was current when this node was made
    // (its actions, timers, touches, pictures and files go there); null
    // once that engine is gone, or when none existed.
    Services* services() const { return services_ && services_->isOpen() ? services_ : nullptr; }

private:
    friend class ActionManager;
    friend class Scheduler;
    // Actions and timers advance only while the node is running and not paused.
    bool isHeld() const { return paused_ || !running_; }
    void applyHold();
    Scheduler* schedulerHoldingThis();
    Node* takeChild(Node* child, std::unique_ptr<Node>& out);
    template <class F>
    void forEachChildStillHere(F&& fn);
    static void prefetchAhead(const std::vector<Node*>& nodes, size_t i);
    void transformChanged() {
        localDirty_ = true;
        worldDirty_ = true;
    }
    const Affine& localTransform() const;
    void visitPlaced(RenderQueue& queue, const Affine& parentToWorld, bool parentMoved, float parentOpacity) const;
    void drawPlaced(RenderQueue& queue, bool moved, float opacity) const;

    // The first line: what a frame's action pass writes (the geometry and its
    // dirty marks) and what a timer's firing reads and writes of its node (its
    // list of timers, whether they are held, whether it runs, its services),
    // so a firing finds its node on the line the pass touched this frame.
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    // Kept by the scheduler: this node's timers, and whether they are on hold.
    unsigned timerCount_ = 0;
    ScheduledTimer* firstTimer_ = nullptr;
    Services* services_;
    // Next to the geometry they follow: the transforms of the last drawing
    // walk are dirty until recomputed.
    mutable bool localDirty_ = true;
    mutable bool worldDirty_ = true;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool timersIndexed_ = false;  // its timers are also in the scheduler's index
    bool timersHeld_ = false;
    bool updateScheduled_ = false;

    // What the drawing walk reads besides.
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchorForPosition_ = false;
    bool cascadeOpacity_ = false;
    uint8_t opacity_ = 255;
    Color3 color_;
    int tag_ = kNoTag;
    int z_ = 0;
    unsigned orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<Node*> childrenView_;  // same order as children_
    // Children in drawing order, rebuilt only after a child is added, removed or reordered.
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = false;
    const std::vector<Node*>& drawOrder() const;

    // Kept by the action manager: this node's running actions, and whether they are on hold.
    bool actionsHeld_ = false;
    Action* firstAction_ = nullptr;

    mutable Affine local_;
    mutable Affine world_;

    // Walks over the children in progress on this node (see forEachChildStillHere).
    struct ChildWalk;
    ChildWalk* walks_ = nullptr;

    friend struct NodeLayout;
};

}  // namespace engine
