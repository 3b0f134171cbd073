/*
 * Turns rectangles and fans given in a node's local space into coloured, textured SDL vertices in
 * pixels and passes them to the Renderer. Each draw call joins the node's world transform with
 * designToPixels_, maps the points, and drops the shape when onScreen() finds its bounds outside
 * the area. That area's size is fixed at construction, and the renderer is held by reference, so
 * it must outlive the context.
 */
#include "engine/render_context.h"

#include <SDL2/SDL_render.h>

#include <algorithm>

#include "platform/renderer.h"

namespace velmora {
namespace {

// Sizes the stack arrays in drawTexturedFan(). ProgressTimer has a limit of its own, 7, which must
// not grow past this one or its fullest fans would not be drawn.
constexpr int kMaxFanPoints = 10;

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_Vertex vertex(Vec2 pixel, SDL_Color color, float u, float v) {
    SDL_Vertex out;
    out.position = SDL_FPoint{pixel.x, pixel.y};
    out.color = color;
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

}  // namespace

RenderContext::RenderContext(Renderer& renderer, const AffineTransform& designToPixels)
    : renderer_(renderer),
      designToPixels_(designToPixels),
      outputWidth_(static_cast<float>(renderer.outputWidth())),
      outputHeight_(static_cast<float>(renderer.outputHeight())) {}

// Culling compares against 0 to areaWidth and 0 to areaHeight, so designToPixels must map into the
// viewport's own pixels, not those of the whole output.
RenderContext::RenderContext(Renderer& renderer, const AffineTransform& designToPixels, float areaWidth,
                             float areaHeight)
    : renderer_(renderer), designToPixels_(designToPixels), outputWidth_(areaWidth), outputHeight_(areaHeight) {}

// Tests the bounding box of the points, so a rotated shape near a corner may be kept although none
// of it shows, but a visible one is not dropped. count must be at least 1.
bool RenderContext::onScreen(const SDL_Vertex* corners, int count) const {
    float minX = corners[0].position.x, maxX = minX, minY = corners[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, corners[i].position.x);
        maxX = std::max(maxX, corners[i].position.x);
        minY = std::min(minY, corners[i].position.y);
        maxY = std::max(maxY, corners[i].position.y);
    }
    // Strict comparisons: a shape that merely touches the border, such as one whose right edge is
    // at x = 0, covers no pixels and is dropped.
    return maxX > 0.0f && maxY > 0.0f && minX < outputWidth_ && minY < outputHeight_;
}

void RenderContext::drawTexturedQuad(const Texture* texture, const Rect& source, bool rotated, const Rect& local,
                                     const AffineTransform& transform, Color4B tint, bool flipX, bool flipY) {
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0) return;
    // The node's transform applies first, then the step to pixels; the other order would scale and
    // flip before the node is placed.
    const AffineTransform toPixels = designToPixels_.after(transform);
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // Texture coordinates of the frame's four corners as they appear on screen.
    Vec2 tl, tr, br, bl;
    if (!rotated) {
        const float left = source.getMinX() / w, right = source.getMaxX() / w;
        const float top = source.getMinY() / h, bottom = source.getMaxY() / h;
        tl = {left, top};
        tr = {right, top};
        br = {right, bottom};
        bl = {left, bottom};
    } else {
        // Stored turned a quarter clockwise: the atlas holds height x width.
        const float left = source.getMinX() / w, right = (source.getMinX() + source.size.height) / w;
        // source keeps the upright size, so width and height trade places here. A 100 x 40 frame
        // at the origin of a 200 x 200 texture covers u 0 to 0.2 and v 0 to 0.5, with its bottom
        // left corner at (0, 0).
        const float top = source.getMinY() / h, bottom = (source.getMinY() + source.size.width) / h;
        bl = {left, top};
        br = {left, bottom};
        tl = {right, top};
        tr = {right, bottom};
    }
    // Flips exchange texture coordinates after the atlas turn is undone, so they follow the node's
    // axes for turned frames too, and the corner positions stay as they are.
    if (flipX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flipY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    const SDL_Color color = toSdl(tint);
    const SDL_Vertex corners[4] = {
        vertex(toPixels.apply({local.getMinX(), local.getMaxY()}), color, tl.x, tl.y),
        vertex(toPixels.apply({local.getMaxX(), local.getMaxY()}), color, tr.x, tr.y),
        vertex(toPixels.apply({local.getMaxX(), local.getMinY()}), color, br.x, br.y),
        vertex(toPixels.apply({local.getMinX(), local.getMinY()}), color, bl.x, bl.y),
    };
    if (onScreen(corners, 4)) renderer_.drawQuad(texture, corners);
}

void RenderContext::drawColorQuad(const Rect& local, const AffineTransform& transform, Color4B color) {
    if (color.a == 0) return;
    const AffineTransform toPixels = designToPixels_.after(transform);
    const SDL_Color c = toSdl(color);
    const SDL_Vertex corners[4] = {
        vertex(toPixels.apply({local.getMinX(), local.getMaxY()}), c, 0, 0),
        vertex(toPixels.apply({local.getMaxX(), local.getMaxY()}), c, 0, 0),
        vertex(toPixels.apply({local.getMaxX(), local.getMinY()}), c, 0, 0),
        vertex(toPixels.apply({local.getMinX(), local.getMinY()}), c, 0, 0),
    };
    // A null texture stands for plain colour, which is why the texture coordinates are all zero.
    if (onScreen(corners, 4)) renderer_.drawQuad(nullptr, corners);
}

void RenderContext::drawTexturedFan(const Texture* texture, const Vec2* points, const Vec2* uvs, int count,
                                    const AffineTransform& transform, Color4B tint) {
    // A fan above the limit is not shortened but skipped whole, which keeps the fixed arrays below
    // from overflowing.
    if (texture == nullptr || count < 3 || count > kMaxFanPoints) return;
    const AffineTransform toPixels = designToPixels_.after(transform);
    const SDL_Color color = toSdl(tint);
    SDL_Vertex vertices[kMaxFanPoints];
    int indices[(kMaxFanPoints - 2) * 3];
    for (int i = 0; i < count; ++i) vertices[i] = vertex(toPixels.apply(points[i]), color, uvs[i].x, uvs[i].y);
    if (!onScreen(vertices, count)) return;
    int n = 0;
    // Every triangle joins the centre to two neighbouring points: 5 points give (0,1,2), (0,2,3),
    // (0,3,4). The last point is not joined back to the first, so a caller wanting a closed shape
    // repeats that point at the end.
    for (int i = 1; i + 1 < count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    renderer_.drawTriangles(texture, vertices, count, indices, n);
}

}  // namespace velmora
