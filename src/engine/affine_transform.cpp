/*
 * Composes, inverts and applies 2D affine maps; inverted() gives a map that after() can combine
 * with the original to cancel it.
 */
#include "engine/affine_transform.h"

#include <algorithm>

namespace velmora {

AffineTransform AffineTransform::after(const AffineTransform& first) const {
    // this * first, as matrices acting on column vectors.
    AffineTransform r;
    r.a = a * first.a + c * first.b;
    r.b = b * first.a + d * first.b;
    r.c = a * first.c + c * first.d;
    r.d = b * first.c + d * first.d;
    r.tx = a * first.tx + c * first.ty + tx;
    r.ty = b * first.tx + d * first.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // Only an exact zero takes this way out, which also keeps the division below from dividing by
    // zero.
    if (det == 0.0f) return identity();  // a node scaled to nothing maps nowhere; keep it usable
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset is the negated translation sent through the inverted 2x2 part, so that the
    // original tx, ty lands on the origin.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    const Vec2 p1 = apply({rect.getMinX(), rect.getMinY()});
    const Vec2 p2 = apply({rect.getMaxX(), rect.getMinY()});
    const Vec2 p3 = apply({rect.getMinX(), rect.getMaxY()});
    const Vec2 p4 = apply({rect.getMaxX(), rect.getMaxY()});
    // A turn or a flip can make any corner the outermost. With a=0, b=1, c=-1, d=0 the rect (0, 0,
    // 2, 1) becomes (-1, 0, 1, 2).
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace velmora
