/*
 * Tracks which parts of a picture are decoded and asks the owning renderer for the rest.
 * prefetch() starts decoding early, sdlTexture() has the renderer finish it before drawing, and
 * releasePixels() lets on-demand pixels go. Without an owner none of these reaches a renderer.
 */
#include "platform/texture.h"

#include <SDL2/SDL_render.h>

#include <atomic>

#include "platform/sdl_renderer.h"

namespace velmora {

namespace {
// Atomic, so textures made on different threads still get different serials.
std::atomic<uint64_t> g_nextSerial{1};
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), serial_(g_nextSerial.fetch_add(1)), name_(std::move(name)) {}

Texture::~Texture() {
    if (owner_ != nullptr) owner_->forget(this);  // also drops a decoding still under way
    if (sdl_ != nullptr) SDL_DestroyTexture(sdl_);
}

SDL_Texture* Texture::sdlTexture() const {
    // Never drawn while a worker still writes into it.
    if (owner_ != nullptr && (!pending_.empty() || (sdl_ == nullptr && onDemand_ && !unreadable_)))
        owner_->realize(*this);
    return sdl_;
}

// One decoded part must hold the whole area: an area 20 wide lying across two parts 10 wide each
// counts as not covered.
bool Texture::covers(const SDL_Rect* area) const {
    if (whole_) return true;
    if (area == nullptr) return false;
    for (const SDL_Rect& part : decoded_)
        if (area->x >= part.x && area->y >= part.y && area->x + area->w <= part.x + part.w &&
            area->y + area->h <= part.y + part.h)
            return true;
    return false;
}

void Texture::prefetch(const SDL_Rect* area) const {
    if (!onDemand_ || owner_ == nullptr || unreadable_ || covers(area)) return;
    if (area == nullptr) {
        owner_->startDecoding(*this, nullptr);
    } else {
        const std::vector<SDL_Rect> areas{*area};
        owner_->startDecoding(*this, &areas);
    }
}

void Texture::prefetch(const std::vector<SDL_Rect>& areas) const {
    if (!onDemand_ || owner_ == nullptr || unreadable_ || whole_) return;
    for (const SDL_Rect& area : areas) {
        if (covers(&area)) continue;
        // The first uncovered area hands over the full list, covered ones included, so one call
        // serves them all.
        owner_->startDecoding(*this, &areas);
        return;
    }
}

void Texture::releasePixels() {
    if (onDemand_ && owner_ != nullptr) {
        owner_->releasePixels(*this);
        ++pixelsStamp_;
    }
}

}  // namespace velmora
