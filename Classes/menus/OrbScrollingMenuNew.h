#pragma once
// The menu inside the chooser's sliding row. It activates an entry on release
// only when the finger did not scroll the row (less than 15 units from where
// it went down) and was lifted near the middle of the screen, so dragging the
// row never starts an activity by accident.

#include <memory>
#include <vector>

#include "nodes/Menu.h"

class OrbScrollingMenuNew : public engine::Menu {
public:
    // Releases closer than this to the start count as a tap.
    static constexpr float kTapTolerance = 15;
    // Half the width of the band around the screen centre where a release may activate.
    static constexpr float kHalfBand = 200;

    static std::unique_ptr<OrbScrollingMenuNew> create();
    static std::unique_ptr<OrbScrollingMenuNew> create(std::vector<std::unique_ptr<engine::MenuItem>> items);
    template <class... I>
    static std::unique_ptr<OrbScrollingMenuNew> createWith(std::unique_ptr<I>... items) {
        std::vector<std::unique_ptr<engine::MenuItem>> v;
        (v.push_back(std::move(items)), ...);
        return create(std::move(v));
    }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // x of the latest finger positions, in design units.
    float startX() const { return startX_; }
    float lastMoveX() const { return lastMoveX_; }
    float endX() const { return endX_; }

private:
    bool releaseActivates() const;
    // The selected entry while it is still one of this menu's: an entry
    // removed while the finger was on it is forgotten, never touched.
    engine::MenuItem* liveSelectedItem();
    bool isShownWithAncestors() const;

    float startX_ = 0;
    // Changes only on move events; a new touch does not reset it.
    float lastMoveX_ = 0;
    float endX_ = 0;
};
