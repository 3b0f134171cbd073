#pragma once
// What a node draws through: design points are mapped to output pixels here and quads
// handed to the renderer, which batches them by texture. Quads wholly off the output are
// dropped here, so things flying off screen cost nothing to draw.
#include "engine/affine_transform.h"
#include "engine/color.h"
#include "engine/geometry.h"

struct SDL_Vertex;

namespace velmora {

class Renderer;
class Texture;

class RenderContext {
public:
    // designToPixels maps design points (y up) to renderer pixels (y down).
    RenderContext(Renderer& renderer, const AffineTransform& designToPixels);
    // Drawing into a viewport of that many pixels: quads outside it are dropped.
    RenderContext(Renderer& renderer, const AffineTransform& designToPixels, float areaWidth, float areaHeight);

    // A textured quad: the rectangle `local` of a node's space (transform = its world
    // map) showing the texture's pixel rectangle `source` (y down, as in the file).
    // rotated: the source is stored turned 90 degrees clockwise in the atlas.
    void drawTexturedQuad(const Texture* texture, const Rect& source, bool rotated, const Rect& local,
                          const AffineTransform& transform, Color4B tint, bool flipX = false,
                          bool flipY = false);
    // A plain coloured quad over `local`.
    void drawColorQuad(const Rect& local, const AffineTransform& transform, Color4B color);
    // A textured triangle fan from the centre (first point) over the points that follow,
    // each with its texture coordinate (0..1); at most 10 points. The radial progress
    // uses it.
    void drawTexturedFan(const Texture* texture, const Vec2* points, const Vec2* uvs, int count,
                         const AffineTransform& transform, Color4B tint);

    Renderer& renderer() { return renderer_; }

private:
    // Whether pixels of the quad can land inside the output at all.
    bool onScreen(const SDL_Vertex* corners, int count) const;

    Renderer& renderer_;
    AffineTransform designToPixels_;
    float outputWidth_;
    float outputHeight_;
};

}  // namespace velmora
