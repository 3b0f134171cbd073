#pragma once
// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "engine/geometry.h"

namespace velmora {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The map that applies `first`, then this one.
    AffineTransform after(const AffineTransform& first) const;
    AffineTransform inverted() const;
    // The axis-aligned box holding the four mapped corners of r.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace velmora
