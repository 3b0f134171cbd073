#pragma once
// The drawing back end the engine talks to. The engine hands it triangles already in
// output pixels (y down, as SDL has them); the renderer batches consecutive triangles of
// the same texture into one SDL_RenderGeometry call. Drawing reads the scene and never
// changes it. Main thread only.
#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_render.h>
#include <memory>
#include <string>

#include "platform/texture.h"

struct SDL_Surface;

namespace velmora {

struct RenderStats {
    int batches = 0;    // SDL_RenderGeometry calls in the last frame
    int directQuads = 0;  // quads our own pixel code drew straight into a software output
    int triangles = 0;  // triangles queued in the last frame
    bool partial = false;        // only the damaged part was drawn and shown
    long long redrawnPixels = 0;  // pixels drawn again (the whole output unless partial)
    long long keptPixels = 0;     // of those, pixels a background left as the window showed them
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The size of the drawing surface in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Reads an image file (full path). nullptr when it is missing or unreadable.
    virtual std::shared_ptr<Texture> loadTexture(const std::string& path) = 0;
    // Like loadTexture, but the pixels are read only once the texture is wanted (a sprite
    // shows it, or it is drawn), and may be let go again (Texture::releasePixels): a sprite
    // sheet costs memory only while a screen uses it. Renderers keeping no pixels read the
    // size alone either way.
    virtual std::shared_ptr<Texture> loadTextureOnDemand(const std::string& path) { return loadTexture(path); }
    // Makes a texture of a surface (rendered text); the surface stays the caller's.
    virtual std::shared_ptr<Texture> createTexture(SDL_Surface* surface, const std::string& name) = 0;

    // A texture of this size whose pixels are filled in parts (a glyph atlas page), and
    // the filling of one part from a surface of the part's size. The null renderer keeps
    // no pixels: nullptr and false.
    virtual std::shared_ptr<Texture> createBlankTexture(int width, int height, const std::string& name) {
        (void)width, (void)height, (void)name;
        return nullptr;
    }
    virtual bool updateTexture(Texture& texture, const SDL_Rect& area, SDL_Surface* pixels) {
        (void)texture, (void)area, (void)pixels;
        return false;
    }

    // A frame: clear, queue triangles, then present (flushes the last batch).
    virtual void beginFrame(SDL_Color clear) = 0;
    // Queues triangles (indices into vertices, three per triangle). A null texture draws
    // plain coloured geometry.
    virtual void drawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Four corners in order top-left, top-right, bottom-right, bottom-left.
    void drawQuad(const Texture* texture, const SDL_Vertex corners[4]) {
        static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(texture, corners, 4, kQuadIndices, 6);
    }
    virtual void endFrame() = 0;
    // Draws what follows into this rectangle of the output (y down), clipped to it; nullptr
    // gives the whole output back. Clearing always clears the whole output, bars included.
    virtual void setViewport(const SDL_Rect* rect) { (void)rect; }
    // An offscreen output takes a new size (a headless resize); false where the size is the
    // window's to decide.
    virtual bool resizeOutput(int width, int height) {
        (void)width;
        (void)height;
        return false;
    }
    // A frame with nothing new to show: nothing is drawn or presented. A window waits
    // here about as long as presenting would have, so the frame loop keeps its pace
    // without spinning; offscreen renderers return at once.
    virtual void idleFrame() {}
    // Whether what is on screen was lost since the last present (the window was exposed,
    // restored or resized): the next frame must be drawn even if the scene is unchanged.
    virtual bool outputDamaged() const { return false; }
    // Ends the frame like endFrame, but first writes what it drew as a PNG. False (and
    // logged) when the file cannot be written or this renderer keeps no pixels.
    virtual bool endFrameWithScreenshot(const std::string& path) = 0;
    // Whether frames become pixels at all (the null renderer draws nothing).
    virtual bool drawsPixels() const = 0;

    virtual RenderStats lastFrameStats() const = 0;
};

}  // namespace velmora
