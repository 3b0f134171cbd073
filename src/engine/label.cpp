/*
 * Turns a text and its style into something to draw and a content size. Setters change a field and
 * call refresh, which throws the old drawing away and builds a new one: measurements only, quads
 * from the glyph atlas, or one texture of the whole text. draw then paints the quads if there are
 * any, otherwise the texture. The atlas is used only once setString has changed the text, and a
 * glyph it cannot supply sends the label back to the texture.
 */
#include "engine/label.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/render_context.h"
#include "engine/resource_root.h"
#include "platform/font_cache.h"
#include "platform/font_finder.h"
#include "platform/renderer.h"

namespace velmora {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The characters of a UTF-8 text; a broken byte stands for itself.
std::vector<uint32_t> utf8Codepoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        // The lead byte keeps its low bits: C3 A9 has extra 1, so C3 gives 03 and A9 adds 29 hex,
        // making E9.
        uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
        // A sequence cut off by the end of the text counts as broken, so the loop never reads past
        // it.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; k <= extra && ok; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        // Only one byte is passed over, so a good character right after a bad lead byte is still
        // decoded.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

Label::Label() { setAnchorPoint(kCentre); }
Label::~Label() = default;

// Fields are set directly with one refresh at the end, leaving textChanges_ at 0, so a new label
// is first drawn as a whole text.
std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto label = std::make_shared<Label>();
    label->text_ = text;
    label->fontSize_ = fontSize;
    label->fontPath_ = findFont(fontFile, resources::root());
    label->refresh();
    return label;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                                   float fontSize) {
    // Any family name is the system font; a file name is still honoured.
    return createWithTTF(text, isFontFileName(fontName) ? fontName : std::string("system"), fontSize);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // Raised before refresh, which reads it to choose between glyph quads and a texture. The other
    // setters leave it alone.
    ++textChanges_;
    refresh();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    refresh();
}

void Label::enableOutline(Color4B color, int size) {
    // Compares the clamped size, as a negative one is stored as 0.
    if (outline_ == std::max(0, size) && outlineColor_ == color) return;
    outline_ = std::max(0, size);
    outlineColor_ = color;
    refresh();
}

void Label::enableShadow(Color4B color, Size offset, int) {
    if (shadow_ && shadowOffset_ == offset && shadowColor_ == color) return;
    shadow_ = true;
    shadowOffset_ = offset;
    shadowColor_ = color;
    refresh();
}

void Label::disableEffects() {
    outline_ = 0;
    shadow_ = false;
    refresh();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    refresh();
}

void Label::setFont(const std::string& fontNameOrFile) {
    fontPath_ = findFont(isFontFileName(fontNameOrFile) ? fontNameOrFile : std::string("system"), resources::root());
    refresh();
}

void Label::setWidth(float width) {
    width_ = std::max(0.0f, width);
    refresh();
}

void Label::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    refresh();
}

void Label::refresh() {
    TextStyle style;
    style.fontPath = fontPath_;
    style.size = static_cast<int>(std::lround(fontSize_));
    style.color = toSdl(textColor_);
    style.outline = outline_;
    style.outlineColor = toSdl(outlineColor_);
    style.shadow = shadow_;
    style.shadowDx = static_cast<int>(std::lround(shadowOffset_.width));
    style.shadowDy = static_cast<int>(std::lround(-shadowOffset_.height));  // y up to y down
    style.shadowColor = toSdl(shadowColor_);
    style.wrapWidth = static_cast<int>(width_);
    style.align = static_cast<int>(alignment_);

    // Cleared first, so none of the early returns below leaves an old picture behind.
    texture_.reset();
    glyphs_.clear();
    scene_revision::bump();
    FontCache& fonts = FontCache::shared();
    Director* director = Director::current();
    const bool drawn = director != nullptr && director->getRenderer().drawsPixels();
    if (text_.empty() || !drawn) {
        // Sizes only: the null renderer shows nothing, but screens still lay text out.
        int w = 0, h = 0;
        fonts.measure(text_, style, w, h);
        setContentSize({static_cast<float>(w), static_cast<float>(h)});
        return;
    }
    // A tab has no glyph of its own: the whole-text drawing turns it into blanks.
    const bool oneLine = width_ <= 0.0f && text_.find('\n') == std::string::npos && text_.find('\t') == std::string::npos;
    // A false result leaves glyphs_ empty and falls through to the whole-text drawing.
    if (textChanges_ > 0 && oneLine && layOutGlyphs(style)) return;
    SDL_Surface* surface = fonts.render(text_, style);
    if (surface == nullptr) {
        setContentSize({});
        return;
    }
    setContentSize({static_cast<float>(surface->w), static_cast<float>(surface->h)});
    texture_ = director->getRenderer().createTexture(surface, "text:" + text_);
    SDL_FreeSurface(surface);
}

