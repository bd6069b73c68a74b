#pragma once
// Touches and their dispatch. Targeted (single-touch) delegates go first, in
// priority order (lower first); a swallowing delegate that claims a touch
// keeps it from everyone after it. All-at-once delegates then receive the
// touches nobody swallowed, as a set.

#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "core/Services.h"

namespace engine {

class Touch {
public:
    // The stage maps view pixels to design units (none: they are taken as they are).
    Touch(int id, Vec2 viewPoint, const Stage* stage = nullptr)
        : id_(id), view_(viewPoint), previousView_(viewPoint), startView_(viewPoint), stage_(stage) {}
    int id() const { return id_; }
    // View pixels, origin top-left, as the host delivers them.
    Vec2 locationInView() const { return view_; }
    Vec2 previousLocationInView() const { return previousView_; }
    Vec2 startLocationInView() const { return startView_; }
    // GL coordinates in design units (origin bottom-left).
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
    // clang-format off
    void moveTo(Vec2 viewPoint) { previousView_ = view_; view_ = viewPoint; }
    // clang-format on

private:
    Vec2 toGL(Vec2 view) const { return stage_ ? stage_->convertToGL(view) : view; }

    int id_;
    Vec2 view_, previousView_, startView_;
    const Stage* stage_;
};

using TouchSet = std::vector<Touch*>;

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // Returning true claims the touch: moved/ended/cancelled of it come here.
    virtual bool touchBegan(Touch*) { return false; }
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet&) {}
    virtual void touchesMoved(const TouchSet&) {}
    virtual void touchesEnded(const TouchSet&) {}
    virtual void touchesCancelled(const TouchSet&) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    inline static constexpr int kMenuPriority = -128;

    // Where touches are mapped to design units and whether they may be
    // delivered now (the engine hands its director in).
    void setStage(const Stage* stage) { stage_ = stage; }

    // Changes made while a touch is being dispatched take effect after it; a
    // delegate removed during a dispatch is not called again by it.
    // A delegate is known by the object it belongs to: removeDelegate(this)
    // from a layer finds its registration whichever base it was added through.
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows);
    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    void removeDelegate(const void* d);
    void removeAllDelegates();
    bool isRegistered(const void* d) const;
    size_t delegateCount() const;

    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchingEvents() const { return enabled_; }

    // The host's path: view-pixel positions by pointer id. Nothing is delivered
    // while the frame loop is stopped or a scene transition shows.
    void handleTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointers);
    // Ends every touch in progress: claimers get touchCancelled, all-at-once
    // delegates touchesCancelled (when a transition starts and when the frame
    // loop stops). A later phase of those fingers is ignored.
    void cancelAll();
    size_t liveTouchCount() const { return live_.size(); }
    bool isLive(int id) const { return findLive(id) != nullptr; }

private:
    struct Handler {
        const void* delegate;  // the object the delegate belongs to
        TargetedTouchDelegate* targeted;
        StandardTouchDelegate* standard;
        int priority;
        bool swallows;
        std::vector<Touch*> claimed;
        bool removed = false;
        // A delegate is known by its owning object or by either delegate base.
        bool belongsTo(const void* key) const;
    };
    std::vector<Handler> handlers_;  // kept sorted: targeted then standard, each by priority, stable
    std::vector<Handler> pendingAdds_;
    std::vector<std::unique_ptr<Touch>> live_;
    // Touches a swallowing delegate claimed when they began: they stay away from
    // all-at-once delegates to the end, even if the claimer goes away meanwhile.
    std::vector<Touch*> swallowed_;
    int dispatching_ = 0;  // nesting depth
    bool enabled_ = true;
    const Stage* stage_ = nullptr;

    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);
    void add(Handler h);
    void applyPending();
    void insertSorted(Handler h);
    bool canDeliver() const;
    Touch* findLive(int id) const;
    // Tells the touch's claimers it was cancelled, then forgets it.
    void cancelClaims(Touch* t);
    void dropLive(Touch* t);
};

}  // namespace engine
