#pragma once
// A renderer with no window: it draws into an offscreen software surface, so a headless
// run shows real sizes and can still save screenshots. Needs no video subsystem.
#include "platform/sdl_renderer.h"

struct SDL_Surface;

namespace velmora {

class HeadlessRenderer : public SdlRenderer {
public:
    // nullptr from create() when the surface or the software renderer cannot be made.
    static std::unique_ptr<HeadlessRenderer> create(int width, int height);
    ~HeadlessRenderer() override;

    // The offscreen pixels (ARGB8888) of the size it was made with, for tests that look at
    // what was drawn; after a resize to another size the frames go to a target texture.
    SDL_Surface* surface() const { return surface_; }
    // A headless resize: frames of the new size, the textures kept.
    bool resizeOutput(int width, int height) override;

protected:
    SDL_Surface* directSurface() const override { return target_ == nullptr ? surface_ : nullptr; }

private:
    HeadlessRenderer(SDL_Surface* surface, SDL_Renderer* renderer);
    SDL_Surface* surface_;
    SDL_Texture* target_ = nullptr;  // the frame after a resize, when not the surface's size
};

}  // namespace velmora
