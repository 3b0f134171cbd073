#pragma once
// Characters drawn once per font, size and outline into shared textures, so a label whose
// text changes (an alien's life on every hit) costs a few quads instead of drawing and
// uploading its whole text again. Glyphs are white coverage masks; a label tints them
// with its colours. Pages are small and added as a face needs more room.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <SDL2/SDL_rect.h>

namespace velmora {

class Renderer;
class Texture;

class GlyphAtlas {
public:
    static constexpr int kPageSize = 256;  // pixels a side: 256 KiB a page
    static constexpr int kPadding = 1;     // between glyphs, so none samples its neighbour

    struct Glyph {
        std::shared_ptr<Texture> page;
        SDL_Rect source{};              // where it is in the page
    };

    explicit GlyphAtlas(Renderer& renderer);
    // The glyph of one character; nullptr when the font is missing, the glyph is too big
    // for a page or the renderer keeps no pixels. Drawn on first use.
    const Glyph* glyph(const std::string& fontPath, int size, int outline, uint32_t codepoint);
    // Pages made so far (all faces).
    size_t pageCount() const;

private:
    struct Face {
        std::vector<std::shared_ptr<Texture>> pages;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;  // where the next glyph goes in the last page
        std::map<uint32_t, Glyph> glyphs;
    };
    bool place(Face& face, int w, int h, SDL_Rect& where);

    Renderer& renderer_;
    std::map<std::tuple<std::string, int, int>, Face> faces_;
};

}  // namespace velmora
