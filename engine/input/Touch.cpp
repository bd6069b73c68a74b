/*
 * Turns the host's pointer reports into Touch objects that last from began to ended or cancelled,
 * and routes them through one sorted handler list. handleTouches finds or makes the touches,
 * dispatch offers them to targeted handlers and hands the rest to standard ones, and dropLive then
 * forgets those that ended. The handlers' claims are raw pointers into live_, so they are erased
 * before the touch is freed. While dispatching_ is above zero, a removal only marks its handler
 * and an add waits in pendingAdds_; applyPending settles both when the outermost delivery returns.
 */
#include "input/Touch.h"

#include <algorithm>

namespace engine {

namespace {
bool contains(const std::vector<Touch*>& v, const Touch* t) { return std::find(v.begin(), v.end(), t) != v.end(); }
void eraseTouch(std::vector<Touch*>& v, const Touch* t) { v.erase(std::remove(v.begin(), v.end(), t), v.end()); }
}  // namespace

// Converted at each call from the stored view pixels, so when the stage's mapping changes during a
// touch, its start and previous points follow along with the current one.
Vec2 Touch::location() const { return toGL(view_); }
Vec2 Touch::previousLocation() const { return toGL(previousView_); }
Vec2 Touch::startLocation() const { return toGL(startView_); }

// --- Registration ------------------------------------------------------------------

bool TouchDispatcher::Handler::belongsTo(const void* key) const {
    // The bases of one object can have different addresses, so the key is compared with all three
    // pointers. The null checks keep a null key from matching the base this handler lacks.
    return key == delegate || (targeted && key == targeted) || (standard && key == standard);
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows) {
    // dynamic_cast to void gives the address of the whole object, so an object added through both
    // of its bases counts as one delegate and the second add is ignored.
    if (d) add({dynamic_cast<const void*>(d), d, nullptr, priority, swallows, {}, false});
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority) {
    if (d) add({dynamic_cast<const void*>(d), nullptr, d, priority, false, {}, false});
}

void TouchDispatcher::add(Handler h) {
    if (isRegistered(h.delegate)) return;
    // Inserting now could move the elements under a callback's caller and shift the index dispatch
    // has reached.
    if (dispatching_)
        pendingAdds_.push_back(std::move(h));
    else
        insertSorted(std::move(h));
}

void TouchDispatcher::insertSorted(Handler h) {
    // Targeted first, then all-at-once; each by ascending priority, equal ones in order of adding.
    auto after = [&h](const Handler& x) {
        const bool xTargeted = x.targeted != nullptr, hTargeted = h.targeted != nullptr;
        if (xTargeted != hTargeted) return hTargeted;  // h targeted goes before any standard one
        return h.priority < x.priority;
    };
    // Stops at the first handler that must come after h. With targeted priorities -128, 0, 0 and
    // then a standard handler, a new targeted 0 passes both zeros and lands just before the
    // standard one.
    auto it = std::find_if(handlers_.begin(), handlers_.end(), after);
    handlers_.insert(it, std::move(h));
}

void TouchDispatcher::removeDelegate(const void* d) {
    if (!d) return;
    // Marked, not erased, because a delivery further up the stack may be indexing this list.
    // Claims held by the handler go with it, without a touchCancelled.
    for (Handler& h : handlers_)
        if (h.belongsTo(d)) h.removed = true;
    pendingAdds_.erase(
        std::remove_if(pendingAdds_.begin(), pendingAdds_.end(), [d](const Handler& h) { return h.belongsTo(d); }),
        pendingAdds_.end());
    if (!dispatching_) applyPending();
}

void TouchDispatcher::removeAllDelegates() {
    for (Handler& h : handlers_) h.removed = true;
    pendingAdds_.clear();
    if (!dispatching_) applyPending();
}

bool TouchDispatcher::isRegistered(const void* d) const {
    // A marked handler no longer counts, so a delegate removed and added again within one dispatch
    // is queued as a new handler without claims.
    const auto registered = [d](const Handler& h) { return !h.removed && h.belongsTo(d); };
    return std::any_of(handlers_.begin(), handlers_.end(), registered) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), registered);
}

size_t TouchDispatcher::delegateCount() const {
    return size_t(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.removed; })) +
           pendingAdds_.size();
}

void TouchDispatcher::applyPending() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.removed; }),
                    handlers_.end());
    // The queue has to be emptied before the loop: isRegistered searches it too, and would find
    // each waiting handler there and drop it.
    std::vector<Handler> adds = std::move(pendingAdds_);
    pendingAdds_.clear();
    for (Handler& h : adds) {
        if (!isRegistered(h.delegate)) insertSorted(std::move(h));
    }
}

// --- Delivery ----------------------------------------------------------------------

bool TouchDispatcher::canDeliver() const {
    if (!enabled_) return false;
    return !stage_ || stage_->isTakingTouches();
}

