#pragma once
// A sprite's quad drawn straight into 32-bit pixels: the software renderer's own way for
// the shapes the game draws most (every sprite, glyph and plain box is a parallelogram).
// Pixels whose centres lie inside the quad take the nearest texel of the picture, tinted by
// the quad's colour and blended with straight alpha as SDL's blend mode does. Compared with
// going through SDL's software renderer, nothing is scaled or turned into a scratch surface
// first, a scaled sprite costs what it covers, and see-through and opaque texels cost a
// test each.
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <cstdint>

namespace velmora {

// 32-bit pixels with red, green and blue in bits 16-23, 8-15 and 0-7 (SDL's ARGB8888 and
// RGB888); alpha, when kept, in bits 24-31.
struct QuadTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0, height = 0;
    bool keepsAlpha = false;  // ARGB: alpha as blending leaves it; otherwise written opaque
};

struct QuadPicture {
    const uint32_t* pixels = nullptr;  // ARGB8888; nullptr paints the quad's colour alone
    int pitch = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every texel at full alpha: copied, not blended
    // Names these texels as they are, never other ones (0: none). With it a large opaque
    // copy into a window leaves rows the window shows already (see ShownRows).
    uint64_t identity = 0;
};

class ShownRows;

// Corners in order around the quad (top-left, top-right, bottom-right, bottom-left as the
// picture has them), positions relative to `origin` in the target, texture coordinates in
// 0..1, one colour. Only pixels inside `clip` (target coordinates) are written. False, with
// nothing drawn, when the corners are no parallelogram or differ in colour: such a shape
// is the caller's to draw. `shown`: what the target shows beneath everything drawn over it,
// kept up to date by a large opaque copy (see ShownRows).
bool drawSoftQuad(const QuadTarget& target, const SDL_Rect& clip, SDL_Point origin, const QuadPicture& source,
                  const SDL_Vertex* corners, ShownRows* shown = nullptr);

// Triangles (three indices into vertices each) of one colour, such as the fan a progress
// bar or dial is drawn with: the same pixels and texels as a quad's. Where two triangles
// share an edge each pixel on it is painted once. False, with nothing drawn, when the
// indices or colours do not do.
bool drawSoftTriangles(const QuadTarget& target, const SDL_Rect& clip, SDL_Point origin, const QuadPicture& source,
                       const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

// The part `area` of the picture scaled to fill the whole target, each pixel the texel a
// quad of the target's size drawn at a whole pixel would show, copied as it is (alpha kept):
// a copy kept at a size the picture is drawn at again and again.
void scaleTexels(const QuadTarget& target, const QuadPicture& source, const SDL_Rect& area);

}  // namespace velmora
