#pragma once
// Pictures drawn upright at a steady size other than their own (a background or a sprite
// enlarged to a 4K window), kept scaled to that size: SDL's software renderer then copies
// each frame's visible part row by row instead of scaling the whole picture again. A copy
// is made once a picture was asked for at the same size in two drawn frames in a row (a
// picture whose size is animated never gets one), is made in the format asked for (an
// opaque one in the output's, so copying it converts nothing), keeps the alpha channel,
// and goes a few drawn frames after its last use.
// Main thread only, software renderer only.
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <vector>

namespace velmora {

class ScaledCopies {
public:
    // Smaller drawn sizes than this many pixels cost little to scale: no copy.
    static constexpr long long kMinPixels = 128 * 128;
    // A blended picture gets a copy only when drawn with at least this many times its
    // pixels or at most its share of them (a 4K window doubles both sides, a 720p one
    // takes 2/3 of each); at the design size sprites scale little.
    static constexpr long long kMinEnlargement = 2;

    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies() { clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The copy of the part `source` of the picture (texture serial `serial`) scaled to
    // width x height, made now if it was asked for in the last drawn frame too; nullptr
    // while the size is not yet steady or the copy cannot be made.
    SDL_Texture* copyOf(uint64_t serial, SDL_Texture* picture, const SDL_Rect& source, int width, int height,
                        uint32_t format);
    // A frame was drawn: copies unused for a few drawn frames go.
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
        SDL_Texture* copy;  // nullptr while only asked for
        int unusedFrames;   // drawn frames since it was last asked for (0: this one)
        bool askedBefore;   // asked for in the drawn frame before this one
    };
    SDL_Texture* make(SDL_Texture* picture, const SDL_Rect& source, int width, int height, uint32_t format);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
};

}  // namespace velmora
