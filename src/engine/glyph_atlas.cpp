/*
 * Packs glyph masks into pages row by row, with separate pages for each font path, size and
 * outline. glyph answers from the face's map or renders a mask, has place reserve a spot and
 * uploads it there. The shelf fields describe only the last page, so earlier pages are not filled
 * further.
 */
#include "engine/glyph_atlas.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/font_cache.h"
#include "platform/renderer.h"

namespace velmora {

GlyphAtlas::GlyphAtlas(Renderer& renderer) : renderer_(renderer) {}

size_t GlyphAtlas::pageCount() const {
    size_t n = 0;
    for (const auto& [key, face] : faces_) n += face.pages.size();
    return n;
}

bool GlyphAtlas::place(Face& face, int w, int h, SDL_Rect& where) {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
    // At shelfX 240 a glyph 20 wide would end at 261 with its padding, past 256, so it starts a
    // new shelf.
    const bool fitsRow = face.shelfX + w + kPadding <= kPageSize;
    if (!face.pages.empty() && !fitsRow) {
        // The next shelf down.
        face.shelfY += face.shelfHeight + kPadding;
        face.shelfX = kPadding;
        face.shelfHeight = 0;
    }
    if (face.pages.empty() || face.shelfY + h + kPadding > kPageSize) {
        auto page = renderer_.createBlankTexture(kPageSize, kPageSize, "glyphs");
        if (!page) return false;
        face.pages.push_back(std::move(page));
        face.shelfX = kPadding;
        face.shelfY = kPadding;
        face.shelfHeight = 0;
    }
    where = SDL_Rect{face.shelfX, face.shelfY, w, h};
    face.shelfX += w + kPadding;
    face.shelfHeight = std::max(face.shelfHeight, h);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(const std::string& fontPath, int size, int outline, uint32_t codepoint) {
    if (!renderer_.drawsPixels()) return nullptr;
    Face& face = faces_[std::make_tuple(fontPath, size, outline)];
    if (const auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) return &it->second;
    SDL_Surface* mask = FontCache::shared().renderGlyphMask(fontPath, size, outline, codepoint);
    if (mask == nullptr) return nullptr;
    Glyph glyph;
    SDL_Rect where{};
    // place has to run first, since it may add the page that pages.back() then names.
    const bool placed = place(face, mask->w, mask->h, where) && renderer_.updateTexture(*face.pages.back(), where, mask);
    SDL_FreeSurface(mask);
    // Too big for a page (titles in huge type): such text is drawn whole instead.
    if (!placed) return nullptr;
    glyph.page = face.pages.back();
    glyph.source = where;
    // Map entries do not move, so the pointer stays valid while more glyphs are added.
    return &face.glyphs.emplace(codepoint, std::move(glyph)).first->second;
}

}  // namespace velmora
