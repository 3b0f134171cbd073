#include "platform/soft_quad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixel_rows.h"
#include "platform/quad_corners.h"
#include "platform/shown_rows.h"

namespace velmora {
namespace {

// Corners this close (in pixels, or texels for texture coordinates) make a parallelogram.
constexpr float kPositionTolerance = 0.05f;
constexpr float kTexelTolerance = 0.05f;
// Sides and texture edges closer to straight than this count as upright.
constexpr double kUpright = 1e-4;
// Texture coordinates this close inside a texel's edge still sample the texel inside.
constexpr double kEdgeTexel = 1e-3;
// A pixel centre exactly on the edge between two texels shows the first, as SDL's scaling does.
constexpr double kTie = 1e-6;
constexpr int kFixedShift = 32;  // texel coordinates stepped as 32.32 fixed point
constexpr double kFixedOne = 4294967296.0;
// A copied picture covering this many pixels (a background) is written around the cache.
constexpr long long kStreamedPixels = 1 << 19;
// A turned quad asks for the texels this many rows ahead of the row it paints.
constexpr int kRowsAhead = 2;

// floor and ceil without a call into the maths library (which they are without SSE4.1), for
// values well inside the range of int64_t.
inline int64_t floorToInt(double value) {
    const auto whole = static_cast<int64_t>(value);
    return whole - (value < static_cast<double>(whole) ? 1 : 0);
}
inline int64_t ceilToInt(double value) {
    const auto whole = static_cast<int64_t>(value);
    return whole + (value > static_cast<double>(whole) ? 1 : 0);
}

int64_t toFixed(double value) { return floorToInt(value * kFixedOne); }

// How a row of gathered texels becomes pixels.
struct Painter {
    pixel_rows::Tint tint;
    bool copy = false;    // opaque texels at full alpha, untinted
    bool streamed = false;
    bool blend = true;
    bool plain = false;   // the texels are all `colour`: a plain shape's, blended as one colour
    uint32_t colour = 0;

    // Whether painting reads the pixels it paints over.
    bool readsPixels() const { return !copy; }

    // `ahead`: texels a later row reads, asked for while a streamed row is written.
    void operator()(uint32_t* out, const uint32_t* texels, int count, const uint32_t* ahead = nullptr,
                    int aheadCount = 0) const {
        if (copy && streamed && ahead != nullptr) pixel_rows::streamRowAhead(out, texels, count, ahead, aheadCount);
        else if (copy) pixel_rows::copyRow(out, texels, count, streamed);
        else if (plain) pixel_rows::blendPlain(out, colour, count);
        else if (tint.none()) pixel_rows::blendRow(out, texels, count);
        else pixel_rows::tintRow(out, texels, count, tint, blend);
    }
};

// A plain shape's colour as the texel every one of its pixels shows.
uint32_t plainTexel(const SDL_Color& c) { return uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

Painter painterFor(const SDL_Color& colour, const QuadPicture& source) {
    Painter painter;
    const bool plain = source.pixels == nullptr;
    // A plain box's texels are its colour already.
    if (!plain) painter.tint = pixel_rows::Tint{colour.r, colour.g, colour.b, colour.a};
    const bool opaque = plain ? colour.a == 255 : source.opaque && colour.a == 255;
    painter.copy = opaque && (plain || painter.tint.none());
    painter.blend = !opaque;
    painter.plain = plain;
    painter.colour = plainTexel(colour);
    return painter;
}

// Per-frame scratch rows, kept between quads (the renderer draws on one thread).
std::vector<uint32_t>& texelRow(size_t size) {
    thread_local std::vector<uint32_t> row;
    if (row.size() < size) row.resize(size);
    return row;
}

std::vector<int>& columnTable(size_t size) {
    thread_local std::vector<int> columns;
    if (columns.size() < size) columns.resize(size);
    return columns;
}

std::vector<uint32_t>& compactTexels(size_t size) {
    thread_local std::vector<uint32_t> texels;
    if (texels.size() < size) texels.resize(size);
    return texels;
}

uint32_t* rowOf(const QuadTarget& target, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * target.pitch);
}

const uint32_t* texelsOf(const QuadPicture& source, int v) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(source.pixels) +
                                             static_cast<ptrdiff_t>(v) * source.pitch);
}

