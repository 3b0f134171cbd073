#pragma once
// SDL_ttf, opened at run time (see SharedLibrary): the functions the font cache uses, looked
// up once. The font library and what it pulls in (FreeType, HarfBuzz, GLib and their own)
// are a dozen libraries no first picture needs: the splash and the guide draw no text.
// One process-wide instance; tests may make their own, of another name.
#include <SDL2/SDL_ttf.h>

#include <string>

#include "loader/shared_library.h"

namespace velmora {

// Each has the type of the function it stands for, as the header declares it.
struct TtfApi {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontOutline) setFontOutline = nullptr;
    decltype(&TTF_FontHeight) fontHeight = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped = nullptr;
    // Absent before SDL_ttf 2.20: wrapped lines are then left aligned.
    void (*setFontWrappedAlign)(TTF_Font* font, int align) = nullptr;
    decltype(&TTF_GlyphMetrics32) glyphMetrics32 = nullptr;
    decltype(&TTF_GetFontKerningSizeGlyphs32) kerningSizeGlyphs32 = nullptr;
};

class TtfLibrary {
public:
    static constexpr const char* kSoname = "libSDL2_ttf-2.0.so.0";

    explicit TtfLibrary(std::string soname = kSoname);

    // The game's own, opened by the first use or by loadInBackground().
    static TtfLibrary& shared();

    void loadInBackground() { library_.loadInBackground(); }
    // The functions, or nullptr when the library cannot be opened; waits for a load in progress.
    const TtfApi* api() { return library_.ready() ? &api_ : nullptr; }
    // Why api() is nullptr, naming the library.
    std::string missingText();

private:
    TtfApi api_;  // filled in by the library's load
    SharedLibrary library_;
};

}  // namespace velmora
