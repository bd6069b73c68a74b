/*
 * Computes vector lengths, composes and inverts affine transforms, and boxes transformed
 * rectangles, returning new values without shared state.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

float Vec2::distanceTo(Vec2 o) const { return (*this - o).length(); }

// Order matters: moving by 10 after scaling by 2 takes x = 1 to 12; the reverse gives 22.
Affine Affine::after(const Affine& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

Affine Affine::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();  // a node scaled to 0 maps everything to one point
    const float k = 1.0f / det;
    // The last two terms undo the offset in unscaled space: scale 2 with tx 10 gives tx -5.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

Rect Affine::applyToRect(const Rect& r) const {
    std::array<Vec2, 4> p = r.corners();
    for (Vec2& corner : p) corner = apply(corner);
    // Seeded from a corner, not zero, so the box never stretches to the origin.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
