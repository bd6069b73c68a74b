#pragma once
// What a frame shows, as plain data: textured quads in drawing order. The
// scene tree fills it; a graphics backend draws it (consecutive quads that
// share a texture and blend go out in one draw call).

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
};

class RenderQueue {
public:
    void clear() { quads_.clear(); }
    void add(const Quad& q) { quads_.push_back(q); }
    const std::vector<Quad>& quads() const { return quads_; }

private:
    std::vector<Quad> quads_;
};

}  // namespace engine
