#pragma once
// What changed on screen between two frames, from what each frame drew: the frame's draw
// calls (texture, corners, colours) are kept and compared in order with the last frame's.
// A call that differs, appears or goes damages its box in both frames. A window then
// redraws and shows only those rectangles, so a small animation on a still screen (a
// held battle's exhaust) costs what it covers instead of a whole frame.
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

class Texture;

class FrameDamage {
public:
    // More rectangles than this are merged into their bounding box.
    static constexpr size_t kMaxRects = 8;
    // A frame damaged over more than this share of the output is drawn whole.
    static constexpr double kWholeShare = 0.4;

    struct Call {
        const Texture* texture;  // for drawing this frame again; compared by serial
        uint64_t serial;         // the texture's, 0 for plain colour
        int firstVertex, vertexCount, firstIndex, indexCount;
        SDL_Rect box;            // pixels the call may touch, output coordinates
    };

    // A new frame of this size; the last frame's calls stay for comparing.
    void begin(int width, int height);
    void add(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // Where a call surely paints opaque pixels (its box's coordinates), or false.
    using OpaqueCover = std::function<bool(const Call&, SDL_Rect&)>;

    // The rectangles to redraw, or false when the frame must be drawn whole (the first
    // frame, another size, too much changed, or forgetWhatWasShown since). With `cover`,
    // what a change leaves under the opaque part of a later call that did not change, in
    // this frame and the last alike, is no damage: it cannot show.
    bool damage(std::vector<SDL_Rect>& rects, const OpaqueCover& cover = {}) const;
    // Whether call i is the one the screen showed at i (before shown()).
    bool unchangedSinceShown(size_t i) const {
        return previousValid_ && i < calls_.size() && i < previousCalls_.size() && sameCall(calls_[i], previousCalls_[i]);
    }
    // The frame just drawn is what the screen shows now.
    void shown();
    // What is on screen is unknown (exposed, resized, a screenshot's own frame...).
    void forgetWhatWasShown() { previousValid_ = false; }

    const std::vector<Call>& calls() const { return calls_; }
    const SDL_Vertex* vertices(const Call& call) const { return &vertices_[static_cast<size_t>(call.firstVertex)]; }
    const int* indices(const Call& call) const { return &indices_[static_cast<size_t>(call.firstIndex)]; }

private:
    bool sameCall(const Call& now, const Call& before) const;

    int width_ = 0, height_ = 0;
    std::vector<Call> calls_, previousCalls_;
    std::vector<SDL_Vertex> vertices_, previousVertices_;
    std::vector<int> indices_, previousIndices_;
    int previousWidth_ = 0, previousHeight_ = 0;
    bool previousValid_ = false;
};

}  // namespace velmora