bool Label::layOutGlyphs(const TextStyle& style) {
    FontCache& fonts = FontCache::shared();
    GlyphAtlas& atlas = Director::current()->getGlyphAtlas();
    int w = 0, h = 0;
    if (!fonts.measure(text_, style, w, h)) return false;
    const std::vector<uint32_t> codepoints = utf8Codepoints(text_);
    const int o = style.outline;
    const int dx = style.shadowDx, dy = style.shadowDy;
    const bool shadowed = style.shadow && (dx != 0 || dy != 0);
    // Where the unshadowed text starts, as the whole-text drawing puts it.
    const float bx = shadowed ? static_cast<float>(std::max(-dx, 0)) : 0.0f;
    // Both offsets are y down here. With dx -3 and dy 2, bx is 3 and by is 0: the text moves right
    // so that its shadow starts at x 0.
    const float by = shadowed ? static_cast<float>(std::max(-dy, 0)) : 0.0f;
    // Kept as three layers, joined at the end with fills last, so that a rim or shadow never
    // covers the fill of a neighbouring character.
    std::vector<GlyphQuad> shadows, rims, fills;
    auto quad = [](const GlyphAtlas::Glyph& g, float x, float y, Color4B colour) {
        return GlyphQuad{g.page, x, y, static_cast<float>(g.source.w), static_cast<float>(g.source.h),
                         static_cast<float>(g.source.x), static_cast<float>(g.source.y), colour};
    };
    float pen = 0.0f;
    uint32_t previous = 0;
    for (uint32_t cp : codepoints) {
        // Kerning needs a pair, so the first character has none.
        if (previous != 0) pen += static_cast<float>(fonts.kerning(style.fontPath, style.size, previous, cp));
        const GlyphAtlas::Glyph* fill = atlas.glyph(style.fontPath, style.size, 0, cp);
        const GlyphAtlas::Glyph* rim = o > 0 ? atlas.glyph(style.fontPath, style.size, o, cp) : nullptr;
        // One missing glyph gives up the whole layout; the quads so far are locals, so nothing
        // half done is kept.
        if (fill == nullptr || (o > 0 && rim == nullptr)) return false;
        const float off = static_cast<float>(o);
        // The fill sits o pixels inside the rim's corner: with outline 2, no shadow and the pen at
        // 10, rim x is 10 and fill x is 12.
        fills.push_back(quad(*fill, bx + pen + off, by + off, textColor_));
        if (rim != nullptr) rims.push_back(quad(*rim, bx + pen, by, outlineColor_));
        if (shadowed) {
            // The shadow is the outlined shape (or the plain one) in the shadow colour.
            const GlyphAtlas::Glyph& shape = rim != nullptr ? *rim : *fill;
            shadows.push_back(quad(shape, bx + static_cast<float>(dx) + pen, by + static_cast<float>(dy), shadowColor_));
        }
        pen += static_cast<float>(fonts.advance(style.fontPath, style.size, cp));
        previous = cp;
    }
    glyphs_ = std::move(shadows);
    glyphs_.insert(glyphs_.end(), rims.begin(), rims.end());
    glyphs_.insert(glyphs_.end(), fills.begin(), fills.end());
    setContentSize({static_cast<float>(w), static_cast<float>(h)});
    return true;
}

void Label::draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity, Color3B color) const {
    if (opacity == 0) return;
    if (!glyphs_.empty()) {
        const float height = getContentSize().height;
        for (const GlyphQuad& g : glyphs_) {
            // Channels multiply as fractions of 255: 128 with 200 gives 25600 / 255, cut to 100,
            // and 255 leaves the other value as it is.
            const Color4B tint(static_cast<uint8_t>(color.r * g.colour.r / 255), static_cast<uint8_t>(color.g * g.colour.g / 255),
                               static_cast<uint8_t>(color.b * g.colour.b / 255),
                               static_cast<uint8_t>(opacity * g.colour.a / 255));
            // Quads are stored y down and drawn y up: in a label 30 high, y 4 and height 20 put
            // the bottom edge at 6.
            context.drawTexturedQuad(g.page.get(), {g.u, g.v, g.w, g.h}, false, {g.x, height - g.y - g.h, g.w, g.h},
                                     transform, tint);
        }
        return;
    }
    if (!texture_) return;
    const auto w = static_cast<float>(texture_->width());
    const auto h = static_cast<float>(texture_->height());
    // Text, outline and shadow colours are already in the texture, so only the node's colour and
    // opacity are applied.
    context.drawTexturedQuad(texture_.get(), {0.0f, 0.0f, w, h}, false, {0.0f, 0.0f, w, h}, transform,
                             Color4B(color, opacity));
}

}  // namespace velmora
