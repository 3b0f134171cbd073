/*
 * Remembers per pixel row which texels a copy last painted, and answers each new copy with a bit
 * mask of chunks to write. paint compares and records; paintedOver and frameShown mark rectangles
 * through chunksOf. reset must size the rows first, and frameShown closes each frame.
 */
#include "platform/shown_rows.h"

#include <algorithm>

namespace velmora {
namespace {
constexpr int kLinePixels = 16;  // 64 bytes of 32-bit pixels
}  // namespace

void ShownRows::reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const int perChunk = (width_ + kChunks - 1) / kChunks;
    // Rounded up twice, so 64 chunks always cover the width: 3840 gives 60, then 64 pixels.
    chunkWidth_ = std::max(kLinePixels, (perChunk + kLinePixels - 1) / kLinePixels * kLinePixels);
    rows_.assign(static_cast<size_t>(height_), Row{});
    shownOver_.assign(static_cast<size_t>(height_), 0);
    drawnOver_.assign(static_cast<size_t>(height_), 0);
}

uint64_t ShownRows::paint(int y, const Source& source, int texelRow) {
    if (y < 0 || y >= height_) return kWholeRow;
    Row& row = rows_[static_cast<size_t>(y)];
    if (row.texelRow != texelRow || !(row.source == source)) {
        row.source = source;
        row.texelRow = texelRow;
        return kWholeRow;
    }
    // Zero means the row can be left untouched.
    return shownOver_[static_cast<size_t>(y)] | drawnOver_[static_cast<size_t>(y)];
}

uint64_t ShownRows::chunksOf(const SDL_Rect& rect, int& top, int& bottom) const {
    const int left = std::max(0, rect.x), right = std::min(width_, rect.x + rect.w);
    top = std::max(0, rect.y);
    bottom = std::min(height_, rect.y + rect.h);
    if (left >= right || top >= bottom) {
        // An empty range, so the callers' row loops do nothing.
        bottom = top;
        return 0;
    }
    const int first = left / chunkWidth_, last = (right - 1) / chunkWidth_;
    // Shifting by 64 would be undefined, hence the special case. With 64-pixel chunks, pixels 100
    // to 199 give first 1, last 3 and mask 0b1110.
    const uint64_t upToLast = last >= kChunks - 1 ? kWholeRow : (uint64_t{1} << (last + 1)) - 1;
    return upToLast & ~((uint64_t{1} << first) - 1);
}

void ShownRows::paintedOver(const SDL_Rect& rect) {
    int top = 0, bottom = 0;
    const uint64_t chunks = chunksOf(rect, top, bottom);
    for (int y = top; y < bottom; ++y) drawnOver_[static_cast<size_t>(y)] |= chunks;
}

void ShownRows::forgetRows(int from, int to) {
    for (int y = std::max(0, from); y < std::min(height_, to); ++y) rows_[static_cast<size_t>(y)].texelRow = -1;
}

void ShownRows::frameShown(const std::vector<SDL_Rect>& over) {
    // Replaced, not merged: marks missing from `over` are dropped.
    std::fill(shownOver_.begin(), shownOver_.end(), 0);
    std::fill(drawnOver_.begin(), drawnOver_.end(), 0);
    for (const SDL_Rect& rect : over) {
        int top = 0, bottom = 0;
        const uint64_t chunks = chunksOf(rect, top, bottom);
        for (int y = top; y < bottom; ++y) shownOver_[static_cast<size_t>(y)] |= chunks;
    }
}

}  // namespace velmora
