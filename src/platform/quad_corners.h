#pragma once
// Tests on the corners of a quad as the engine hands it over (top-left, top-right,
// bottom-right, bottom-left), shared by the software drawing, the renderer's shortcuts and
// the search for what a quad hides.
#include <SDL2/SDL_render.h>

#include <cmath>

namespace velmora {

// A side whose ends differ by less than this many pixels across it counts as straight.
constexpr float kStraightPixels = 0.01f;

// All `count` corners in the same colour.
inline bool oneColour(const SDL_Vertex* corners, int count) {
    const SDL_Color& c = corners[0].color;
    for (int i = 1; i < count; ++i) {
        const SDL_Color& o = corners[i].color;
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    return true;
}

// Every side of the quad straight across or straight down (mirrored or not).
inline bool uprightCorners(const SDL_Vertex* c) {
    return std::fabs(c[0].position.y - c[1].position.y) <= kStraightPixels &&
           std::fabs(c[3].position.y - c[2].position.y) <= kStraightPixels &&
           std::fabs(c[0].position.x - c[3].position.x) <= kStraightPixels &&
           std::fabs(c[1].position.x - c[2].position.x) <= kStraightPixels;
}

}  // namespace velmora
