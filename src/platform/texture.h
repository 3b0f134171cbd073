#pragma once
// A picture the renderer can draw, with its real size in pixels. The null renderer keeps
// only the size (read from the file's header); the SDL renderers also hold an SDL_Texture.
// A texture may outlive its renderer: the renderer detaches its textures when it goes,
// after which they keep their size and draw nothing.
#include <string>

struct SDL_Texture;

namespace velmora {

class SdlRenderer;

class Texture {
public:
    Texture(int width, int height, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The file it came from (or a description for made-up textures such as text).
    const std::string& name() const { return name_; }
    // The backend texture; nullptr for the null renderer or once the renderer is gone.
    SDL_Texture* sdlTexture() const { return sdl_; }
    // Every pixel fully opaque: drawn at full opacity it needs no blending, which the
    // software renderer does several times faster (full-screen backgrounds).
    bool isOpaque() const { return opaque_; }

private:
    friend class SdlRenderer;
    int width_;
    int height_;
    std::string name_;
    SDL_Texture* sdl_ = nullptr;
    SdlRenderer* owner_ = nullptr;
    bool opaque_ = false;
    mutable bool blending_ = true;  // the blend mode last set on sdl_ (a drawing detail)
};

}  // namespace velmora
