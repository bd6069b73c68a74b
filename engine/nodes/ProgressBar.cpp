#include "nodes/ProgressBar.h"

#include <algorithm>

#include "render/RenderQueue.h"
#include "render/TextureCache.h"

namespace engine {

ProgressBar::ProgressBar(std::unique_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
    if (!sprite_) sprite_ = Sprite::create();
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite_->contentSize());
}

std::unique_ptr<ProgressBar> ProgressBar::create(std::unique_ptr<Sprite> sprite) {
    return std::make_unique<ProgressBar>(std::move(sprite));
}

std::unique_ptr<ProgressBar> ProgressBar::create(const std::string& picture) { return create(Sprite::create(picture)); }

void ProgressBar::setPercentage(float p) {
    // NaN fails both comparisons and reads as empty.
    percentage_ = p >= 0 ? std::min(p, 100.0f) : 0.0f;
}

Rect ProgressBar::visibleRect() const {
    const float shown = percentage_ / 100;
    const Size content = contentSize();
    // Along an axis that changes, `shown` of the length is visible; along one
    // that does not, all of it. The hidden rest is split by the midpoint: at
    // midpoint 0 the bar grows from the low edge, at 1 from the high edge.
    auto span = [&](float rate, float midpoint, float length, float& from, float& size) {
        rate = std::clamp(rate, 0.0f, 1.0f);
        midpoint = std::clamp(midpoint, 0.0f, 1.0f);
        if (reverse_ && rate > 0) midpoint = 1 - midpoint;
        const float fraction = rate * shown + (1 - rate);
        from = midpoint * (1 - fraction) * length;
        size = fraction * length;
    };
    Rect r;
    span(barChangeRate_.x, midpoint_.x, content.width, r.origin.x, r.size.width);
    span(barChangeRate_.y, midpoint_.y, content.height, r.origin.y, r.size.height);
    return r;
}

void ProgressBar::draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const {
    Texture* texture = sprite_->texture();
    const Size content = contentSize();
    if (!texture || texture->width <= 0 || texture->height <= 0 || content.width <= 0 || content.height <= 0) return;
    const Rect visible = visibleRect();
    if (visible.size.width <= 0 || visible.size.height <= 0) return;

    Quad q;
    q.texture = texture;
    q.place(nodeToWorld, visible);
    const std::array<Vec2, 4> local = visible.corners();
    for (int i = 0; i < 4; ++i) {
        // Texture coordinates run from the picture's top-left; content y runs up.
        float u = local[i].x / content.width;
        float v = 1 - local[i].y / content.height;
        if (sprite_->isFlipX()) u = 1 - u;
        if (sprite_->isFlipY()) v = 1 - v;
        q.uv[i] = {u, v};
    }
    // A tint on the bar or on its sprite both show.
    const Color3 own = color(), picture = sprite_->color();
    q.color = {own.r * picture.r / 65025.0f, own.g * picture.g / 65025.0f, own.b * picture.b / 65025.0f,
               opacity * (sprite_->opacity() / 255.0f)};
    queue.add(q);
}

}  // namespace engine
