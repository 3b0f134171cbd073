#include "platform/scaled_copies.h"

#include <algorithm>

namespace velmora {

SDL_Texture* ScaledCopies::copyOf(uint64_t serial, SDL_Texture* picture, const SDL_Rect& source, int width,
                                  int height, uint32_t format) {
    if (picture == nullptr || width <= 0 || height <= 0) return nullptr;
    int sizes = 0;
    Entry* oldest = nullptr;
    for (Entry& e : entries_) {
        if (e.serial != serial || !SDL_RectEquals(&e.source, &source)) continue;
        if (e.width == width && e.height == height) {
            e.lastUsed = frame_;
            return e.copy;
        }
        ++sizes;
        if (oldest == nullptr || e.lastUsed < oldest->lastUsed) oldest = &e;
    }
    SDL_Texture* copy = make(picture, source, width, height, format);
    if (copy == nullptr) return nullptr;
    if (sizes >= kSizesPerPicture && oldest != nullptr) {
        SDL_DestroyTexture(oldest->copy);
        *oldest = Entry{serial, source, width, height, copy, frame_};
    } else {
        entries_.push_back(Entry{serial, source, width, height, copy, frame_});
    }
    return copy;
}

void ScaledCopies::frameDrawn() {
    ++frame_;
    const auto gone = std::remove_if(entries_.begin(), entries_.end(), [this](const Entry& e) {
        if (frame_ - e.lastUsed <= kFramesKeptUnused) return false;
        SDL_DestroyTexture(e.copy);
        return true;
    });
    entries_.erase(gone, entries_.end());
}

void ScaledCopies::forget(uint64_t serial) {
    const auto gone = std::remove_if(entries_.begin(), entries_.end(), [serial](const Entry& e) {
        if (e.serial != serial) return false;
        SDL_DestroyTexture(e.copy);
        return true;
    });
    entries_.erase(gone, entries_.end());
}

void ScaledCopies::clear() {
    for (const Entry& e : entries_) SDL_DestroyTexture(e.copy);
    entries_.clear();
}

long long ScaledCopies::bytes() const {
    long long sum = 0;
    for (const Entry& e : entries_) sum += 4LL * e.width * e.height;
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
