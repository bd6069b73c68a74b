/*
 * Lays the entries out at fixed places in one menu and scrolls by moving the whole layer. A touch
 * stores its starting x, each move offsets the layer from the current page's resting position, and
 * the release picks a page and runs the snap to it. The per-frame update then derives each entry's
 * scale from where the layer stands. Pages count from 1 and entries from 0, so page 2 centres
 * entry 1. The menu owns the entries while entries_ keeps plain pointers, so they must stay in the
 * menu as long as the layer updates.
 */
#include "PagedScrollLayer.h"

#include "OrbScrollingMenuNew.h"
#include "actions/Action.h"
#include "host/Engine.h"
#include "core/Log.h"

using namespace engine;

std::unique_ptr<PagedScrollLayer> PagedScrollLayer::create(std::vector<std::unique_ptr<MenuItem>> items,
                                                           Rect touchRect) {
    auto layer = std::make_unique<PagedScrollLayer>();
    if (!layer->build(std::move(items), touchRect)) return nullptr;
    return layer;
}

bool PagedScrollLayer::build(std::vector<std::unique_ptr<MenuItem>> items, Rect touchRect) {
    if (items.size() > size_t(kMaxEntries)) {
        log("PagedScrollLayer: %zu entries given, the row holds at most %d", items.size(), kMaxEntries);
        return false;
    }
    currentPage_ = 1;
    window_ = director().winSize();
    touchRect_ = touchRect;
    pageWidth_ = int(window_.width + window_.width / 1024 * 300);

    std::vector<std::unique_ptr<MenuItem>> row;
    for (auto& item : items) {
        if (!item) continue;
        // The index counts kept entries, so a null item leaves no gap in the row.
        const int i = int(row.size());
        // With a page width of 1324 the entries sit at 0, 662, 1324 and so on. Multiplying before
        // halving rounds the same way as positionOfPage, so the two cancel exactly even for an odd
        // width.
        item->setPosition(float(i * pageWidth_ / 2), 0);
        entries_[size_t(i)] = item.get();
        row.push_back(std::move(item));
    }
    pageCount_ = int(row.size());

    auto menu = OrbScrollingMenuNew::create(std::move(row));
    menu->setPosition(-10000, 384);
    menu->runAction(moveTo(kFlyInSeconds, {window_.width / 2, window_.height / 2}));
    menu_ = addChild(std::move(menu));
    scheduleUpdate();
    return true;
}

MenuItem* PagedScrollLayer::entry(int index) const {
    return index >= 0 && index < pageCount_ ? entries_[size_t(index)] : nullptr;
}

Vec2 PagedScrollLayer::positionOfPage(int page) const { return {float(-((page - 1) * pageWidth_ / 2)), 0}; }

void PagedScrollLayer::snapTo(int page) { runAction(moveTo(kSnapSeconds, positionOfPage(page))); }

void PagedScrollLayer::moveToPage(int page) {
    snapTo(page);
    currentPage_ = page;
}

void PagedScrollLayer::moveToNextPage() {
    snapTo(currentPage_ + 1);
    currentPage_ += 1;
}

void PagedScrollLayer::moveToPreviousPage() {
    snapTo(currentPage_ - 1);
    currentPage_ -= 1;
}

void PagedScrollLayer::onEnter() {
    touchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
    Layer::onEnter();
}

void PagedScrollLayer::onExit() {
    touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void PagedScrollLayer::update(float) {
    // Only the row's own offset counts, not the menu's: during the fly-in the
    // current page's entry is already at full size.
    const float fit = (window_.width / 1024 + window_.height / 768) / 2;
    for (int i = 0; i < pageCount_; ++i) {
        MenuItem* item = entries_[size_t(i)];
        const float worldX = convertToWorldSpace(item->position()).x;
        // Full size needs an exact 0: on page 3 the layer rests at -1324 and entry 2 sits at 1324.
        item->setScale(worldX == 0 ? fit : kSideScale * fit);
    }
}

// The layer itself moves during a drag, so measuring in its own space would mix that motion into
// the finger's.
Vec2 PagedScrollLayer::locationInParent(const Touch* touch) const {
    return parent() ? parent()->convertToNodeSpace(touch->location()) : touch->location();
}

bool PagedScrollLayer::touchBegan(Touch* touch) {
    const Vec2 at = locationInParent(touch);
    if (touchRect_.containsPoint(at)) touchState_ = Dragging;
    touchStartX_ = int(at.x);
    return true;
}

void PagedScrollLayer::touchMoved(Touch* touch) {
    if (touchState_ != Dragging) return;
    const Vec2 at = locationInParent(touch);
    const int pageOffset = (1 - currentPage_) * pageWidth_ / 2;
    // On page 2, a finger that went from 600 to 500 puts the layer at -662 - 100 = -762.
    setPosition(float(pageOffset) + (at.x - float(touchStartX_)), 0);
}

void PagedScrollLayer::touchEnded(Touch* touch) {
    if (touchState_ == Dragging) {
        const Vec2 at = locationInParent(touch);
        const int travelled = int(at.x) - touchStartX_;
        const int threshold = pageWidth_ / 6;  // 220 at the design size
        // A travel of -221 turns to the next page, while -220 snaps back, as does any pull past
        // the last page.
        if (travelled < -threshold && currentPage_ < pageCount_)
            moveToNextPage();
        else if (travelled > threshold && currentPage_ > 1)
            moveToPreviousPage();
        else
            moveToPage(currentPage_);
    }
    touchState_ = Released;
}
