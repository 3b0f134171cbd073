#include "platform/headless_renderer.h"

#include <SDL2/SDL.h>

#include "platform/log.h"

namespace velmora {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::create(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        log::error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        log::error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer(surface, renderer));
}

HeadlessRenderer::HeadlessRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlRenderer(renderer), surface_(surface) {}

HeadlessRenderer::~HeadlessRenderer() {
    detachTextures();
    SDL_DestroyRenderer(sdl());
    SDL_FreeSurface(surface_);
}

}  // namespace velmora
