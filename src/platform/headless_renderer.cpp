/*
 * Draws with SDL's software renderer into a memory surface or, after a resize, into a target
 * texture of the new size. A null target_ means the frame is in the surface. create makes the
 * surface and the renderer and passes both to the object, whose destructor frees them.
 */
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

bool HeadlessRenderer::resizeOutput(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width == outputWidth() && height == outputHeight()) return true;
    // The software renderer's surface is fixed when it is made; a render target of the new
    // size takes the frames instead, so every texture already made stays valid.
    SDL_Texture* target = nullptr;
    // Back at the surface's own size target stays null, which SDL_SetRenderTarget takes as the
    // default target, the surface.
    if (width != surface_->w || height != surface_->h) {
        target = SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (target == nullptr) {
            log::warn(std::string("cannot resize the offscreen frame: ") + SDL_GetError());
            return false;
        }
    }
    // The renderer moves to the new target before the old one is destroyed, so it is not left
    // drawing into a freed texture.
    SDL_SetRenderTarget(sdl(), target);
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    target_ = target;
    markOutputDamaged();
    return true;
}

HeadlessRenderer::~HeadlessRenderer() {
    if (target_ != nullptr) {
        SDL_SetRenderTarget(sdl(), nullptr);
        SDL_DestroyTexture(target_);
    }
    detachTextures();
    // The software renderer draws into the surface, so the surface is freed after it.
    SDL_DestroyRenderer(sdl());
    SDL_FreeSurface(surface_);
}

}  // namespace velmora
