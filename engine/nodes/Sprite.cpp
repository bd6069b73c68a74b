/*
 * Ties a node to one texture of the cache and draws it as a single quad. setPicture looks the name
 * up, moves this sprite's share of the texture's user count and sizes the node; draw only reads
 * the result. A counted use is given back by a later setPicture or by the destructor, while the
 * cache can still be reached.
 */
#include "nodes/Sprite.h"

#include "render/RenderQueue.h"
#include "render/TextureCache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::Sprite(const std::string& picture) : Sprite() { setPicture(picture); }

namespace {
TextureCache* texturesOf(const Node& node) {
    const Services* s = node.services();
    return s ? s->textures : nullptr;
}
}  // namespace

// With no cache to reach, the texture pointer is dropped without being followed.
Sprite::~Sprite() {
    if (texture_ && texturesOf(*this)) --texture_->users;
}

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) { return std::make_unique<Sprite>(picture); }

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

void Sprite::setPicture(const std::string& picture) {
    TextureCache* cache = texturesOf(*this);
    Texture* next = (picture.empty() || !cache) ? nullptr : cache->get(picture);
    // Counting the new texture before releasing the old one matters when both are the same: the
    // count goes 1, 2, 1 and does not touch 0.
    if (next) ++next->users;
    if (texture_ && cache) --texture_->users;
    texture_ = next;
    picture_ = picture;
    setContentSize(texture_ ? Size(texture_->pointsWide(), texture_->pointsHigh()) : Size());
}

void Sprite::mayShow(const std::vector<std::string>& pictures) const {
    if (TextureCache* cache = texturesOf(*this)) cache->expect(pictures, texture_);
}

void Sprite::mayShow(std::span<const char* const> pictures) const {
    std::vector<std::string> names;
    for (const char* picture : pictures)
        if (picture) names.emplace_back(picture);
    mayShow(names);
}

void Sprite::showTwin(Texture* from, Texture* to) { moveShownTexture(texture_, from, to); }

void Sprite::draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const {
    if (!texture_ || texture_->width == 0 || texture_->height == 0) return;
    const Size s = contentSize();
    Quad q;
    q.texture = texture_;
    q.place(nodeToWorld, {{0, 0}, s});
    // Texture (0, 0) is the picture's top-left corner.
    const float u0 = flipX_ ? 1.f : 0.f, u1 = flipX_ ? 0.f : 1.f;
    // A flip swaps coordinates, not corners: with flipY_ the bottom corners get v 0, the picture's
    // top row.
    const float vBottom = flipY_ ? 0.f : 1.f, vTop = flipY_ ? 1.f : 0.f;
    q.uv[0] = {u0, vBottom};
    q.uv[1] = {u1, vBottom};
    q.uv[2] = {u0, vTop};
    q.uv[3] = {u1, vTop};
    const Color3 c = color();
    q.color = {c.r / 255.f, c.g / 255.f, c.b / 255.f, opacity};
    queue.add(q);
}

}  // namespace engine
