#pragma once
// Pictures drawn upright at a size other than their own (a background reduced to a 720p
// window, sprites reduced to it, an opaque picture enlarged by a factor other than two),
// kept scaled to that size: each frame copies (or blends) the visible part as it is instead
// of scaling it again. A picture always draws from its copy, from the first frame on, so
// what a frame shows never depends on the frames before it (a replay draws the same
// pictures as the window did). A picture keeps copies of a few sizes (one whose size is
// animated replaces the one drawn longest ago), and a copy goes once it was not drawn for
// a while. An ARGB copy of one of the software renderer's own pictures (streaming, ARGB) is
// scaled by our own code, with the texels drawing it scaled would show; any other copy is
// scaled by SDL, in the format asked for. Main thread only, software renderer.
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <vector>

namespace velmora {

class ScaledCopies {
public:
    // Smaller drawn sizes than this many pixels cost little to scale: no copy.
    static constexpr long long kMinPixels = 128 * 128;
    // A blended picture gets a copy only when drawn with at most 1/kBlendedReduction of
    // its pixels: what a small window does to every sprite (x0.44 in 720p), not what the
    // game does to a few.
    static constexpr long long kBlendedReduction = 2;
    // Sizes of one part of a picture kept at once.
    static constexpr int kSizesPerPicture = 3;
    // Drawn frames a copy outlives its last use (about a second and a half at 60 Hz): the
    // frames of a looping animation and a picture a partial redraw happened to miss keep
    // their copies; one a new screen no longer shows lets it go soon.
    static constexpr int kFramesKeptUnused = 90;

    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies() { clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The copy of the part `source` of the picture (texture serial `serial`) scaled to
    // width x height, made now unless kept; nullptr when it cannot be made.
    SDL_Texture* copyOf(uint64_t serial, SDL_Texture* picture, const SDL_Rect& source, int width, int height,
                        uint32_t format);
    // A frame was drawn: copies unused for kFramesKeptUnused drawn frames go.
    void frameDrawn();
    // The picture's pixels went (or the picture itself): its copies go too.
    void forget(uint64_t serial);
    void clear();
    // Pixel bytes held in copies.
    long long bytes() const;

private:
    struct Entry {
        uint64_t serial;
        SDL_Rect source;
        int width, height;
        SDL_Texture* copy;
        long long lastUsed;  // the drawn frame it was last asked for in
    };
    SDL_Texture* make(SDL_Texture* picture, const SDL_Rect& source, int width, int height, uint32_t format);
    // A streaming ARGB copy scaled by our own code, for a streaming ARGB picture; else nullptr.
    SDL_Texture* makeOwn(SDL_Texture* picture, const SDL_Rect& source, int width, int height);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
    long long frame_ = 0;
};

}  // namespace velmora
