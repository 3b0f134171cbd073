#include "engine/label.h"

#include <SDL2/SDL.h>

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

}  // namespace

Label::Label() { setAnchorPoint(kCentre); }
Label::~Label() = default;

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
    refresh();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    refresh();
}

void Label::enableOutline(Color4B color, int size) {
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

    texture_.reset();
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
    SDL_Surface* surface = fonts.render(text_, style);
    if (surface == nullptr) {
        setContentSize({});
        return;
    }
    setContentSize({static_cast<float>(surface->w), static_cast<float>(surface->h)});
    texture_ = director->getRenderer().createTexture(surface, "text:" + text_);
    SDL_FreeSurface(surface);
}

void Label::draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity, Color3B color) const {
    if (!texture_ || opacity == 0) return;
    const auto w = static_cast<float>(texture_->width());
    const auto h = static_cast<float>(texture_->height());
    context.drawTexturedQuad(texture_.get(), {0.0f, 0.0f, w, h}, false, {0.0f, 0.0f, w, h}, transform,
                             Color4B(color, opacity));
}

}  // namespace velmora
