#include "core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_set>

#include "core/AddressSanitizer.h"

#ifdef TIARA_ADDRESS_SANITIZER
constexpr bool kNodesFromHeap = true;
#else
constexpr bool kNodesFromHeap = false;
#endif

namespace engine {

namespace {
// Siblings of equal z are drawn in the order they were added or reordered.
unsigned nextOrderOfArrival = 0;
// Walks over many children ask for the memory of the children ahead: the
// node itself, and a little later what it leads to (its actions and timers).
constexpr size_t kPrefetchAhead = 8;
constexpr size_t kPrefetchTheirsAhead = 4;
}  // namespace

// The children taken from a node while a walk over its children runs: the
// walk skips them, without touching them (a taken child may be gone already).
struct Node::ChildWalk {
    ChildWalk* outer;
    std::unordered_set<const Node*> taken;
};

// Over a copy of the children, skipping any that an earlier call removed:
// a child's lifecycle callback may add or remove its siblings.
template <class F>
void Node::forEachChildStillHere(F&& fn) {
    const std::vector<Node*> snapshot = childrenView_;
    ChildWalk walk{walks_, {}};
    walks_ = &walk;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        prefetchAhead(snapshot, i);
        Node* child = snapshot[i];
        if (walk.taken.empty() || walk.taken.count(child) == 0) fn(child);
    }
    walks_ = walk.outer;
}

void Node::prefetchAhead(const std::vector<Node*>& nodes, size_t i) {
    if (i + kPrefetchAhead < nodes.size()) __builtin_prefetch(nodes[i + kPrefetchAhead]);
    if (i + kPrefetchTheirsAhead < nodes.size()) {
        const Node* soon = nodes[i + kPrefetchTheirsAhead];
        __builtin_prefetch(soon->firstAction_);
        __builtin_prefetch(soon->firstTimer_);
    }
}

// What sits on a node's first line (see Node.h): everything the action pass
// writes of a tween's target and everything a timer's firing reads of its node.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct NodeLayout {
    template <size_t kOffset, size_t kSize>
    static constexpr bool onFirstLine = kOffset + kSize <= 64;
#define TIARA_ON_FIRST_LINE(field) onFirstLine<offsetof(Node, field), sizeof(Node::field)>
    static_assert(TIARA_ON_FIRST_LINE(position_) && TIARA_ON_FIRST_LINE(scaleX_) && TIARA_ON_FIRST_LINE(scaleY_) &&
                  TIARA_ON_FIRST_LINE(rotation_) && TIARA_ON_FIRST_LINE(skewX_) && TIARA_ON_FIRST_LINE(skewY_) &&
                  TIARA_ON_FIRST_LINE(localDirty_) && TIARA_ON_FIRST_LINE(worldDirty_));
    static_assert(TIARA_ON_FIRST_LINE(firstTimer_) && TIARA_ON_FIRST_LINE(timerCount_) &&
                  TIARA_ON_FIRST_LINE(timersIndexed_) && TIARA_ON_FIRST_LINE(timersHeld_) &&
                  TIARA_ON_FIRST_LINE(services_) && TIARA_ON_FIRST_LINE(running_) && TIARA_ON_FIRST_LINE(paused_));
#undef TIARA_ON_FIRST_LINE
    static_assert(sizeof(Node) <= 256);
};
#pragma GCC diagnostic pop

// Nodes by size in whole lines, up to kMostLines, each size from chunks of its
// own: the sprites of a layer made one after the other lie one after the
// other, whatever else is made between them (their actions, their timers,
// the children's lists). A freed cell is the next one made of its size.
// Chunks stay for the next nodes. Larger nodes come from the heap, and so do
// all nodes under the address sanitizer, which then sees every node's use
// after it is gone.
namespace {
class NodeCells {
public:
    static constexpr size_t kLine = 64;
    static constexpr size_t kMostLines = 16;
    static constexpr size_t kChunk = 64 * 1024;

