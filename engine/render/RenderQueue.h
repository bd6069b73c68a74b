#pragma once
// What a frame shows, as plain data: textured quads in drawing order. The
// scene tree fills it; a graphics backend draws it (consecutive quads on one
// atlas page, with one blend and clip, go out in one draw call). Each quad
// is written once, straight into the vertex layout the backend uploads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "render/TextureCache.h"

namespace engine {

struct Quad {
    Texture* texture = nullptr;  // null: untextured (solid colour)
    Vec2 corners[4];             // world space: bottom-left, bottom-right, top-left, top-right
    Vec2 uv[4];                  // texture coordinates, (0,0) top-left of the picture
    Color4F color;               // premultiplied by nothing; alpha is opacity
    unsigned blendSource = 0x0302, blendDestination = 0x0303;
    // Only the part inside `clip` (world space, design units) shows when `clipped`.
    bool clipped = false;
    Rect clip;

    // Covers `local` (a rectangle of the node's content) as the node is placed.
    void place(const Affine& toWorld, const Rect& local) {
        const std::array<Vec2, 4> c = local.corners();
        for (int i = 0; i < 4; ++i) corners[i] = toWorld.apply(c[i]);
    }
};

// One corner as the GPU reads it.
struct QuadVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// What a quad is drawn with, beside its four vertices.
struct QuadState {
    Texture* texture = nullptr;
    unsigned blendSource = 0x0302, blendDestination = 0x0303;
    bool clipped = false;
    // The texture coordinates point into the picture's atlas page (false:
    // into the picture itself, until the picture is placed on a page).
    bool onPage = false;
    Rect clip;
};

// A picture's texture coordinate on its atlas page.
inline Vec2 pageCoordinate(const Texture& t, Vec2 uv) {
    const AtlasPage* page = t.page;
    if (!page || page->single) return uv;
    return {(float(t.x) + uv.x * float(t.width)) / float(page->width),
            (float(t.y) + uv.y * float(t.height)) / float(page->height)};
}

class RenderQueue {
public:
    void clear() {
        vertices_.clear();
        states_.clear();
        clips_.clear();
    }

    void add(const Quad& q) {
        QuadState state{q.texture, q.blendSource, q.blendDestination, q.clipped, false, q.clip};
        if (!clips_.empty()) {
            state.clip = state.clipped ? intersection(state.clip, clips_.back()) : clips_.back();
            state.clipped = true;
        }
        state.onPage = q.texture && q.texture->page;
        for (int i = 0; i < 4; ++i) {
            const Vec2 uv = state.onPage ? pageCoordinate(*q.texture, q.uv[i]) : q.uv[i];
            vertices_.push_back(
                {q.corners[i].x, q.corners[i].y, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a});
        }
        states_.push_back(state);
    }

    size_t size() const { return states_.size(); }
    bool empty() const { return states_.empty(); }
    // Four a quad, in the order of its corners.
    const std::vector<QuadVertex>& vertices() const { return vertices_; }
    std::vector<QuadVertex>& vertices() { return vertices_; }
    const std::vector<QuadState>& states() const { return states_; }
    std::vector<QuadState>& states() { return states_; }

    // The quads read back, for tests and tools.
    class QuadView {
    public:
        explicit QuadView(const RenderQueue& queue) : queue_(&queue) {}
        size_t size() const { return queue_->size(); }
        bool empty() const { return queue_->empty(); }
        Quad operator[](size_t i) const { return queue_->quadAt(i); }
        Quad front() const { return queue_->quadAt(0); }
        // The vertex storage, for benchmarks that keep a walk from being optimised away.
        const void* data() const { return queue_->vertices_.data(); }

        struct Iterator {
            const RenderQueue* queue;
            size_t index;
            Quad operator*() const { return queue->quadAt(index); }
            Iterator& operator++() {
                ++index;
                return *this;
            }
            bool operator==(const Iterator& other) const { return index == other.index; }
            bool operator!=(const Iterator& other) const { return index != other.index; }
        };
        Iterator begin() const { return {queue_, 0}; }
        Iterator end() const { return {queue_, queue_->size()}; }

    private:
        const RenderQueue* queue_;
    };
    QuadView quads() const { return QuadView(*this); }

    // Quads added until the matching popClip show only inside the rectangle
    // (inside the enclosing clip too, when clips nest).
    void pushClip(const Rect& worldRect) {
        clips_.push_back(clips_.empty() ? worldRect : intersection(clips_.back(), worldRect));
    }
    void popClip() {
        if (!clips_.empty()) clips_.pop_back();
    }

    static Rect intersection(const Rect& a, const Rect& b) {
        const float x0 = a.minX() > b.minX() ? a.minX() : b.minX();
        const float y0 = a.minY() > b.minY() ? a.minY() : b.minY();
        const float x1 = a.maxX() < b.maxX() ? a.maxX() : b.maxX();
        const float y1 = a.maxY() < b.maxY() ? a.maxY() : b.maxY();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }

private:
    Quad quadAt(size_t i) const {
        const QuadState& s = states_[i];
        Quad q;
        q.texture = s.texture;
        q.blendSource = s.blendSource;
        q.blendDestination = s.blendDestination;
        q.clipped = s.clipped;
        q.clip = s.clip;
        for (int c = 0; c < 4; ++c) {
            const QuadVertex& v = vertices_[i * 4 + size_t(c)];
            q.corners[c] = {v.x, v.y};
            q.uv[c] = {v.u, v.v};
        }
        const QuadVertex& first = vertices_[i * 4];
        q.color = {first.r, first.g, first.b, first.a};
        return q;
    }

    std::vector<QuadVertex> vertices_;
    std::vector<QuadState> states_;
    std::vector<Rect> clips_;
};

}  // namespace engine
