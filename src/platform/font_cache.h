#pragma once
// Open TrueType faces by (file, point size), and text drawn with them into surfaces.
// Works without a window: SDL_ttf needs no video. Main thread only.
#include <SDL2/SDL_pixels.h>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace velmora {

class TtfLibrary;
struct TtfApi;

struct TextStyle {
    std::string fontPath;   // a file path, as font_finder gives it
    int size = 24;          // points = pixels at design scale
    SDL_Color color{255, 255, 255, 255};
    int outline = 0;        // outline thickness in pixels, 0 for none
    SDL_Color outlineColor{0, 0, 0, 255};
    bool shadow = false;
    int shadowDx = 0;       // pixels, x right
    int shadowDy = 0;       // pixels, y down
    SDL_Color shadowColor{0, 0, 0, 255};
    int wrapWidth = 0;      // wrap lines at this width, 0 for no wrapping ("\n" always breaks)
    int align = 0;          // for several lines: 0 left, 1 centre, 2 right
};

class FontCache {
public:
    // Draws with the font library given (the game's own, opened at run time, by default).
    explicit FontCache(TtfLibrary& library);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face, or nullptr (logged once per file) when it cannot be opened, or when the
    // font library itself cannot (logged once).
    TTF_Font* face(const std::string& path, int size, int outline = 0);
    // Draws the text (UTF-8) in the style into a new ARGB surface the caller frees; the
    // outline and shadow are inside it. nullptr when the font is missing. Empty text gives
    // a surface one pixel wide and a line high.
    SDL_Surface* render(const std::string& text, const TextStyle& style);
    // The size render would give, without drawing.
    bool measure(const std::string& text, const TextStyle& style, int& width, int& height);

    // One character drawn white (its coverage in alpha) as render lays out a line: x 0 is
    // the pen position, the height is the face's line (the outline face's with outline).
    // nullptr when the font is missing. The caller frees it.
    SDL_Surface* renderGlyphMask(const std::string& path, int size, int outline, uint32_t codepoint);
    // How far the pen moves past the character, and the kerning between two, in pixels.
    int advance(const std::string& path, int size, uint32_t codepoint);
    int kerning(const std::string& path, int size, uint32_t previous, uint32_t codepoint);

    // The process-wide cache.
    static FontCache& shared();

private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> faces_;
    TtfLibrary& library_;
    const TtfApi* ttf_ = nullptr;  // once initialised_
    bool initialised_ = false;
    bool missingReported_ = false;
};

}  // namespace velmora
