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

    // The offscreen pixels (ARGB8888), for tests that look at what was drawn.
    SDL_Surface* surface() const { return surface_; }

private:
    HeadlessRenderer(SDL_Surface* surface, SDL_Renderer* renderer);
    SDL_Surface* surface_;
};

}  // namespace velmora