    static bool fits(size_t size) { return size <= kMostLines * kLine; }

    void* take(size_t size) {
        const size_t lines = linesOf(size);
        std::lock_guard lock(mutex_);
        Size& s = sizes_[lines - 1];
        if (Cell* cell = s.free) {
            s.free = cell->next;
            return cell;
        }
        const size_t bytes = lines * kLine;
        if (size_t(s.end - s.next) < bytes) {
            auto* chunk = static_cast<std::byte*>(::operator new(kChunk, std::align_val_t(kLine)));
            // Chunks are kept: the next chunk links to this one.
            *reinterpret_cast<std::byte**>(chunk) = chunks_;
            chunks_ = chunk;
            s.next = chunk + kLine;
            s.end = chunk + kChunk;
        }
        void* cell = s.next;
        s.next += bytes;
        return cell;
    }

    void give(void* p, size_t size) {
        std::lock_guard lock(mutex_);
        Size& s = sizes_[linesOf(size) - 1];
        s.free = new (p) Cell{s.free};
    }

private:
    struct Cell {
        Cell* next;
    };
    struct Size {
        Cell* free = nullptr;
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };
    static size_t linesOf(size_t size) { return std::max<size_t>(1, (size + kLine - 1) / kLine); }
    std::mutex mutex_;
    Size sizes_[kMostLines];
    std::byte* chunks_ = nullptr;
};

// Never destroyed: nodes may outlive the statics.
NodeCells& nodeCells() {
    static NodeCells* cells = new NodeCells;
    return *cells;
}
}  // namespace

void* Node::operator new(std::size_t size, std::align_val_t align) {
    if (!kNodesFromHeap && size_t(align) <= NodeCells::kLine && NodeCells::fits(size)) return nodeCells().take(size);
    return ::operator new(size, align);
}

void Node::operator delete(void* node, std::size_t size, std::align_val_t align) noexcept {
    if (!kNodesFromHeap && size_t(align) <= NodeCells::kLine && NodeCells::fits(size))
        return nodeCells().give(node, size);
    // The unsized form: clang before 19 declares no sized deallocation unless told to.
    ::operator delete(node, align);
}

Node::Node() : services_(Services::holdCurrent()) {}

