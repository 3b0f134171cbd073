/*
 * Draws text into ARGB surfaces and measures it, using font faces that are opened once per path,
 * size and outline and kept until the cache is destroyed. face() is the gate to the font library:
 * it loads and starts it on demand, so ttf_ may be used only after a face has come back non-null.
 * render() stacks shadow, outline and fill, and measure() has to follow the same layout rules to
 * give matching sizes. Surfaces handed out belong to the caller, who frees them; the faces stay
 * with the cache.
 */
#include "platform/font_cache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <set>

#include "platform/line_breaks.h"
#include "platform/log.h"
#include "platform/ttf_library.h"

namespace velmora {
namespace {

// Takes over the surface passed in: it is either returned as it is or freed after the conversion,
// so the caller may go on with the result only. A failed conversion gives nullptr.
SDL_Surface* toArgb(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// align is 1 for centred, 2 for right and anything else for left; it matters only on the wrapped
// path, since a single line fills its own surface.
SDL_Surface* renderLines(const TtfApi& ttf, TTF_Font* font, const std::string& text, SDL_Color color, int wrapWidth,
                         int align) {
    const bool multiline = wrapWidth > 0 || text.find('\n') != std::string::npos;
    if (!multiline) return toArgb(ttf.renderUtf8Blended(font, text.c_str(), color));
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    // The library opened at run time can be older than the headers, so the pointer is tested as
    // well as the version. The alignment is a state of the shared face, hence set again before
    // each wrapped draw.
    if (ttf.setFontWrappedAlign != nullptr)
        ttf.setFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT));
#else
    (void)align;
#endif
    return toArgb(
        ttf.renderUtf8BlendedWrapped(font, text.c_str(), color, static_cast<Uint32>(std::max(0, wrapWidth))));
}

// Copies src onto dst at (x, y), blending by src's alpha.
void blendOnto(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // This mode also builds up the target's alpha, so layers drawn on a transparent surface stay
    // visible when that surface is drawn in turn.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect where{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &where);
}

// The fonts have no glyph for a tab, which the font library would draw as a box; texts use
// tabs only to indent, so each stands for this many blanks.
constexpr int kBlanksPerTab = 4;

std::string tabsAsBlanks(const std::string& text) {
    if (text.find('\t') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\t')
            out.append(kBlanksPerTab, ' ');
        else
            out.push_back(c);
    }
    return out;
}

SDL_Surface* blankSurface(int w, int h) {
    // Sizes below 1 are raised, so an empty area still gives a surface of one transparent pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s != nullptr) SDL_FillRect(s, nullptr, 0);
    return s;
}

}  // namespace

FontCache::FontCache(TtfLibrary& library) : library_(library) {}

FontCache::~FontCache() {
    // Faces must be closed before the library quits. The map has entries only once ttf_ is set, so
    // an unused cache touches neither.
    for (auto& [key, face] : faces_) ttf_->closeFont(face);
    faces_.clear();
    if (initialised_) ttf_->quit();
}

FontCache& FontCache::shared() {
    static FontCache cache(TtfLibrary::shared());
    return cache;
}

// The face returned is shared and must not be closed by the caller. Failures are not cached: the
// next call tries again.
TTF_Font* FontCache::face(const std::string& path, int size, int outline) {
    if (!initialised_) {
        // Opened by the first text (or earlier, beside the first screen: TtfLibrary).
        ttf_ = library_.api();
        if (ttf_ == nullptr) {
            if (!missingReported_) log::error("no text can be drawn: " + library_.missingText());
            missingReported_ = true;
            return nullptr;
        }
        if (ttf_->init() != 0) {
            log::error(std::string("cannot start the font library: ") + SDL_GetError());
            return nullptr;
        }
        initialised_ = true;
    }
    // The outline is part of the key because it is set on the face itself; a shared face would
    // make the fill as fat as its rim.
    const auto key = std::make_tuple(path, size, outline);
    if (const auto it = faces_.find(key); it != faces_.end()) return it->second;
    TTF_Font* font = ttf_->openFont(path.c_str(), std::max(1, size));
    if (font == nullptr) {
        // Reported once per path, whatever the sizes asked for, as text may be drawn every frame.
        static std::set<std::string> reported;
        if (reported.insert(path).second) log::warn("cannot open font " + path + ": " + SDL_GetError());
        return nullptr;
    }
    if (outline > 0) ttf_->setFontOutline(font, outline);
    faces_[key] = font;
    return font;
}