// The pixels [from, to) whose centres p + 0.5 have (p + 0.5 - origin) / length in [0, 1).
void centresWithin(double origin, double length, int& from, int& to) {
    if (length > 0) {
        from = static_cast<int>(std::ceil(origin - 0.5));
        to = static_cast<int>(std::ceil(origin + length - 0.5));
    } else {
        from = static_cast<int>(std::floor(origin + length - 0.5)) + 1;
        to = static_cast<int>(std::floor(origin - 0.5)) + 1;
    }
}

// The texels the quad (or triangles) show, inclusive.
struct TexelBounds {
    int uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

// Asks memory for the texels a row stepped as gatherStepped steps it shows, a few pixels apart.
void prefetchStepped(int count, int64_t u, int64_t v, int64_t du, int64_t dv, const QuadPicture& source,
                     const TexelBounds& b) {
    constexpr int kApart = 4;
    const auto* base = reinterpret_cast<const uint8_t*>(source.pixels);
    for (int i = 0; i < count; i += kApart, u += du * kApart, v += dv * kApart) {
        const int texelU = std::clamp(static_cast<int>(u >> kFixedShift), b.uMin, b.uMax);
        const int texelV = std::clamp(static_cast<int>(v >> kFixedShift), b.vMin, b.vMax);
        __builtin_prefetch(base + texelV * source.pitch + texelU * 4);
    }
}

// Texels along a row whose texture coordinates start at (u, v) and change by (du, dv) a
// pixel (32.32 fixed point), into `into`.
void gatherStepped(uint32_t* into, int count, int64_t u, int64_t v, int64_t du, int64_t dv, const QuadPicture& source,
                   const TexelBounds& b) {
    const auto* base = reinterpret_cast<const uint8_t*>(source.pixels);
    const ptrdiff_t pitch = source.pitch;
    // The texel moves in a straight line: with both ends among the shape's texels, every
    // pixel between is too and needs no clamping.
    auto within = [](int64_t at, int lo, int hi) {
        const int64_t texel = at >> kFixedShift;
        return texel >= lo && texel <= hi;
    };
    const int64_t last = count - 1;
    if (within(u, b.uMin, b.uMax) && within(u + du * last, b.uMin, b.uMax) && within(v, b.vMin, b.vMax) &&
        within(v + dv * last, b.vMin, b.vMax)) {
        pixel_rows::gatherStepped(into, count, base, pitch, u, v, du, dv);
        return;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const int texelU = std::clamp(static_cast<int>(u >> kFixedShift), b.uMin, b.uMax);
        const int texelV = std::clamp(static_cast<int>(v >> kFixedShift), b.vMin, b.vMax);
        into[i] = reinterpret_cast<const uint32_t*>(base + texelV * pitch)[texelU];
    }
}

// The texels texture coordinates `uv` of `count` corners reach, in a picture w x h; false
// when they cover none.
bool texelBoundsOf(const SDL_Vertex* corners, int count, double w, double h, int width, int height, TexelBounds& b) {
    double u0 = corners[0].tex_coord.x * w, u1 = u0, v0 = corners[0].tex_coord.y * h, v1 = v0;
    for (int i = 1; i < count; ++i) {
        u0 = std::min(u0, corners[i].tex_coord.x * w), u1 = std::max(u1, corners[i].tex_coord.x * w);
        v0 = std::min(v0, corners[i].tex_coord.y * h), v1 = std::max(v1, corners[i].tex_coord.y * h);
    }
    b.uMin = std::max(0, static_cast<int>(std::floor(u0 + kEdgeTexel)));
    b.uMax = std::min(width - 1, static_cast<int>(std::ceil(u1 - kEdgeTexel)) - 1);
    b.vMin = std::max(0, static_cast<int>(std::floor(v0 + kEdgeTexel)));
    b.vMax = std::min(height - 1, static_cast<int>(std::ceil(v1 - kEdgeTexel)) - 1);
    return b.uMin <= b.uMax && b.vMin <= b.vMax;
}

// The texel each pixel of a row shows, as one number.
uint64_t hashColumns(const int* columns, int count) {
    uint64_t hash = ShownRows::kHashStart;
    for (int i = 0; i < count; ++i) hash = ShownRows::hashIn(hash, columns[i]);
    return hash;
}

// The runs of `chunks` (ShownRows' chunks of `chunkWidth` pixels) within pixels [x0, x1) of a
// row, each handed to paintRun(from, to), which is false where it cannot paint; returns the
// pixels left as they were, or -1 once a run was not painted.
template <typename PaintRun>
int paintChunkRuns(int x0, int x1, uint64_t chunks, int chunkWidth, PaintRun paintRun) {
    int painted = 0;
    for (int c = x0 / chunkWidth; c < ShownRows::kChunks && c * chunkWidth < x1;) {
        if ((chunks >> c & 1) == 0) {
            ++c;
            continue;
        }
        int end = c;
        while (end + 1 < ShownRows::kChunks && (chunks >> (end + 1) & 1) != 0) ++end;
        const int from = std::max(x0, c * chunkWidth), to = std::min(x1, (end + 1) * chunkWidth);
        if (to > from && !paintRun(from, to)) return -1;
        painted += std::max(0, to - from);
        c = end + 1;
    }
    return (x1 - x0) - painted;
}

// The chunks of a row painted from texels starting at x0's.
int paintChunks(const Painter& painter, uint32_t* row, const uint32_t* texels, int x0, int x1, uint64_t chunks,
                int chunkWidth) {
    return paintChunkRuns(x0, x1, chunks, chunkWidth, [&](int from, int to) {
        painter(row + from, texels + (from - x0), to - from);
        return true;
    });
}

// The chunks of a row showing texels doubled (pixel x0 + i shows texels[(i + phase) / 2]),
// streamed straight from them; -1 where that cannot be done (nothing written then but
// perhaps some runs, which a painting from gathered texels writes the same).
int streamDoubledChunks(uint32_t* row, const uint32_t* texels, int phase, int x0, int x1, uint64_t chunks,
                        int chunkWidth) {
    return paintChunkRuns(x0, x1, chunks, chunkWidth, [&](int from, int to) {
        const int at = from - x0 + phase;
        return pixel_rows::streamDoubledRows(row + from, nullptr, texels + at / 2, to - from, at & 1, nullptr, 0);
    });
}

}  // namespace

