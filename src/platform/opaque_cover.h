#pragma once
// Where a drawn quad surely hides what lies under it: the pixels it paints with fully
// opaque texels at full opacity. A change under such a part of a later, unchanged call
// (a sprite behind a box's opaque panel) cannot show, so it damages nothing.
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <vector>

namespace velmora {

// A rectangle of fully opaque texels inside `part` of an ARGB picture, around the part's
// centre and as large as rows of opaque texels through the centre allow; false when the
// centre texel is not opaque.
bool opaqueInterior(const uint32_t* pixels, int pitch, const SDL_Rect& part, SDL_Rect& inner);

// The pixels an upright, unmirrored quad in one colour at full opacity surely paints with
// the texels `inner` (a texel rectangle of a w x h picture) or, for a plain quad
// (`inner` null), with its colour. Pixels whose centres lie on the rectangle's edge are
// left out, and one more on every side, so rounding can never paint them otherwise.
bool quadCover(const SDL_Vertex* corners, const SDL_Rect* inner, int w, int h, SDL_Rect& cover);

// Interiors found, by picture and part; what a picture shows there is fixed until it is
// written or its pixels are let go (forget).
class OpaqueInteriors {
public:
    // nullptr when not known yet.
    const SDL_Rect* find(uint64_t serial, const SDL_Rect& part, bool& found) const;
    void keep(uint64_t serial, const SDL_Rect& part, bool found, const SDL_Rect& inner);
    void forget(uint64_t serial);

    static constexpr size_t kMaxKept = 256;

private:
    struct Entry {
        uint64_t serial;
        SDL_Rect part;
        bool found;
        SDL_Rect inner;
    };
    std::vector<Entry> entries_;
};

}  // namespace velmora