Touch* TouchDispatcher::findLive(int id) const {
    for (const auto& t : live_)
        if (t->id() == id) return t.get();
    return nullptr;
}

void TouchDispatcher::dropLive(Touch* t) {
    // Every list lets go of the pointer before live_ frees the touch; one left behind could match
    // a later touch allocated at the same address.
    for (Handler& h : handlers_) eraseTouch(h.claimed, t);
    for (Handler& h : pendingAdds_) eraseTouch(h.claimed, t);
    eraseTouch(swallowed_, t);
    live_.erase(std::remove_if(live_.begin(), live_.end(), [t](const auto& p) { return p.get() == t; }), live_.end());
}

void TouchDispatcher::handleTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointers) {
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (!canDeliver()) {
        // Nothing new is delivered, but a finger that lifts is forgotten, and
        // whoever claimed it hears it was cancelled rather than wait for ever.
        if (ending)
            for (const auto& [id, point] : pointers)
                if (Touch* t = findLive(id)) cancelClaims(t);
        return;
    }
    std::vector<Touch*> set;
    for (const auto& [id, point] : pointers) {
        Touch* t = findLive(id);
        if (phase == TouchPhase::Began) {
            if (t) continue;  // already down: a repeated report changes nothing
            live_.push_back(std::make_unique<Touch>(id, point, stage_));
            set.push_back(live_.back().get());
        } else if (t) {
            // Ended and cancelled reports move the touch as well, so delegates see the final
            // position they carry.
            t->moveTo(point);
            set.push_back(t);
        }
    }
    if (set.empty()) return;
    dispatch(phase, set);
    if (ending)
        for (Touch* t : set) dropLive(t);
}

void TouchDispatcher::cancelClaims(Touch* t) {
    // Raising the depth keeps handlers_ in place while h refers into it, even if a callback
    // removes its delegate. Only claimers are told; standard delegates hear nothing of this
    // cancel.
    ++dispatching_;
    for (Handler& h : handlers_) {
        if (h.removed || !h.targeted || !contains(h.claimed, t)) continue;
        eraseTouch(h.claimed, t);
        h.targeted->touchCancelled(t);
    }
    if (--dispatching_ == 0) applyPending();
    dropLive(t);
}

void TouchDispatcher::cancelAll() {
    if (live_.empty()) return;
    std::vector<Touch*> set;
    // Collected first, since dropLive erases from live_ as it goes.
    for (const auto& t : live_) set.push_back(t.get());
    dispatch(TouchPhase::Cancelled, set);
    for (Touch* t : set) dropLive(t);
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches) {
    ++dispatching_;
    // The full set is walked while this copy shrinks. If A and B begin and a swallowing handler
    // claims A, later targeted handlers are asked about B alone and standard ones receive just B.
    std::vector<Touch*> remaining = touches;

    // Targeted delegates: handlers_ keeps its size during a dispatch (changes wait).
    for (size_t i = 0; i < handlers_.size() && handlers_[i].targeted; ++i) {
        for (Touch* t : touches) {
            // The callback for the previous touch may have removed this very handler.
            if (handlers_[i].removed) break;
            if (!contains(remaining, t)) continue;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = handlers_[i].targeted->touchBegan(t);
                // A handler removed during its own touchBegan records no claim, yet a true answer
                // still swallows the touch below.
                if (claimed && !handlers_[i].removed) handlers_[i].claimed.push_back(t);
            } else if (contains(handlers_[i].claimed, t)) {
                claimed = true;
                TargetedTouchDelegate* d = handlers_[i].targeted;
                if (phase == TouchPhase::Moved) {
                    d->touchMoved(t);
                } else {
                    // The claim ends before the callback, so a nested delivery of this touch does
                    // not reach the handler a second time.
                    eraseTouch(handlers_[i].claimed, t);
                    if (phase == TouchPhase::Ended)
                        d->touchEnded(t);
                    else
                        d->touchCancelled(t);
                }
            }
            if (claimed && handlers_[i].swallows) {
                eraseTouch(remaining, t);
                if (phase == TouchPhase::Began) swallowed_.push_back(t);
            }
        }
    }
    for (Touch* t : swallowed_) eraseTouch(remaining, t);

    // All-at-once delegates get what nobody swallowed.
    if (!remaining.empty()) {
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].targeted || handlers_[i].removed) continue;
            StandardTouchDelegate* d = handlers_[i].standard;
            switch (phase) {
                case TouchPhase::Began: d->touchesBegan(remaining); break;
                case TouchPhase::Moved: d->touchesMoved(remaining); break;
                case TouchPhase::Ended: d->touchesEnded(remaining); break;
                case TouchPhase::Cancelled: d->touchesCancelled(remaining); break;
            }
        }
    }

    if (--dispatching_ == 0) applyPending();
}

}  // namespace engine
