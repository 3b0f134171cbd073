#pragma once
// The renderer on an SDL_Renderer: a window's (accelerated or software) or an offscreen
// software one. Triangles of one texture are gathered into reused buffers and drawn with
// one SDL_RenderGeometry call, so a frame of a few hundred sprites allocates nothing.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/frame_damage.h"
#include "platform/image_decoder.h"
#include "platform/opaque_cover.h"
#include "platform/renderer.h"
#include "platform/scaled_copies.h"
#include "platform/shown_rows.h"

namespace velmora {

class SdlRenderer : public Renderer {
public:
    // The SDL_Renderer stays the caller's, and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int outputWidth() const override;
    int outputHeight() const override;
    std::shared_ptr<Texture> loadTexture(const std::string& path) override;
    std::shared_ptr<Texture> loadTextureOnDemand(const std::string& path) override;
    std::shared_ptr<Texture> createTexture(SDL_Surface* surface, const std::string& name) override;
    std::shared_ptr<Texture> createBlankTexture(int width, int height, const std::string& name) override;
    bool updateTexture(Texture& texture, const SDL_Rect& area, SDL_Surface* pixels) override;
    void beginFrame(SDL_Color clear) override;
    void drawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void endFrame() override;
    void setViewport(const SDL_Rect* rect) override;
    bool endFrameWithScreenshot(const std::string& path) override;
    bool drawsPixels() const override { return true; }
    void idleFrame() override;
    bool outputDamaged() const override { return damaged_.load(std::memory_order_relaxed); }

    // A window's renderer shows at most one frame (drawn or idle) per this many seconds, one
    // display refresh: vsync does it where the display has it, this cadence where it has
    // none (a virtual X server), so the game never draws frames nobody can see. 0, the
    // default (offscreen), never waits.
    void setRefreshPeriod(double seconds) { refreshPeriodSeconds_ = seconds; }
    double refreshPeriod() const { return refreshPeriodSeconds_; }
    // A window's software renderer: each frame is compared with the last and only the
    // rectangles that changed are drawn again and shown (see FrameDamage).
    void showOnlyDamage(SDL_Window* window) { damageWindow_ = window; }
    // The shown picture was lost (called from the window's event watch).
    void markOutputDamaged() { damaged_.store(true, std::memory_order_relaxed); }
    RenderStats lastFrameStats() const override { return last_; }

