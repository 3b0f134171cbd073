#include "platform/texture.h"

#include <SDL2/SDL_render.h>

#include <atomic>

#include "platform/sdl_renderer.h"

namespace velmora {

namespace {
std::atomic<uint64_t> g_nextSerial{1};
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), serial_(g_nextSerial.fetch_add(1)), name_(std::move(name)) {}

Texture::~Texture() {
    if (owner_ != nullptr) owner_->forget(this);  // also drops a decoding still under way
    if (sdl_ != nullptr) SDL_DestroyTexture(sdl_);
}

SDL_Texture* Texture::sdlTexture() const {
    if (sdl_ == nullptr && owner_ != nullptr && (pending_ || (onDemand_ && !unreadable_))) owner_->realize(*this);
    return sdl_;
}

void Texture::prefetch() const {
    if (onDemand_ && owner_ != nullptr && sdl_ == nullptr && !pending_ && !unreadable_) owner_->startDecoding(*this);
}

void Texture::releasePixels() {
    if (onDemand_ && owner_ != nullptr) owner_->releasePixels(*this);
}

}  // namespace velmora
