#pragma once
// A bar-type progress display: shows the part of its sprite's picture that
// the percentage uncovers, growing from the midpoint along the change rate.

#include <memory>
#include <string>

#include "nodes/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    explicit ProgressBar(std::unique_ptr<Sprite> sprite);
    static std::unique_ptr<ProgressBar> create(std::unique_ptr<Sprite> sprite);
    static std::unique_ptr<ProgressBar> create(const std::string& picture);

    Sprite* sprite() const { return sprite_.get(); }
    // 0..100, clamped.
    void setPercentage(float p);
    float percentage() const { return percentage_; }
    // (0,0)..(1,1): where the bar grows from.
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    // Which axes the bar changes along: (1,0) horizontal, (0,1) vertical.
    void setBarChangeRate(Vec2 r) { barChangeRate_ = r; }
    Vec2 barChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool r) { reverse_ = r; }

    // The visible part of the content rectangle, in content space.
    Rect visibleRect() const;

    void draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const override;
    // Its sprite is drawn through it, not as a child.
    void showTwin(Texture* from, Texture* to) override { sprite_->showTwin(from, to); }

private:
    std::unique_ptr<Sprite> sprite_;  // not a child: drawn through the bar
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace engine
