/*
 * Tracks one finger over the menu's entries, moving the highlight as it slides and deciding at the
 * lift whether the highlighted entry is activated. An accepted touch takes the menu from Waiting
 * to Tracking, and both an end and a cancel bring it back to Waiting. Began, moved and ended each
 * store one x, and the release rule compares the three. The later steps fetch the selection
 * through a lookup among the current children.
 */
#include "OrbScrollingMenuNew.h"

#include "host/Engine.h"
#include "core/Log.h"

using namespace engine;

std::unique_ptr<OrbScrollingMenuNew> OrbScrollingMenuNew::create() { return create({}); }

std::unique_ptr<OrbScrollingMenuNew> OrbScrollingMenuNew::create(std::vector<std::unique_ptr<MenuItem>> items) {
    auto menu = std::make_unique<OrbScrollingMenuNew>();
    for (auto& item : items)
        if (item) menu->addItem(std::move(item));
    return menu;
}

// One hidden ancestor is enough to decline a touch, even when the menu's own flag says visible.
bool OrbScrollingMenuNew::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* OrbScrollingMenuNew::liveSelectedItem() {
    MenuItem* item = selectedItem();
    if (!item) return nullptr;
    // Only addresses are compared here, because the item may already be destroyed.
    for (Node* child : children())
        if (child == item) return item;
    setSelectedItem(nullptr);
    return nullptr;
}

bool OrbScrollingMenuNew::touchBegan(Touch* touch) {
    // Recorded even for a touch the menu declines: the release rule compares against it.
    startX_ = touch->location().x;
    if (state() != State::Waiting || !isEnabled() || !isShownWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    setState(State::Tracking);
    setSelectedItem(item);
    item->selected();
    return true;
}

void OrbScrollingMenuNew::touchMoved(Touch* touch) {
    lastMoveX_ = touch->location().x;
    if (state() != State::Tracking) log("OrbScrollingMenuNew::touchMoved: invalid state");
    MenuItem* selected = liveSelectedItem();
    MenuItem* item = itemForTouch(touch);
    if (item == selected) return;
    if (selected) selected->unselected();
    setSelectedItem(item);
    if (item) item->selected();
}

bool OrbScrollingMenuNew::releaseActivates() const {
    const float s = startX_, m = lastMoveX_, e = endX_;
    const float width = director().winSize().width;
    const float centre = width / 2;
    // At a width of 1024 the band reaches 200 to each side of 512, so a release at x 700 is inside
    // and one at exactly 712 is not.
    const float halfBand = kHalfBand * width / 1024;
    const bool inBand = centre - halfBand < e && e < centre + halfBand;
    if (m > s) return e - s < kTapTolerance && inBand;
    if (s > m) return (e == s || s - e < kTapTolerance) && inBand;
    return true;  // s == m
}

void OrbScrollingMenuNew::touchEnded(Touch* touch) {
    endX_ = touch->location().x;
    if (state() != State::Tracking) log("OrbScrollingMenuNew::touchEnded: invalid state");
    MenuItem* item = liveSelectedItem();
    // Back to waiting first: the entry's callback may leave the screen.
    setState(State::Waiting);
    setSelectedItem(nullptr);
    if (!item) return;
    item->unselected();
    if (releaseActivates()) item->activate();
}

void OrbScrollingMenuNew::touchCancelled(Touch*) {
    if (state() != State::Tracking) log("OrbScrollingMenuNew::touchCancelled: invalid state");
    if (MenuItem* item = liveSelectedItem()) item->unselected();
    setSelectedItem(nullptr);
    setState(State::Waiting);
}
