#include "platform/scaled_copies.h"

#include <algorithm>

namespace velmora {
namespace {
// Drawn frames a copy outlives its last use (about a second and a half at 60 Hz): the
// frames of a looping animation and a picture a partial redraw happened to miss keep
// their copies; one a new screen no longer shows lets it go soon.
constexpr int kFramesKeptUnused = 90;
}  // namespace

SDL_Texture* ScaledCopies::copyOf(uint64_t serial, SDL_Texture* picture, const SDL_Rect& source, int width,
                                  int height, uint32_t format) {
    if (picture == nullptr || width <= 0 || height <= 0) return nullptr;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.serial == serial && SDL_RectEquals(&e.source, &source) && e.width == width && e.height == height;
    });
    if (it == entries_.end()) {
        entries_.push_back(Entry{serial, source, width, height, nullptr, 0, false});
        return nullptr;
    }
    it->unusedFrames = 0;
    if (it->copy == nullptr && it->askedBefore) it->copy = make(picture, source, width, height, format);
    return it->copy;
}

void ScaledCopies::frameDrawn() {
    for (Entry& e : entries_) {
        e.askedBefore = e.unusedFrames == 0;
        ++e.unusedFrames;
    }
    const auto gone = std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        if (e.unusedFrames <= kFramesKeptUnused) return false;
        if (e.copy != nullptr) SDL_DestroyTexture(e.copy);
        return true;
    });
    entries_.erase(gone, entries_.end());
}

void ScaledCopies::forget(uint64_t serial) {
    const auto gone = std::remove_if(entries_.begin(), entries_.end(), [serial](const Entry& e) {
        if (e.serial != serial) return false;
        if (e.copy != nullptr) SDL_DestroyTexture(e.copy);
        return true;
    });
    entries_.erase(gone, entries_.end());
}

void ScaledCopies::clear() {
    for (const Entry& e : entries_)
        if (e.copy != nullptr) SDL_DestroyTexture(e.copy);
    entries_.clear();
}

long long ScaledCopies::bytes() const {
    long long sum = 0;
    for (const Entry& e : entries_)
        if (e.copy != nullptr) sum += 4LL * e.width * e.height;
    return sum;
}

SDL_Texture* ScaledCopies::make(SDL_Texture* picture, const SDL_Rect& source, int width, int height,
                                uint32_t format) {
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy == nullptr) return nullptr;
    // Scaled by the very copy a frame would have made, so the pixels are the same; what the
    // renderer was drawing into and how is put back afterwards.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &clip);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureColorMod(picture, &r, &g, &b);
    SDL_GetTextureAlphaMod(picture, &a);
    SDL_GetTextureBlendMode(picture, &blend);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    bool made = SDL_SetRenderTarget(renderer_, copy) == 0;
    made = made && SDL_RenderCopy(renderer_, picture, &source, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureColorMod(picture, r, g, b);
    SDL_SetTextureAlphaMod(picture, a);
    SDL_SetTextureBlendMode(picture, blend);
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    return copy;
}

}  // namespace velmora