bool drawSoftQuad(const QuadTarget& target, const SDL_Rect& clip, SDL_Point origin, const QuadPicture& source,
                  const SDL_Vertex* c, ShownRows* shown) {
    if (!oneColour(c, 4)) return false;
    const SDL_FPoint p0 = c[0].position, p1 = c[1].position, p2 = c[2].position, p3 = c[3].position;
    if (std::fabs(p0.x + p2.x - p1.x - p3.x) > kPositionTolerance || std::fabs(p0.y + p2.y - p1.y - p3.y) > kPositionTolerance)
        return false;
    const bool plain = source.pixels == nullptr;
    const double tw = plain ? 0.0 : source.width, th = plain ? 0.0 : source.height;
    if (!plain &&
        (std::fabs((c[0].tex_coord.x + c[2].tex_coord.x - c[1].tex_coord.x - c[3].tex_coord.x) * tw) > kTexelTolerance ||
         std::fabs((c[0].tex_coord.y + c[2].tex_coord.y - c[1].tex_coord.y - c[3].tex_coord.y) * th) > kTexelTolerance))
        return false;
    const SDL_Color colour = c[0].color;
    if (colour.a == 0) return true;
    // Pixel centre (x + 0.5, y + 0.5) = p0 + s * (p1 - p0) + t * (p3 - p0); inside for s, t in [0, 1).
    const double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p3.x - p0.x, by = p3.y - p0.y;
    const double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-9) return true;  // no area: nothing to see
    const double ox = origin.x + static_cast<double>(p0.x), oy = origin.y + static_cast<double>(p0.y);

    SDL_Rect area{0, 0, target.width, target.height};
    if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    const int top = std::max(area.y, static_cast<int>(std::floor(origin.y + minY)));
    const int bottom = std::min(area.y + area.h, static_cast<int>(std::ceil(origin.y + maxY)));
    const int left = std::max(area.x, static_cast<int>(std::floor(origin.x + minX)));
    const int right = std::min(area.x + area.w, static_cast<int>(std::ceil(origin.x + maxX)));
    if (top >= bottom || left >= right) return true;

    // Texels along s and t, and where the quad starts in the picture.
    const double su = (c[1].tex_coord.x - c[0].tex_coord.x) * tw, sv = (c[1].tex_coord.y - c[0].tex_coord.y) * th;
    const double tu = (c[3].tex_coord.x - c[0].tex_coord.x) * tw, tv = (c[3].tex_coord.y - c[0].tex_coord.y) * th;
    const double u0 = c[0].tex_coord.x * tw, v0 = c[0].tex_coord.y * th;
    TexelBounds texelBounds;
    if (!plain && !texelBoundsOf(c, 4, tw, th, source.width, source.height, texelBounds)) return true;
    const int uMin = texelBounds.uMin, uMax = texelBounds.uMax, vMin = texelBounds.vMin, vMax = texelBounds.vMax;

    Painter painter = painterFor(colour, source);
    std::vector<uint32_t>& texels = texelRow(static_cast<size_t>(right - left));
    // An opaque plain box is copied from a row of its colour; a see-through one is blended as one colour.
    if (plain && painter.copy) std::fill_n(texels.begin(), right - left, plainTexel(colour));

    if (std::fabs(ay) < kUpright && std::fabs(bx) < kUpright && std::fabs(sv) < kUpright && std::fabs(tu) < kUpright) {
        // Upright, and so is the part of the picture: each column shows one texel column
        // and each row one texel row, gathered once for rows showing the same one.
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        centresWithin(ox, ax, x0, x1);
        centresWithin(oy, by, y0, y1);
        x0 = std::max(x0, left), x1 = std::min(x1, right), y0 = std::max(y0, top), y1 = std::min(y1, bottom);
        if (x0 >= x1 || y0 >= y1) return true;
        const int count = x1 - x0;
        painter.streamed = painter.copy && static_cast<long long>(count) * (y1 - y0) >= kStreamedPixels;
        std::vector<int>& columns = columnTable(static_cast<size_t>(count));
        if (!plain)
            for (int x = x0; x < x1; ++x)
                columns[static_cast<size_t>(x - x0)] =
                    std::clamp(static_cast<int>(floorToInt(u0 + (x + 0.5 - ox) / ax * su - kTie)), uMin, uMax);
        const pixel_rows::Columns kind = pixel_rows::classifyColumns(columns.data(), count);
        // At its own size the texels are painted straight from the picture's rows.
        const bool straight = !plain && kind.kind == pixel_rows::Columns::Kind::Same;
        int gathered = -1;
        const int ahead = tv / by > 0 ? 1 : -1;  // the texel row the rows below show next
        int spanFrom = 0, spanTo = 0;  // the texels of a row the columns read
        pixel_rows::texelSpan(kind, spanFrom, spanTo);
        // A window's background copied again: the rows it shows already are left be.
        const bool keeps = shown != nullptr && painter.streamed && !plain && source.identity != 0;
        const ShownRows::Source laid{source.identity, x0, x1, keeps ? hashColumns(columns.data(), count) : 0};
        if (keeps) shown->noteCopy();
        // The chunks of row y showing texel row v that must be written.
        auto chunksToWrite = [&](int y, int v) { return keeps ? shown->paint(y, laid, v) : ShownRows::kWholeRow; };
        auto texelRowOf = [&](int y) {
            return std::clamp(static_cast<int>(floorToInt(v0 + (y + 0.5 - oy) / by * tv - kTie)), vMin, vMax);
        };
        // The texel row the next pixel row to show another one shows, for asking memory
        // for it ahead: the row below's, or the one after v where that shows v too.
        auto texelRowAfter = [&](int y, int v) {
            const int below = y + 1 < y1 ? texelRowOf(y + 1) : v;
            return below != v ? below : v + ahead;
        };
        // A doubled copy's rows written whole are doubled as they are streamed, the two rows of
        // one texel row together.
        const bool pairs = !plain && painter.copy && painter.streamed && kind.kind == pixel_rows::Columns::Kind::Doubled;
        bool carried = false;  // whether the chunks of row y were found with row y - 1's
        uint64_t carriedChunks = 0;
        for (int y = y0; y < y1; ++y) {
            if (straight) {
                const int v = texelRowOf(y);
                const bool hasNext = v + ahead >= vMin && v + ahead <= vMax;
                const uint64_t chunks = chunksToWrite(y, v);
                if (chunks != ShownRows::kWholeRow) {
                    // The next row's texels are asked for all the same: no streamed row does it.
                    if (hasNext) pixel_rows::prefetchTexels(texelsOf(source, v + ahead), kind);
                    const uint32_t* row = texelsOf(source, v) + kind.first;
                    shown->notePixelsKept(paintChunks(painter, rowOf(target, y), row, x0, x1, chunks, shown->chunkWidth()));
                    continue;
                }
                const uint32_t* next = hasNext ? texelsOf(source, v + ahead) + spanFrom : nullptr;
                if (hasNext && !painter.streamed) pixel_rows::prefetchTexels(texelsOf(source, v + ahead), kind);
                if (painter.readsPixels() && y + 1 < y1) pixel_rows::prefetchPixels(rowOf(target, y + 1) + x0, count);
                painter(rowOf(target, y) + x0, texelsOf(source, v) + kind.first, count, next, spanTo - spanFrom + 1);
                continue;
            }
            const uint32_t* next = nullptr;  // the texel row asked for while this row is streamed
            uint64_t chunks = ShownRows::kWholeRow;
            if (!plain) {
                const int v = texelRowOf(y);
                chunks = carried ? carriedChunks : chunksToWrite(y, v);
                carried = false;
                // A row left whole needs no texels gathered.
                if (chunks == 0) {
                    shown->notePixelsKept(count);
                    continue;
                }
                if (pairs && chunks == ShownRows::kWholeRow) {
                    const bool sameBelow = y + 1 < y1 && texelRowOf(y + 1) == v;
                    if (sameBelow) carriedChunks = chunksToWrite(y + 1, v), carried = true;
                    // A row below showing the same texels in part gets its chunks on its own turn.
                    const bool both = sameBelow && carriedChunks == ShownRows::kWholeRow;
                    const int nextRow = texelRowAfter(y, v);
                    const bool hasNext = nextRow >= vMin && nextRow <= vMax;
                    if (pixel_rows::streamDoubledRows(rowOf(target, y) + x0, both ? rowOf(target, y + 1) + x0 : nullptr,
                                                      texelsOf(source, v) + kind.first, count, kind.phase,
                                                      hasNext ? texelsOf(source, nextRow) + spanFrom : nullptr,
                                                      hasNext ? spanTo - spanFrom + 1 : 0)) {
                        if (both) carried = false, ++y;
                        continue;
                    }
                } else if (pairs) {
                    // Written in part: its chunks are doubled as they are streamed too. The
                    // next texel row is not asked for here: most of it is left as shown, and
                    // asking for all of it made a 3840x2160 frame slower.
                    const int left = streamDoubledChunks(rowOf(target, y), texelsOf(source, v) + kind.first, kind.phase,
                                                         x0, x1, chunks, shown->chunkWidth());
                    if (left >= 0) {
                        shown->notePixelsKept(left);
                        continue;
                    }
                }
                if (v != gathered) {
                    pixel_rows::gatherRow(texels.data(), texelsOf(source, v), kind);
                    gathered = v;
                    // The next texel row a later pixel row shows is asked of memory now, so
                    // gathering it does not wait for each of its lines in turn.
                    const int nextRow = texelRowAfter(y, v);
                    if (nextRow >= vMin && nextRow <= vMax) {
                        if (painter.streamed && chunks == ShownRows::kWholeRow) next = texelsOf(source, nextRow) + spanFrom;
                        else pixel_rows::prefetchTexels(texelsOf(source, nextRow), kind);
                    }
                }
            }
            if (chunks != ShownRows::kWholeRow) {
                const int left = paintChunks(painter, rowOf(target, y), texels.data(), x0, x1, chunks, shown->chunkWidth());
                shown->notePixelsKept(left);
                continue;
            }
            if (painter.readsPixels() && y + 1 < y1) pixel_rows::prefetchPixels(rowOf(target, y + 1) + x0, count);
            painter(rowOf(target, y) + x0, texels.data(), count, next, spanTo - spanFrom + 1);
        }
        if (painter.streamed) pixel_rows::finishStreaming();
        return true;
    }

    // Turned: along each row s and t change by sx and tx a pixel, the texel by du and dv.
    // A row of pixels crosses many texel rows, each a page of a wide sheet apart: the texels
    // of a picture painting at least as many pixels (within the clip) are first copied out
    // close together.
    QuadPicture picture = source;
    TexelBounds bounds = texelBounds;
    double uStart = u0, vStart = v0;
    const long long texelCount = static_cast<long long>(uMax - uMin + 1) * (vMax - vMin + 1);
    const double painted = std::min(std::fabs(det), static_cast<double>(bottom - top) * (right - left));
    if (!plain && static_cast<double>(texelCount) <= painted) {
        const int w = uMax - uMin + 1, h = vMax - vMin + 1;
        std::vector<uint32_t>& compact = compactTexels(static_cast<size_t>(texelCount));
        for (int v = 0; v < h; ++v)
            std::memcpy(compact.data() + static_cast<size_t>(v) * w, texelsOf(source, vMin + v) + uMin, sizeof(uint32_t) * w);
        picture = QuadPicture{compact.data(), w * static_cast<int>(sizeof(uint32_t)), w, h, source.opaque};
        bounds = TexelBounds{0, w - 1, 0, h - 1};
        uStart -= uMin, vStart -= vMin;
    }
    const double sx = by / det, tx = -ay / det;
    const int64_t du = toFixed(sx * su + tx * tu), dv = toFixed(sx * sv + tx * tv);
    // The columns of a row where a linear function a + x * k lies in [0, 1), k's inverse known.
    auto inside = [](double a, double k, double inverse, double& lo, double& hi) {
        if (k > 0) {
            lo = std::max(lo, -a * inverse);
            hi = std::min(hi, (1.0 - a) * inverse);
        } else if (k < 0) {
            lo = std::max(lo, (1.0 - a) * inverse);
            hi = std::min(hi, -a * inverse);
        } else if (a < 0.0 || a >= 1.0) {
            hi = lo;
        }
    };
    const double inverseSx = sx != 0.0 ? 1.0 / sx : 0.0, inverseTx = tx != 0.0 ? 1.0 / tx : 0.0;
    // s and t at column 0 of row 0, and their change from one row to the next.
    const double cx0 = 0.5 - ox;
    const double sTop = (cx0 * by - (0.5 - oy) * bx) / det, tTop = (ax * (0.5 - oy) - ay * cx0) / det;
    const double sy = -bx / det, ty = ax / det;
    for (int y = top; y < bottom; ++y) {
        const double sRow = sTop + y * sy, tRow = tTop + y * ty;
        double lo = left, hi = right;
        inside(sRow, sx, inverseSx, lo, hi);
        inside(tRow, tx, inverseTx, lo, hi);
        const int x0 = std::max(left, static_cast<int>(ceilToInt(lo - 1e-9)));
        const int x1 = std::min(right, static_cast<int>(ceilToInt(hi - 1e-9)));
        if (x1 <= x0) continue;
        if (!plain) {
            const double s = sRow + x0 * sx, t = tRow + x0 * tx;
            gatherStepped(texels.data(), x1 - x0, toFixed(uStart + s * su + t * tu), toFixed(vStart + s * sv + t * tv), du,
                          dv, picture, bounds);
            // The texels a row further down shows, about where this row's were, are asked for now.
            if (y + kRowsAhead < bottom) {
                const double sAhead = s + kRowsAhead * sy, tAhead = t + kRowsAhead * ty;
                prefetchStepped(x1 - x0, toFixed(uStart + sAhead * su + tAhead * tu),
                                toFixed(vStart + sAhead * sv + tAhead * tv), du, dv, picture, bounds);
            }
        }
        if (painter.readsPixels() && y + 1 < bottom) pixel_rows::prefetchPixels(rowOf(target, y + 1) + x0, x1 - x0);
        painter(rowOf(target, y) + x0, texels.data(), x1 - x0);
    }
    return true;
}

