#pragma once
// A picture the renderer can draw, with its real size in pixels. The null renderer keeps
// only the size (read from the file's header); the SDL renderers also hold an SDL_Texture,
// which a worker decodes the file into; it is drawn once the worker is done. A sprite
// sheet's texture may hold only the parts of the sheet that screens use: the others stay
// clear, and cost no memory, until a sprite shows one of them.
// A texture may outlive its renderer: the renderer detaches its textures when it goes,
// after which they keep their size and draw nothing.
#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace velmora {

class SdlRenderer;
struct DecodeJob;

class Texture {
public:
    Texture(int width, int height, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Different for every texture made in this run (a new texture may reuse a freed
    // one's address): what was drawn with it can be compared between frames.
    uint64_t serial() const { return serial_; }
    // The file it came from (or a description for made-up textures such as text).
    const std::string& name() const { return name_; }
    // The backend texture (made now if its picture was still decoding); nullptr for the
    // null renderer, for an unreadable file, or once the renderer is gone.
    SDL_Texture* sdlTexture() const;
    // A texture loaded on demand: starts reading the pixels of area (in texture pixels; null:
    // all of it) on a worker unless they are in memory or on the way. Nothing for other
    // textures.
    void prefetch(const SDL_Rect* area = nullptr) const;
    // The same for several areas at once (an animation's frames), read in one pass.
    void prefetch(const std::vector<SDL_Rect>& areas) const;
    // Changes whenever pixels are let go: an area found read stays read while it is equal.
    uint64_t pixelsStamp() const { return pixelsStamp_; }
    // A texture loaded on demand gives its pixels back (read again when next wanted); its
    // size stays. Nothing for other textures, whose pixels cannot be read again.
    void releasePixels();
    // Whether its pixels are in memory now (as a texture or decoded, waiting).
    bool hasPixels() const { return sdl_ != nullptr || !pending_.empty(); }
    // Every pixel fully opaque: drawn at full opacity it needs no blending, which the
    // software renderer does several times faster (full-screen backgrounds).
    bool isOpaque() const {
        sdlTexture();  // known once decoded
        return opaque_;
    }

private:
    friend class SdlRenderer;
    int width_;
    int height_;
    uint64_t serial_;
    std::string name_;
    // Whether area (null: all of it) is decoded or on the way.
    bool covers(const SDL_Rect* area) const;
    // Filled on first use, hence mutable: a texture that draws is the same texture.
    mutable SDL_Texture* sdl_ = nullptr;
    mutable std::vector<std::shared_ptr<DecodeJob>> pending_;  // decodings not yet waited for
    mutable std::vector<SDL_Rect> decoded_;  // the parts decoded or on the way
    mutable bool whole_ = false;             // all of it is decoded or on the way
    mutable bool filled_ = false;            // some decoding into sdl_ succeeded
    uint64_t pixelsStamp_ = 0;
    SdlRenderer* owner_ = nullptr;
    bool onDemand_ = false;               // pixels read when wanted, and may be let go
    mutable bool unreadable_ = false;     // its file failed once: not read again
    mutable bool opaque_ = false;
    mutable bool blending_ = true;  // the blend mode last set on sdl_ (a drawing detail)
};

}  // namespace velmora
