#pragma once
// A horizontal row of menu entries that the child drags with a finger. On
// release the row snaps to the next page, the previous page or back to the
// current one; the entry resting at the centre is drawn at full size, all
// others at 80 %. Page arithmetic is in whole design units.

#include <array>
#include <memory>
#include <vector>

#include "nodes/Layer.h"
#include "nodes/Menu.h"

class OrbScrollingMenuNew;

class PagedScrollLayer : public engine::Layer {
public:
    // The row holds at most this many entries.
    static constexpr int kMaxEntries = 100;
    // Sees every touch before the menu (-128) and lets it through.
    static constexpr int kTouchPriority = -150;
    static constexpr float kSnapSeconds = 0.3f;
    static constexpr float kFlyInSeconds = 4.0f;
    static constexpr float kSideScale = 0.8f;

    // The row of `items` (in order), taking touches that begin inside
    // `touchRect` (in the parent's coordinates). Null, and a log line, for
    // more entries than the row holds.
    static std::unique_ptr<PagedScrollLayer> create(std::vector<std::unique_ptr<engine::MenuItem>> items,
                                                    engine::Rect touchRect);

    // Snap to a 1-based page over 0.3 s. No range check: the touch logic keeps
    // the page in range.
    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    enum TouchState { Idle = 0, Dragging = 1, Released = 2 };

    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    int pageWidth() const { return pageWidth_; }
    int touchState() const { return touchState_; }
    // The layer's position that centres `page`.
    engine::Vec2 positionOfPage(int page) const;
    OrbScrollingMenuNew* menu() const { return menu_; }
    engine::MenuItem* entry(int index) const;

private:
    bool build(std::vector<std::unique_ptr<engine::MenuItem>> items, engine::Rect touchRect);
    void snapTo(int page);
    engine::Vec2 locationInParent(const engine::Touch* touch) const;

    int pageWidth_ = 0;  // integer part of W + 300 * W/1024: 1324 at the design size
    engine::Size window_;
    engine::Rect touchRect_;
    int currentPage_ = 1;
    int pageCount_ = 0;
    int touchState_ = Idle;
    int touchStartX_ = 0;
    std::array<engine::MenuItem*, kMaxEntries> entries_{};
    OrbScrollingMenuNew* menu_ = nullptr;
};
