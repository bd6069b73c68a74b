#pragma once
// What a frame shows, as plain data: textured quads in drawing order. The
// scene tree fills it; a graphics backend draws it (consecutive quads that
// share a texture, blend and clip go out in one draw call).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct Texture;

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

class RenderQueue {
public:
    void clear() {
        quads_.clear();
        clips_.clear();
    }
    void add(const Quad& q) {
        quads_.push_back(q);
        if (!clips_.empty()) {
            Quad& added = quads_.back();
            added.clip = added.clipped ? intersection(added.clip, clips_.back()) : clips_.back();
            added.clipped = true;
        }
    }
    const std::vector<Quad>& quads() const { return quads_; }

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
    std::vector<Quad> quads_;
    std::vector<Rect> clips_;
};

}  // namespace engine