    SDL_Renderer* sdl() const { return renderer_; }

protected:
    // Called after the last batch of a frame; a window presents here.
    virtual void present();
    // The pixels the software renderer draws into, when they may be written directly (a
    // window's surface, an offscreen one); nullptr where only SDL draws (a render target,
    // another renderer).
    virtual SDL_Surface* directSurface() const;
    // Detaches every texture; derived classes call this before destroying the SDL_Renderer.
    void detachTextures();

private:
    friend class Texture;
    void flush();
    // Draws now (what drawTriangles does without damage tracking).
    void drawNow(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                 int indexCount);
    // Draws the recorded frame: whole, or only its damaged rectangles. True when partial.
    bool drawRecorded(bool mayBePartial);
    void presentDamage();
    // SDL's software renderer fills turned triangles pixel by pixel but has a much faster
    // turned copy; a turned rectangular sprite goes that way there. False when the quad
    // is not one it can take (skewed, or its picture stored turned in the sheet).
    bool copyTurnedQuad(const Texture& texture, const SDL_Vertex* corners);
    // A scaled sprite hanging over the output's edge: SDL's software renderer would scale
    // all of it into a scratch surface of its size every frame. Such a quad is cut to the
    // output first and copied straight; false when it is not a plain upright one.
    bool hangsOverScaled(const Texture& texture, const SDL_Vertex* corners) const;
    bool copyClippedQuad(const Texture& texture, const SDL_Vertex* corners);
    // A picture drawn upright at a size other than its own is copied from a copy kept at
    // that size (see ScaledCopies); false when the quad is not one.
    bool copyPrescaled(const Texture& texture, const SDL_Vertex* corners);
    // Whether a quad draws from a kept copy (see ScaledCopies), and then the part of the
    // picture (src), where the copy goes (dst) and whether it is copied rather than blended.
    bool prescaledArea(const Texture& texture, const SDL_Vertex* corners, SDL_Rect& src, SDL_Rect& dst,
                       bool& opaque) const;
    // Triangles (a quad, or a fan; null texture: a plain shape) drawn by our own pixel code
    // straight into the software renderer's surface (see soft_quad.h); false when they are
    // not ones it takes.
    bool drawDirect(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount);
    // Where a recorded call surely paints opaque pixels (see opaque_cover.h).
    bool opaqueCover(const FrameDamage::Call& call, SDL_Rect& cover);
    // Tells the rows the window shows what the frame just drawn left over them.
    void noteWhatIsOver(bool partial);
    // What names a picture's texels (or a kept copy's, made of `part` at width x height).
    static uint64_t pictureIdentity(uint64_t serial, const SDL_Rect* part, int width, int height);
    // The pixel format of what is drawn into, so kept copies are copied without converting.
    uint32_t outputFormat() const;
    // The clear of a frame waits for its first draw: rows that opaque copies spanning the
    // whole width cover first (a full-screen background) are not cleared for nothing.
    void clearLater();
    void settleClear();
    void setBlend(const Texture& texture, bool blend);
    // Waits for the decodings under way into a texture (or, loaded on demand and never
    // read, decodes all of it here first) and makes it drawable.
    void realize(const Texture& texture);
    // Starts decoding the areas (null: all of it) that are not decoded or on the way yet.
    void startDecoding(const Texture& texture, const std::vector<SDL_Rect>* areas);
    void releasePixels(Texture& texture);
    // A texture with every pixel clear whose memory is given pages only where written.
    SDL_Texture* makeClearTexture(int width, int height);
    void dropPending(const Texture& texture);
    void forget(Texture* texture);
    // A streaming ARGB texture holding the surface's pixels.
    SDL_Texture* makeStreamingCopy(SDL_Surface* surface);
    std::shared_ptr<Texture> adopt(SDL_Texture* sdl, int width, int height, const std::string& name, bool opaque);

    SDL_Renderer* renderer_;
    bool software_ = false;
    ScaledCopies scaled_;
    bool clearPending_ = false;
    std::vector<std::pair<int, int>> coveredRows_;  // [top, bottom) drawn opaque before the clear
    std::unique_ptr<ImageDecoder> decoder_;  // started with the first file
    std::unordered_set<Texture*> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const Texture* batchTexture_ = nullptr;
    bool batchOpaqueColours_ = true;  // every vertex of the batch at full alpha
    float clipWidth_ = 0.0f;   // the area drawn into this frame, in pixels
    float clipHeight_ = 0.0f;
    RenderStats current_;
    RenderStats last_;
    // Waits for the next refresh of the cadence.
    void waitForRefresh();
    double refreshPeriodSeconds_ = 0.0;
    std::chrono::steady_clock::time_point nextRefresh_{};  // when the next frame may be shown
    std::atomic<bool> damaged_{false};
    // Damage tracking (a window's software renderer only).
    SDL_Window* damageWindow_ = nullptr;
    FrameDamage frame_;
    OpaqueInteriors interiors_;
    bool recording_ = false;
    SDL_Color clear_{0, 0, 0, 255};
    bool hasViewport_ = false, viewportMixed_ = false;
    SDL_Rect viewport_{}, shownViewport_{};
    bool shownHadViewport_ = false;
    std::vector<SDL_Rect> damageRects_;
    // What the window's rows show beneath what is drawn over them (see ShownRows), and the
    // calls of the frame on screen that were copies keeping them.
    ShownRows shownRows_;
    ShownRows* rowsForCopies_ = nullptr;  // while a whole frame is drawn
    std::vector<size_t> copyCalls_;
    std::vector<SDL_Rect> over_;
};

}  // namespace velmora
