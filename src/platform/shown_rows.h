#pragma once
// What each row of a window shows beneath everything drawn over it: the texel row of the
// big opaque copy (a battle's background) painted there last. The background scrolls less
// than a row of its picture a frame, so from one frame to the next many of its rows show
// the same texels again; a whole frame redrawn leaves such rows as they are, except where
// something else was drawn over them then or before the copy now. The window's memory is
// the one cost left of a large window's frame, and this is a third of it at 3840x2160.
//
// A row counts as known only from a copy's own painting: a clear or anything that is no
// such copy makes its part of the row unknown again (a chunk of the row at a time).
#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <vector>

namespace velmora {

class ShownRows {
public:
    // How a copy lays a texel row along the pixels: which picture (an identity never
    // given to other pixels), the columns it spans and which texel each column shows.
    struct Source {
        uint64_t picture = 0;
        int from = 0, to = 0;  // pixels [from, to)
        uint64_t columns = 0;  // the texel each pixel shows, hashed
        bool operator==(const Source&) const = default;
    };

    // Numbers folded into one (64-bit FNV-1a): how a copy's layout and a kept copy's picture
    // are named.
    static constexpr uint64_t kHashStart = 14695981039346656037ull;
    static uint64_t hashIn(uint64_t hash, int value) {
        return (hash ^ static_cast<uint32_t>(value)) * 1099511628211ull;
    }

    static constexpr int kChunks = 64;  // per row, a bit each
    static constexpr uint64_t kWholeRow = ~uint64_t{0};

    // Nothing is known of a window of this size (its first frame, a resize, an expose).
    void reset(int width, int height);
    bool knows(int width, int height) const { return width == width_ && height == height_ && width > 0; }
    // The pixels a chunk spans: a whole number of cache lines.
    int chunkWidth() const { return chunkWidth_; }

    // Row y is painted by a copy showing texel row `texelRow` laid out as `source`: the
    // chunks of it that must be written (kWholeRow unless it showed just that), and from now
    // the row is known to show it.
    uint64_t paint(int y, const Source& source, int texelRow);
    // Copies that painted rows so far (the renderer tells by it which calls were copies).
    long long copies() const { return copies_; }
    void noteCopy() { ++copies_; }
    // Pixels copies left as they were shown, all told.
    long long keptPixels() const { return keptPixels_; }
    void notePixelsKept(long long pixels) { keptPixels_ += pixels; }

    // Something else paints this rectangle in this frame: copies later in the frame write
    // it again, and so do the next frame's.
    void paintedOver(const SDL_Rect& rect);
    // Rows [from, to) were cleared: what they showed is unknown.
    void forgetRows(int from, int to);
    // The frame is shown. `over`: every rectangle of the window drawn by something other
    // than a copy that still shows (the frame's other calls, and rectangles drawn again in
    // a frame drawn in part); the next frame's copies write them again.
    void frameShown(const std::vector<SDL_Rect>& over);

private:
    struct Row {
        Source source;
        int texelRow = -1;  // -1: unknown
    };
    uint64_t chunksOf(const SDL_Rect& rect, int& top, int& bottom) const;

    int width_ = 0, height_ = 0, chunkWidth_ = 1;
    long long copies_ = 0, keptPixels_ = 0;
    std::vector<Row> rows_;
    std::vector<uint64_t> shownOver_;  // drawn over in the frame on screen
    std::vector<uint64_t> drawnOver_;  // drawn over so far in this frame
};

}  // namespace velmora
