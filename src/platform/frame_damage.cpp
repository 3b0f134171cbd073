/*
 * Compares the draw calls recorded for this frame with those of the last shown one, position by
 * position, and reduces the differences to a few screen rectangles. A frame runs through begin,
 * add for its calls, damage and then shown, which swaps the recorded lists into the previous set.
 * Changed calls contribute their boxes from both frames, trimmed by unchanged opaque calls above
 * them, clipped to the screen and merged.
 */
#include "platform/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/texture.h"

namespace velmora {
namespace {

// Filtering and rounding may touch a pixel beyond the corners.
constexpr int kMargin = 1;

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// Widened before multiplying, so the product of two large sides does not overflow int.
long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// What of `box` is left once `hidden` covers part of it, where that is one rectangle
// (`hidden` spans it across or down); the box as it is otherwise, empty when wholly hidden.
SDL_Rect uncovered(SDL_Rect box, const SDL_Rect& hidden) {
    const int right = box.x + box.w, bottom = box.y + box.h;
    const int hiddenRight = hidden.x + hidden.w, hiddenBottom = hidden.y + hidden.h;
    const bool across = hidden.x <= box.x && hiddenRight >= right, down = hidden.y <= box.y && hiddenBottom >= bottom;
    if (across && down) return SDL_Rect{box.x, box.y, 0, 0};
    // For a box at y 10 to 30 and a spanning cover at y 0 to 20, y becomes 20 and h becomes 30 -
    // 20 = 10. A cover strictly inside the box would leave two pieces, so no branch matches and
    // the box stays whole.
    if (across && hidden.y <= box.y && hiddenBottom > box.y) box.y = hiddenBottom, box.h = bottom - hiddenBottom;
    else if (across && hidden.y < bottom && hiddenBottom >= bottom) box.h = hidden.y - box.y;
    else if (down && hidden.x <= box.x && hiddenRight > box.x) box.x = hiddenRight, box.w = right - hiddenRight;
    else if (down && hidden.x < right && hiddenRight >= right) box.w = hidden.x - box.x;
    return box;
}

}  // namespace

void FrameDamage::begin(int width, int height) {
    width_ = width;
    height_ = height;
    calls_.clear();
    vertices_.clear();
    indices_.clear();
}

void FrameDamage::add(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) {
    // The first vertex seeds the bounds, so a call needs at least one vertex.
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    // Corners at x 10.2 and 20.5 give x = 10 - 1 = 9 and w = (21 - 10) + 2 = 13, so the box covers
    // pixels 9 up to 22.
    const SDL_Rect box{static_cast<int>(std::floor(minX)) - kMargin, static_cast<int>(std::floor(minY)) - kMargin,
                       static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2 * kMargin,
                       static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2 * kMargin};
    // The offsets are read before the data is appended below, so they point at this call's own
    // vertices and indices.
    calls_.push_back(Call{texture, texture != nullptr ? texture->serial() : 0, static_cast<int>(vertices_.size()),
                          vertexCount, static_cast<int>(indices_.size()), indexCount, box});
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
}

bool FrameDamage::sameCall(const Call& now, const Call& before) const {
    // The first offsets are not compared: an earlier call with more vertices shifts them without
    // changing what this call draws.
    if (now.serial != before.serial || now.vertexCount != before.vertexCount || now.indexCount != before.indexCount)
        return false;
    for (int i = 0; i < now.vertexCount; ++i)
        if (!sameVertex(vertices_[static_cast<size_t>(now.firstVertex + i)],
                        previousVertices_[static_cast<size_t>(before.firstVertex + i)]))
            return false;
    return std::memcmp(&indices_[static_cast<size_t>(now.firstIndex)],
                       &previousIndices_[static_cast<size_t>(before.firstIndex)],
                       sizeof(int) * static_cast<size_t>(now.indexCount)) == 0;
}

bool FrameDamage::damage(std::vector<SDL_Rect>& rects, const OpaqueCover& cover) const {
    rects.clear();
    if (!previousValid_ || width_ != previousWidth_ || height_ != previousHeight_ || width_ <= 0 || height_ <= 0)
        return false;
    const SDL_Rect screen{0, 0, width_, height_};
    auto addBox = [&](SDL_Rect box) {
        SDL_Rect inside;
        // A box wholly off the screen adds nothing.
        if (!SDL_IntersectRect(&box, &screen, &inside)) return;
        // Touching or overlapping rectangles become one.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                // Grown by a pixel, neighbours that only touch also intersect: x 0 to 10 reaches
                // 11 and so meets x 10 to 20.
                SDL_Rect grown{rects[i].x - kMargin, rects[i].y - kMargin, rects[i].w + 2 * kMargin,
                               rects[i].h + 2 * kMargin};
                if (SDL_HasIntersection(&grown, &inside)) {
                    inside = unite(inside, rects[i]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                    merged = true;
                    // The larger rectangle may now reach ones already passed over, so the scan
                    // starts again. Each merge removes an entry, so this ends.
                    break;
                }
            }
        }
        rects.push_back(inside);
    };
    // Calls are matched by index alone. One inserted in the middle shifts those behind it, and
    // they are then compared with their former neighbours.
    const size_t common = std::min(calls_.size(), previousCalls_.size());
    std::vector<bool> changed(common);
    size_t firstChanged = common;
    SDL_Rect changedArea{0, 0, 0, 0};
    for (size_t i = 0; i < common; ++i) {
        changed[i] = !sameCall(calls_[i], previousCalls_[i]);
        if (!changed[i]) continue;
        firstChanged = std::min(firstChanged, i);
        // An area of zero means no change was found yet; the margin keeps real boxes from being
        // empty.
        changedArea = area(changedArea) == 0 ? unite(calls_[i].box, previousCalls_[i].box)
                                             : unite(changedArea, unite(calls_[i].box, previousCalls_[i].box));
    }
    // The opaque parts of unchanged calls drawn after a change and reaching into it.
    struct Hiding {
        size_t index;
        SDL_Rect rect;
    };
    std::vector<Hiding> hiding;
    // Only calls drawn after a change can hide it, so the search starts behind the first one. The
    // cover callback is asked last, just for calls that pass the cheaper tests.
    if (cover)
        for (size_t j = firstChanged + 1; j < common; ++j) {
            SDL_Rect rect;
            if (!changed[j] && SDL_HasIntersection(&calls_[j].box, &changedArea) && cover(calls_[j], rect))
                hiding.push_back(Hiding{j, rect});
        }
    auto visiblePart = [&](SDL_Rect box, size_t index) {
        // Each cut may let another span what is left: a few rounds settle it.
        for (int round = 0; round < 3 && box.w > 0 && box.h > 0; ++round)
            for (const Hiding& h : hiding)
                if (h.index > index) box = uncovered(box, h.rect);
        return box;
    };
    for (size_t i = 0; i < common; ++i) {
        if (!changed[i]) continue;
        // A hiding call is the same in both frames, so it may trim the old box as well as the new
        // one.
        const SDL_Rect now = visiblePart(calls_[i].box, i), before = visiblePart(previousCalls_[i].box, i);
        if (now.w > 0 && now.h > 0) addBox(now);
        if (before.w > 0 && before.h > 0) addBox(before);
    }
    // Past the common length a call exists in only one frame, and the hiding calls all have lower
    // indices, so its box is added untrimmed.
    for (size_t i = common; i < calls_.size(); ++i) addBox(calls_[i].box);
    for (size_t i = common; i < previousCalls_.size(); ++i) addBox(previousCalls_[i].box);
    if (rects.size() > kMaxRects) {
        SDL_Rect all = rects[0];
        for (const SDL_Rect& r : rects) all = unite(all, r);
        rects.assign(1, all);
    }
    long long damaged = 0;
    for (const SDL_Rect& r : rects) damaged += area(r);
    // On a 1000 by 500 screen the limit is 0.4 * 500000 = 200000 pixels; beyond it the answer is
    // false although rects stays filled. With no differences rects is empty and the answer is
    // true.
    return static_cast<double>(damaged) <= kWholeShare * static_cast<double>(area(screen));
}

void FrameDamage::shown() {
    // Swapping reuses the storage of both frames. The current lists then hold the older frame
    // until begin clears them, so damage and calls must be used before this.
    std::swap(calls_, previousCalls_);
    std::swap(vertices_, previousVertices_);
    std::swap(indices_, previousIndices_);
    previousWidth_ = width_;
    previousHeight_ = height_;
    previousValid_ = true;
}

}  // namespace velmora