Node::~Node() {
    // Children first, while this node is still whole.
    for (auto& child : children_) child->parent_ = nullptr;
    for (size_t i = 0; i < childrenView_.size(); ++i) {
        prefetchAhead(childrenView_, i);
        children_[i].reset();
    }
    children_.clear();
    childrenView_.clear();
    drawOrder_.clear();
    if (Services* s = services()) {
        if (s->actions) s->actions->forgetTarget(this);
        if (s->scheduler) s->scheduler->forgetTarget(this);
    }
    if (services_) services_->release();
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const std::string prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

// --- Geometry ----------------------------------------------------------------

const Affine& Node::localTransform() const {
    if (!localDirty_) return local_;
    localDirty_ = false;
    const Vec2 anchor = anchorPointInPoints();
    Affine t = Affine::translation(-anchor.x, -anchor.y);
    if (skewX_ != 0 || skewY_ != 0) {
        const Affine skew{1, std::tan(degreesToRadians(skewY_)), std::tan(degreesToRadians(skewX_)), 1, 0, 0};
        t = skew.after(t);
    }
    t = Affine{scaleX_, 0, 0, scaleY_, 0, 0}.after(t);
    if (rotation_ != 0) {
        const float r = degreesToRadians(rotation_);
        const float c = std::cos(r), s = std::sin(r);
        // Clockwise: X = cos*x + sin*y, Y = -sin*x + cos*y.
        t = Affine{c, -s, s, c, 0, 0}.after(t);
    }
    Vec2 offset = position_;
    if (ignoreAnchorForPosition_) offset += anchor;
    local_ = Affine::translation(offset.x, offset.y).after(t);
    return local_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- Tree --------------------------------------------------------------------

Node* Node::addChild(std::unique_ptr<Node> child, int z, int tag) {
    if (!child) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    if (tag != kNoTag) raw->tag_ = tag;
    raw->orderOfArrival_ = ++nextOrderOfArrival;
    raw->worldDirty_ = true;  // placed under a new parent
    for (ChildWalk* walk = walks_; walk; walk = walk->outer) walk->taken.erase(raw);
    children_.push_back(std::move(child));
    childrenView_.push_back(raw);
    drawOrderDirty_ = true;
    if (running_ && !raw->running_) {
        raw->onEnter();
        if (raw->parent_ == this && raw->running_) raw->onEnterTransitionDidFinish();
    }
    return raw;
}

// Exits the child if it is running, then hands it over detached.
Node* Node::takeChild(Node* child, std::unique_ptr<Node>& out) {
    if (!child || child->parent_ != this) return nullptr;
    if (child->running_) child->onExit();
    // The exit may have changed the children; look again.
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    out = std::move(*it);
    children_.erase(it);
    childrenView_.erase(std::find(childrenView_.begin(), childrenView_.end(), child));
    drawOrderDirty_ = true;
    child->parent_ = nullptr;
    for (ChildWalk* walk = walks_; walk; walk = walk->outer) walk->taken.insert(child);
    return child;
}

void Node::removeChild(Node* child) {
    std::unique_ptr<Node> owned;
    if (!takeChild(child, owned)) return;
    Services* s = services();
    if (s && s->stage) s->stage->releaseLater(std::move(owned));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    forEachChildStillHere([this](Node* child) { removeChild(child); });
}

void Node::removeChildByTag(int tag) {
    if (Node* child = getChildByTag(tag)) removeChild(child);
}

std::unique_ptr<Node> Node::detachFromParent() {
    std::unique_ptr<Node> owned;
    if (parent_) parent_->takeChild(this, owned);
    return owned;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : childrenView_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->orderOfArrival_ = ++nextOrderOfArrival;
    drawOrderDirty_ = true;
}

const std::vector<Node*>& Node::drawOrder() const {
    if (drawOrderDirty_) {
        drawOrder_ = childrenView_;
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            if (a->z_ != b->z_) return a->z_ < b->z_;
            return a->orderOfArrival_ < b->orderOfArrival_;
        });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

std::vector<Node*> Node::sortedChildren() const { return drawOrder(); }

// --- Lifecycle -----------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    forEachChildStillHere([](Node* child) {
        if (!child->running_) child->onEnter();
    });
    applyHold();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildStillHere([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    running_ = false;
    applyHold();
    forEachChildStillHere([](Node* child) {
        if (child->running_) child->onExit();
    });
}

void Node::applyHold() {
    Services* s = services();
    if (!s || !s->actions || !s->scheduler) return;
    if (isHeld()) {
        s->actions->pauseTarget(this);
        s->scheduler->pauseTarget(this);
    } else {
        s->actions->resumeTarget(this);
        s->scheduler->resumeTarget(this);
    }
}

// --- Actions -------------------------------------------------------------------

namespace {
NodeActions* actionsOf(const Node& node) {
    Services* s = node.services();
    return s ? s->actions : nullptr;
}
Scheduler* schedulerOf(const Node& node) {
    Services* s = node.services();
    return s ? s->scheduler : nullptr;
}
}  // namespace

Action* Node::runAction(ActionPtr action) {
    NodeActions* actions = actionsOf(*this);
    if (!action || !actions) return nullptr;
    return actions->add(std::move(action), this, isHeld());
}

void Node::stopAllActions() {
    if (NodeActions* actions = actionsOf(*this)) actions->removeAll(this);
}

void Node::stopAction(Action* action) {
    NodeActions* actions = actionsOf(*this);
    if (action && actions) actions->remove(this, action);
}

void Node::stopActionByTag(int tag) {
    if (NodeActions* actions = actionsOf(*this)) actions->removeByTag(this, tag);
}

Action* Node::getActionByTag(int tag) const {
    NodeActions* actions = actionsOf(*this);
    return actions ? actions->getByTag(this, tag) : nullptr;
}

size_t Node::numberOfRunningActions() const {
    NodeActions* actions = actionsOf(*this);
    return actions ? actions->count(this) : 0;
}

void Node::pauseSchedulerAndActions() {
    paused_ = true;
    applyHold();
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
    applyHold();
}

// --- Timers --------------------------------------------------------------------

// A node that is not running (or is paused) holds what it schedules until it runs.
Scheduler* Node::schedulerHoldingThis() {
    Scheduler* scheduler = schedulerOf(*this);
    if (scheduler && isHeld()) scheduler->pauseTarget(this);
    return scheduler;
}

void Node::scheduleTimer(TimerKey key, std::function<void()> fn, float delayOrInterval, bool repeat) {
    if (Scheduler* scheduler = schedulerHoldingThis())
        scheduler->schedule(this, key, std::move(fn), delayOrInterval, repeat);
}

void Node::unscheduleTimer(TimerKey key) {
    if (Scheduler* scheduler = schedulerOf(*this)) scheduler->unschedule(this, key);
}

bool Node::isTimerScheduled(TimerKey key) const {
    Scheduler* scheduler = schedulerOf(*this);
    return scheduler && scheduler->isScheduled(this, key);
}

void Node::unscheduleAllTimers() {
    if (Scheduler* scheduler = schedulerOf(*this)) scheduler->unscheduleAll(this);
}

void Node::scheduleUpdate() {
    if (Scheduler* scheduler = schedulerHoldingThis()) scheduler->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (Scheduler* scheduler = schedulerOf(*this)) scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

// --- Drawing -------------------------------------------------------------------

// Entered from outside a walk (the director, a transition, a render target):
// the node's world transform is worked out afresh, and its subtree keeps the
// transforms of the last walk when that transform is what the last walk had.
void Node::visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) const {
    if (!visible_) return;
    const Affine world = parentToWorld.after(localTransform());
    const bool moved = worldDirty_ || std::memcmp(&world, &world_, sizeof world) != 0;
    world_ = world;
    worldDirty_ = false;
    drawPlaced(queue, moved, parentOpacity);
    // Placed here under another transform than its parent's: the walk from the
    // parent works it out again.
    if (parent_) worldDirty_ = true;
}

// A child in its parent's walk: its world transform is recomputed only when
// it or an ancestor moved since the last walk.
void Node::visitPlaced(RenderQueue& queue, const Affine& parentToWorld, bool parentMoved, float parentOpacity) const {
    if (!visible_) {
        if (parentMoved) worldDirty_ = true;  // for when it shows again
        return;
    }
    const bool moved = parentMoved || worldDirty_;
    if (moved) {
        world_ = parentToWorld.after(localTransform());
        worldDirty_ = false;
    }
    drawPlaced(queue, moved, parentOpacity);
}

void Node::drawPlaced(RenderQueue& queue, bool moved, float parentOpacity) const {
    const float opacity = parentOpacity * float(opacity_) / 255.0f;
    const float childOpacity = cascadeOpacity_ ? opacity : 1.0f;
    // Drawing changes no tree, so the cached order stays put during the walk.
    const std::vector<Node*>& sorted = drawOrder();
    size_t i = 0;
    for (; i < sorted.size() && sorted[i]->z_ < 0; ++i) sorted[i]->visitPlaced(queue, world_, moved, childOpacity);
    draw(queue, world_, opacity);
    for (; i < sorted.size(); ++i) sorted[i]->visitPlaced(queue, world_, moved, childOpacity);
}

void Node::draw(RenderQueue&, const Affine&, float) const {}

}  // namespace engine
