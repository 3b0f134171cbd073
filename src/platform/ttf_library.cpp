/*
 * Fills a table of SDL_ttf functions by looking up their names in a library loaded at run time, so
 * the program does not link against it.
 */
#include "platform/ttf_library.h"

namespace velmora {

TtfLibrary::TtfLibrary(std::string soname)
    : library_(std::move(soname), [this](SharedLibrary& lib, std::string& why) {
          // The chain stops at the first name that cannot be bound, and the load then counts as
          // failed.
          if (!(lib.bind(api_.init, "TTF_Init", why) && lib.bind(api_.quit, "TTF_Quit", why) &&
                lib.bind(api_.openFont, "TTF_OpenFont", why) && lib.bind(api_.closeFont, "TTF_CloseFont", why) &&
                lib.bind(api_.setFontOutline, "TTF_SetFontOutline", why) &&
                lib.bind(api_.fontHeight, "TTF_FontHeight", why) && lib.bind(api_.sizeUtf8, "TTF_SizeUTF8", why) &&
                lib.bind(api_.renderUtf8Blended, "TTF_RenderUTF8_Blended", why) &&
                lib.bind(api_.renderUtf8BlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped", why) &&
                lib.bind(api_.glyphMetrics32, "TTF_GlyphMetrics32", why) &&
                lib.bind(api_.kerningSizeGlyphs32, "TTF_GetFontKerningSizeGlyphs32", why)))
              return false;
          // Looked up outside the chain above, so its absence does not fail the load.
          api_.setFontWrappedAlign =
              reinterpret_cast<void (*)(TTF_Font*, int)>(lib.symbol("TTF_SetFontWrappedAlign"));
          return true;
      }) {}

TtfLibrary& TtfLibrary::shared() {
    // Made at the first call, once even if several threads arrive together.
    static TtfLibrary library;
    return library;
}

std::string TtfLibrary::missingText() {
    return "the font library " + library_.soname() + " cannot be loaded (" + library_.error() + ")";
}

}  // namespace velmora
