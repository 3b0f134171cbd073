/*
 * Plain value types for layout and hit tests. Rect stores an origin and a size, and its tests and
 * unionWith work on the edges derived from them, so they expect width and height not to be
 * negative. Comparison with == is exact, float by float, with no tolerance.
 */
#pragma once
// Points, sizes and rectangles in design points (origin at the bottom left, y up).
#include <algorithm>
#include <cmath>

namespace velmora {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    // hypot avoids the overflow that squaring large coordinates could cause.
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside, so a tap on the rim of a button still hits it.
    constexpr bool containsPoint(Vec2 p) const {
        // A rectangle from x 10 with width 20 takes in both x 10 and x 30; one of zero size still
        // contains its own origin.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Boxes that only touch along an edge do not intersect.
    constexpr bool intersectsRect(const Rect& o) const {
        // Strict comparisons: spans 0 to 10 and 10 to 20 share an edge but do not overlap.
        return getMaxX() > o.getMinX() && o.getMaxX() > getMinX() && getMaxY() > o.getMinY() &&
               o.getMaxY() > getMinY();
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const {
        // An empty rectangle is not skipped: uniting with a default Rect stretches the result to
        // (0, 0).
        const float minX = std::min(getMinX(), o.getMinX());
        const float minY = std::min(getMinY(), o.getMinY());
        const float maxX = std::max(getMaxX(), o.getMaxX());
        const float maxY = std::max(getMaxY(), o.getMaxY());
        // Edges go back to origin and size: (0, 0, 10, 10) with (20, 5, 10, 10) gives (0, 0, 30,
        // 15).
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace velmora
