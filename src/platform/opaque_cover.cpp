/*
 * Finds an opaque rectangle of texels in a picture and works out which pixels a quad surely covers
 * with it. opaqueInterior yields the texel rectangle, and quadCover maps it through the quad's
 * texture coordinates to pixels. OpaqueInteriors remembers interiors by picture and part, failures
 * included, so an entry holds only while the picture's pixels stay the same.
 */
#include "platform/opaque_cover.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/quad_corners.h"

namespace velmora {
namespace {

constexpr double kTexelSlack = 0.01;    // texels off straight still upright

bool opaque(uint32_t pixel) { return (pixel >> 24) == 0xff; }

}  // namespace

bool opaqueInterior(const uint32_t* pixels, int pitch, const SDL_Rect& part, SDL_Rect& inner) {
    if (pixels == nullptr || part.w <= 0 || part.h <= 0) return false;
    auto row = [&](int y) {
        // The pitch is in bytes, so the row is reached through a byte pointer.
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    };
    const int cx = part.x + part.w / 2, cy = part.y + part.h / 2;
    if (!opaque(row(cy)[cx])) return false;
    // Rows top to bottom - 1 form the unbroken opaque run through the centre column; both ends
    // stay inside the part.
    int top = cy, bottom = cy + 1;
    while (top > part.y && opaque(row(top - 1)[cx])) --top;
    while (bottom < part.y + part.h && opaque(row(bottom)[cx])) ++bottom;
    // Each row's run of opaque texels through the centre column.
    const int rows = bottom - top;
    std::vector<int> left(static_cast<size_t>(rows)), right(static_cast<size_t>(rows));
    for (int y = top; y < bottom; ++y) {
        const uint32_t* r = row(y);
        int l = cx, e = cx + 1;
        while (l > part.x && opaque(r[l - 1])) --l;
        while (e < part.x + part.w && opaque(r[e])) ++e;
        left[static_cast<size_t>(y - top)] = l;
        right[static_cast<size_t>(y - top)] = e;
    }
    // Grown a row at a time from the centre row, towards the side that keeps it wider
    // (a box's rounded corners narrow only its first and last rows); the largest kept.
    int a = cy - top, b = a + 1;
    // Every row's run holds the centre column, so l <= cx < r stays true however many runs are
    // intersected, and the width never reaches zero.
    int l = left[static_cast<size_t>(a)], r = right[static_cast<size_t>(a)];
    long long best = r - l;
    inner = SDL_Rect{l, cy, r - l, 1};
    while (a > 0 || b < rows) {
        const int upL = a > 0 ? std::max(l, left[static_cast<size_t>(a - 1)]) : 0;
        const int upR = a > 0 ? std::min(r, right[static_cast<size_t>(a - 1)]) : 0;
        const int downL = b < rows ? std::max(l, left[static_cast<size_t>(b)]) : 0;
        const int downR = b < rows ? std::min(r, right[static_cast<size_t>(b)]) : 0;
        // A tie goes upwards, and once one side has run out the other is taken whatever its width.
        if (a > 0 && (b >= rows || upR - upL >= downR - downL)) {
            --a, l = upL, r = upR;
        } else {
            ++b, l = downL, r = downR;
        }
        const long long area = static_cast<long long>(r - l) * (b - a);
        // Growing can shrink the area, so the best is kept apart. With a centre row 10 wide, 10
        // above and 4 below, the areas run 10, 20, 12 and the two-row rectangle stays.
        if (area > best) best = area, inner = SDL_Rect{l, top + a, r - l, b - a};
    }
    return true;
}

bool quadCover(const SDL_Vertex* c, const SDL_Rect* inner, int w, int h, SDL_Rect& cover) {
    if (!oneColour(c, 4) || c[0].color.a != 0xff || !uprightCorners(c)) return false;
    const double x0 = c[0].position.x, x1 = c[1].position.x, y0 = c[0].position.y, y1 = c[3].position.y;
    // Corners run clockwise from the top left, so a mirrored or empty quad fails here.
    if (x1 <= x0 || y1 <= y0) return false;
    double left = x0, right = x1, top = y0, bottom = y1;
    if (inner != nullptr) {
        const double u0 = c[0].tex_coord.x * w, u1 = c[1].tex_coord.x * w;
        const double v0 = c[0].tex_coord.y * h, v1 = c[3].tex_coord.y * h;
        // Texture columns must follow x and rows must follow y, or scaling each axis by itself
        // would put the rectangle in the wrong place.
        if (std::fabs(c[1].tex_coord.y - c[0].tex_coord.y) * h > kTexelSlack ||
            std::fabs(c[3].tex_coord.x - c[0].tex_coord.x) * w > kTexelSlack ||
            std::fabs(c[2].tex_coord.x * w - u1) > kTexelSlack || std::fabs(c[2].tex_coord.y * h - v1) > kTexelSlack)
            return false;
        if (u1 <= u0 || v1 <= v0) return false;
        // Pixels per texel. A quad from x 100 to 140 showing texels 0 to 20 gives 2, so inner
        // texels 5 to 15 land on 110 to 130; the rounding below then keeps pixels 111 to 128.
        const double across = (x1 - x0) / (u1 - u0), down = (y1 - y0) / (v1 - v0);
        left = std::max(left, x0 + (inner->x - u0) * across);
        right = std::min(right, x0 + (inner->x + inner->w - u0) * across);
        top = std::max(top, y0 + (inner->y - v0) * down);
        bottom = std::min(bottom, y0 + (inner->y + inner->h - v0) * down);
    }
    // Centres strictly inside: from floor(edge - 0.5) + 1 to ceil(edge - 0.5); one fewer each side.
    const int px0 = static_cast<int>(std::floor(left - 0.5)) + 2, px1 = static_cast<int>(std::ceil(right - 0.5)) - 1;
    const int py0 = static_cast<int>(std::floor(top - 0.5)) + 2, py1 = static_cast<int>(std::ceil(bottom - 0.5)) - 1;
    // Also catches an inner rectangle outside the texels shown, whose clamped edges cross.
    if (px1 <= px0 || py1 <= py0) return false;
    cover = SDL_Rect{px0, py0, px1 - px0, py1 - py0};
    return true;
}

// A non-null result with found false means the part is known to have no interior. The pointer
// leads into entries_, so use it before the next keep or forget.
const SDL_Rect* OpaqueInteriors::find(uint64_t serial, const SDL_Rect& part, bool& found) const {
    for (const Entry& e : entries_)
        if (e.serial == serial && SDL_RectEquals(&e.part, &part)) {
            found = e.found;
            return &e.inner;
        }
    return nullptr;
}

void OpaqueInteriors::keep(uint64_t serial, const SDL_Rect& part, bool found, const SDL_Rect& inner) {
    // A full store is emptied whole: the 257th entry starts it again with one.
    if (entries_.size() >= kMaxKept) entries_.clear();
    entries_.push_back(Entry{serial, part, found, inner});
}

void OpaqueInteriors::forget(uint64_t serial) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.serial == serial; }),
                   entries_.end());
}

}  // namespace velmora
