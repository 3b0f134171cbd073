#pragma once
// Text drawn with a TrueType font (a file under the resource root) or a system font name
// ("Arial": the installed font with Latin and Chinese glyphs). The content size is the
// text's real size from the font metrics, also in headless runs. The drawn text is kept
// as a texture until the text, font, colour or effects change.
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace velmora {

class Texture;

enum class TextHAlignment { Left, Center, Right };

class Label : public Node {
public:
    Label();
    ~Label() override;
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float fontSize);
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                                       float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The glyphs' own colour (the node colour tints on top of it).
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    void enableOutline(Color4B color, int size);
    // offset in points (y up); blur is accepted and drawn as a plain shadow.
    void enableShadow(Color4B color, Size offset, int blur = 0);
    void disableEffects();
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFont(const std::string& fontNameOrFile);
    // Lines wider than width wrap (0 = no wrapping); alignment of several lines.
    void setWidth(float width);
    void setAlignment(TextHAlignment alignment);
    // The font file actually used.
    const std::string& fontPath() const { return fontPath_; }
    // The drawn text (nullptr with the null renderer or for empty text, and for text drawn
    // from glyphs).
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // Glyph quads of the text when it is drawn from the glyph atlas (0 otherwise). A label
    // whose one-line text has changed since it was made is drawn that way: a text that keeps
    // changing costs a few quads, not a new picture each time.
    size_t glyphQuadCount() const { return glyphs_.size(); }

protected:
    void draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity,
              Color3B color) const override;

private:
    // One character's layer (shadow, outline or fill) in label pixels, y down.
    struct GlyphQuad {
        std::shared_ptr<Texture> page;
        float x, y, w, h;
        float u, v;  // top left in the page, pixels
        Color4B colour;
    };
    void refresh();
    // Lays the text out from the atlas; false (nothing kept) when a glyph cannot be had.
    bool layOutGlyphs(const struct TextStyle& style);

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 24.0f;
    Color4B textColor_{255, 255, 255, 255};
    int outline_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    bool shadow_ = false;
    Size shadowOffset_;
    Color4B shadowColor_{0, 0, 0, 255};
    float width_ = 0.0f;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<Texture> texture_;
    std::vector<GlyphQuad> glyphs_;
    int textChanges_ = 0;
};

}  // namespace velmora
