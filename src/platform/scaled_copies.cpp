/*
 * Keeps scaled textures in a flat list searched by picture serial, source rectangle and drawn
 * size, so that repeated draws find theirs ready. On a miss copyOf has make build the texture,
 * which tries makeOwn first for ARGB and otherwise lets SDL render into a target texture. Entries
 * own their textures: replacement, ageing out in frameDrawn, forget and clear destroy the texture
 * as its entry goes. frameDrawn advances the frame_ counter that copyOf stamps on entries, so ages
 * count drawn frames rather than time.
 */
#include "platform/scaled_copies.h"

#include <algorithm>

#include "platform/soft_quad.h"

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
        // Only other sizes of this same part get here, so sizes is what kSizesPerPicture limits,
        // and oldest is the one to give up.
        ++sizes;
        if (oldest == nullptr || e.lastUsed < oldest->lastUsed) oldest = &e;
    }
    // Made before anything is evicted, so a failure leaves the kept copies alone; oldest stays
    // valid because make does not touch entries_. With three sizes kept, a fourth takes over the
    // slot of the least recently used one.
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
        // A copy last used in frame 10 survives while frame_ is at most 100 (100 - 10 = 90) and
        // goes when it reaches 101.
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
    // Counts four bytes a pixel, and 4LL makes the whole product long long. A 1280 x 720 copy adds
    // 3,686,400.
    for (const Entry& e : entries_) sum += 4LL * e.width * e.height;
    return sum;
}

SDL_Texture* ScaledCopies::makeOwn(SDL_Texture* picture, const SDL_Rect& source, int width, int height) {
    Uint32 format = 0;
    int access = 0, pictureWidth = 0, pictureHeight = 0;
    // Null here is not final: make then falls back to SDL's scaling.
    if (SDL_QueryTexture(picture, &format, &access, &pictureWidth, &pictureHeight) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (copy == nullptr) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(picture, nullptr, &from, &fromPitch) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_UnlockTexture(picture);  // the software renderer's lock only hands out its pixels
    if (SDL_LockTexture(copy, nullptr, &to, &toPitch) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    scaleTexels(QuadTarget{static_cast<uint32_t*>(to), toPitch, width, height, true},
                QuadPicture{static_cast<const uint32_t*>(from), fromPitch, pictureWidth, pictureHeight, false}, source);
    SDL_UnlockTexture(copy);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    return copy;
}

SDL_Texture* ScaledCopies::make(SDL_Texture* picture, const SDL_Rect& source, int width, int height,
                                uint32_t format) {
    // A copy our own drawing reads (ARGB) of the software renderer's own pictures is scaled
    // by our own code, so it shows the texels drawing the picture scaled would; any other
    // (one SDL copies in the output's format, another renderer's picture) by SDL.
    if (format == SDL_PIXELFORMAT_ARGB8888)
        if (SDL_Texture* own = makeOwn(picture, source, width, height)) return own;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy == nullptr) return nullptr;
    // Scaled by the very copy a frame would have made, so the pixels are the same; what the
    // renderer was drawing into and how is put back afterwards.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    // Switching the render target can change the viewport and clip, so both are saved before it.
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &clip);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureColorMod(picture, &r, &g, &b);
    SDL_GetTextureAlphaMod(picture, &a);
    SDL_GetTextureBlendMode(picture, &blend);
    // Neutral tint, full alpha and no blending carry the texels over with their own alpha;
    // otherwise the picture's current tint would be baked into a copy that later draws use too.
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    bool made = SDL_SetRenderTarget(renderer_, copy) == 0;
    made = made && SDL_RenderCopy(renderer_, picture, &source, nullptr) == 0;
    // Put back whether or not the copy worked, which is why made is examined only afterwards.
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