SDL_Surface* FontCache::render(const std::string& rawText, const TextStyle& style) {
    if (rawText.empty()) return nullptr;
    std::string text = tabsAsBlanks(rawText);
    TTF_Font* fill = face(style.fontPath, style.size);
    if (fill == nullptr) return nullptr;
    if (style.wrapWidth > 0) {
        // The breaks are chosen here, measured in the widest face drawn (the outline's), so
        // the font library only follows them and the fill and its rim break alike.
        TTF_Font* widest = style.outline > 0 ? face(style.fontPath, style.size, style.outline) : fill;
        if (widest == nullptr) widest = fill;
        text = breakLines(text, style.wrapWidth, [this, widest](const std::string& piece) {
            int w = 0, h = 0;
            // A piece that cannot be measured counts as 0 wide.
            return ttf_->sizeUtf8(widest, piece.c_str(), &w, &h) == 0 ? w : 0;
        });
    }
    SDL_Surface* body = renderLines(*ttf_, fill, text, style.color, style.wrapWidth, style.align);
    if (body == nullptr) return nullptr;

    // The outline is the same text drawn fatter behind the fill, centred on it.
    if (style.outline > 0) {
        TTF_Font* fat = face(style.fontPath, style.size, style.outline);
        SDL_Surface* rim = fat != nullptr ? renderLines(*ttf_, fat, text, style.outlineColor, style.wrapWidth, style.align)
                                          : nullptr;
        // An outline of 2 makes the rim 4 pixels wider and higher than the fill, so the fill goes
        // at (2, 2). The rim surface then becomes the result; without one the plain fill is kept.
        if (rim != nullptr) {
            blendOnto(body, rim, style.outline, style.outline);
            SDL_FreeSurface(body);
            body = rim;
        }
    }
    if (!style.shadow || (style.shadowDx == 0 && style.shadowDy == 0)) return body;

    // The shadow: the text's shape in the shadow colour, moved by the offset, under it.
    SDL_Surface* shade = SDL_ConvertSurfaceFormat(body, SDL_PIXELFORMAT_ARGB8888, 0);
    if (shade == nullptr) return body;
    SDL_LockSurface(shade);
    for (int y = 0; y < shade->h; ++y) {
        // Rows are stepped by pitch in bytes, since a row may be padded beyond its w pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shade->pixels) + y * shade->pitch);
        for (int x = 0; x < shade->w; ++x) {
            // The top byte is the alpha. A pixel of 200 under a shadow alpha of 128 becomes 200 *
            // 128 / 255 = 100, so soft edges stay soft.
            const Uint32 alpha = (row[x] >> 24) * style.shadowColor.a / 255;
            row[x] = (alpha << 24) | (Uint32{style.shadowColor.r} << 16) | (Uint32{style.shadowColor.g} << 8) |
                     Uint32{style.shadowColor.b};
        }
    }
    SDL_UnlockSurface(shade);
    const int dx = style.shadowDx, dy = style.shadowDy;
    SDL_Surface* out = blankSurface(body->w + std::abs(dx), body->h + std::abs(dy));
    if (out != nullptr) {
        // The canvas has grown by the offset's size, and a negative part moves the text instead of
        // the shadow. With an offset of (3, -2) the shadow lands at (3, 0) and the text at (0, 2).
        blendOnto(shade, out, std::max(dx, 0), std::max(dy, 0));
        blendOnto(body, out, std::max(-dx, 0), std::max(-dy, 0));
    }
    SDL_FreeSurface(shade);
    SDL_FreeSurface(body);
    return out;
}

namespace {
// Encodes one code point as one to four UTF-8 bytes, six bits in each trailing byte: 0x20AC
// becomes E2 82 AC.
std::string utf8Of(uint32_t codepoint) {
    std::string out;
    if (codepoint < 0x80) {
        out += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        out += static_cast<char>(0xc0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3f));
    } else if (codepoint < 0x10000) {
        out += static_cast<char>(0xe0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codepoint & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (codepoint >> 18));
        out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codepoint & 0x3f));
    }
    return out;
}
}  // namespace

SDL_Surface* FontCache::renderGlyphMask(const std::string& path, int size, int outline, uint32_t codepoint) {
    TTF_Font* font = face(path, size, outline);
    if (font == nullptr) return nullptr;
    // Drawn in opaque white, so the glyph's shape is carried by the alpha alone.
    return toArgb(ttf_->renderUtf8Blended(font, utf8Of(codepoint).c_str(), SDL_Color{255, 255, 255, 255}));
}

int FontCache::advance(const std::string& path, int size, uint32_t codepoint) {
    TTF_Font* font = face(path, size);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, step = 0;
    // A missing face or glyph gives an advance of 0; the glyph's box is asked for but not used.
    if (font == nullptr || ttf_->glyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &step) != 0) return 0;
    return step;
}

int FontCache::kerning(const std::string& path, int size, uint32_t previous, uint32_t codepoint) {
    TTF_Font* font = face(path, size);
    return font != nullptr ? ttf_->kerningSizeGlyphs32(font, previous, codepoint) : 0;
}

bool FontCache::measure(const std::string& rawText, const TextStyle& style, int& width, int& height) {
    const std::string text = tabsAsBlanks(rawText);
    TTF_Font* fill = face(style.fontPath, style.size);
    if (fill == nullptr) {
        width = height = 0;
        return false;
    }
    // render() gives no surface for empty text, so it is handled here: no width, but the height of
    // a line. A font height of 20 with an outline of 2 and a shadow 3 down gives 20 + 4 + 3 = 27.
    if (text.empty()) {
        width = 0;
        height = ttf_->fontHeight(fill) + 2 * std::max(0, style.outline) + (style.shadow ? std::abs(style.shadowDy) : 0);
        return true;
    }
    // Must be the same test as in renderLines, or the size would belong to another layout.
    const bool multiline = style.wrapWidth > 0 || text.find('\n') != std::string::npos;
    if (!multiline) {
        // One line: the font's own measure, as render lays it out, without drawing.
        TTF_Font* sized = style.outline > 0 ? face(style.fontPath, style.size, style.outline) : fill;
        int w = 0, h = 0;
        // The outlined face's measure already includes the rim, so only the shadow is added. If
        // measuring fails, the text is drawn below instead.
        if (sized != nullptr && ttf_->sizeUtf8(sized, text.c_str(), &w, &h) == 0) {
            const bool shadowed = style.shadow && (style.shadowDx != 0 || style.shadowDy != 0);
            width = w + (shadowed ? std::abs(style.shadowDx) : 0);
            height = h + (shadowed ? std::abs(style.shadowDy) : 0);
            return true;
        }
    }
    // Wrapped or multi-line text is drawn in full just to read its size, which costs as much as a
    // render.
    SDL_Surface* surface = render(text, style);
    if (surface == nullptr) {
        width = height = 0;
        return false;
    }
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace velmora