bool drawSoftTriangles(const QuadTarget& target, const SDL_Rect& clip, SDL_Point origin, const QuadPicture& source,
                       const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || indexCount % 3 != 0) return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    if (!oneColour(vertices, vertexCount)) return false;
    const SDL_Color colour = vertices[0].color;
    if (colour.a == 0) return true;
    SDL_Rect area{0, 0, target.width, target.height};
    if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    const bool plain = source.pixels == nullptr;
    const double tw = plain ? 0.0 : source.width, th = plain ? 0.0 : source.height;
    TexelBounds bounds;
    if (!plain && !texelBoundsOf(vertices, vertexCount, tw, th, source.width, source.height, bounds)) return true;
    const Painter painter = painterFor(colour, source);
    std::vector<uint32_t>& texels = texelRow(static_cast<size_t>(area.w));
    if (plain && painter.copy) std::fill_n(texels.begin(), area.w, plainTexel(colour));

    for (int n = 0; n + 2 < indexCount; n += 3) {
        const int corner[3] = {indices[n], indices[n + 1], indices[n + 2]};
        const SDL_Vertex &a = vertices[corner[0]], &b = vertices[corner[1]], &c = vertices[corner[2]];
        const double ax = b.position.x - a.position.x, ay = b.position.y - a.position.y;
        const double bx = c.position.x - a.position.x, by = c.position.y - a.position.y;
        const double det = ax * by - ay * bx;
        if (std::fabs(det) < 1e-9) continue;  // no area
        const double winding = det > 0 ? 1.0 : -1.0;
        // Each edge as the line through its corners taken in index order, so triangles that
        // share an edge see the very same line; a pixel centre exactly on it belongs to the
        // one triangle on the line's positive side.
        struct Edge {
            double startX, startY, dx, dy, side;  // side: +1 or -1, whichever makes inside positive
            bool takesTies;
        };
        Edge edges[3];
        for (int e = 0; e < 3; ++e) {
            int from = corner[e], to = corner[(e + 1) % 3];
            double side = winding;
            if (from > to) std::swap(from, to), side = -side;
            const SDL_FPoint p = vertices[from].position, q = vertices[to].position;
            edges[e] = Edge{origin.x + static_cast<double>(p.x), origin.y + static_cast<double>(p.y),
                            static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y, side, side > 0};
        }
        const float minY = std::min({a.position.y, b.position.y, c.position.y});
        const float maxY = std::max({a.position.y, b.position.y, c.position.y});
        const float minX = std::min({a.position.x, b.position.x, c.position.x});
        const float maxX = std::max({a.position.x, b.position.x, c.position.x});
        const int top = std::max(area.y, static_cast<int>(std::floor(origin.y + minY)));
        const int bottom = std::min(area.y + area.h, static_cast<int>(std::ceil(origin.y + maxY)));
        const int left = std::max(area.x, static_cast<int>(std::floor(origin.x + minX)));
        const int right = std::min(area.x + area.w, static_cast<int>(std::ceil(origin.x + maxX)));
        if (top >= bottom || left >= right) continue;
        // Texture coordinates across the triangle: p = a + s (b - a) + t (c - a).
        const double su = (b.tex_coord.x - a.tex_coord.x) * tw, sv = (b.tex_coord.y - a.tex_coord.y) * th;
        const double tu = (c.tex_coord.x - a.tex_coord.x) * tw, tv = (c.tex_coord.y - a.tex_coord.y) * th;
        const double sx = by / det, tx = -ay / det;
        const int64_t du = toFixed(sx * su + tx * tu), dv = toFixed(sx * sv + tx * tv);
        const double ox = origin.x + static_cast<double>(a.position.x), oy = origin.y + static_cast<double>(a.position.y);
        for (int y = top; y < bottom; ++y) {
            int x0 = left, x1 = right;
            const double cy = y + 0.5;
            for (const Edge& e : edges) {
                // side * cross(edge, centre - start) along the row: value + x * slope.
                const double value = e.side * (e.dx * (cy - e.startY) - e.dy * (0.5 - e.startX));
                const double slope = -e.side * e.dy;
                if (slope == 0.0) {
                    if (value < 0.0 || (value == 0.0 && !e.takesTies)) x1 = x0;
                    continue;
                }
                const double at = -value / slope;  // where the row meets the edge
                if (slope > 0) {
                    const int from = static_cast<int>(e.takesTies ? ceilToInt(at) : floorToInt(at) + 1);
                    x0 = std::max(x0, from);
                } else {
                    const int to = static_cast<int>(e.takesTies ? floorToInt(at) + 1 : ceilToInt(at));
                    x1 = std::min(x1, to);
                }
            }
            if (x1 <= x0) continue;
            if (!plain) {
                const double px = x0 + 0.5 - ox, py = cy - oy;
                const double s = (px * by - py * bx) / det, t = (ax * py - ay * px) / det;
                const double u0 = a.tex_coord.x * tw + s * su + t * tu, v0 = a.tex_coord.y * th + s * sv + t * tv;
                gatherStepped(texels.data(), x1 - x0, toFixed(u0), toFixed(v0), du, dv, source, bounds);
            }
            painter(rowOf(target, y) + x0, texels.data(), x1 - x0);
        }
    }
    return true;
}

void scaleTexels(const QuadTarget& target, const QuadPicture& source, const SDL_Rect& area) {
    if (target.width <= 0 || target.height <= 0 || area.w <= 0 || area.h <= 0) return;
    std::vector<int>& columns = columnTable(static_cast<size_t>(target.width));
    const double across = static_cast<double>(area.w) / target.width, down = static_cast<double>(area.h) / target.height;
    for (int x = 0; x < target.width; ++x)
        columns[static_cast<size_t>(x)] = std::clamp(area.x + static_cast<int>(std::floor((x + 0.5) * across - kTie)),
                                                     area.x, area.x + area.w - 1);
    const pixel_rows::Columns kind = pixel_rows::classifyColumns(columns.data(), target.width);
    for (int y = 0; y < target.height; ++y) {
        const int v = std::clamp(area.y + static_cast<int>(std::floor((y + 0.5) * down - kTie)), area.y, area.y + area.h - 1);
        pixel_rows::gatherRow(rowOf(target, y), texelsOf(source, v), kind);
    }
}

}  // namespace velmora
