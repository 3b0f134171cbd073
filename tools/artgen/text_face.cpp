/*
 * One set of FreeType and cairo handles is shared file-wide, and each load drops the previous set
 * before opening its own.
 */
#include "text_face.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace velmora::art {
namespace {
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;
cairo_font_face_t* g_cairo_face = nullptr;
}  // namespace

void TextFace::load(const std::string& path) {
  release();
  if (FT_Init_FreeType(&g_library) != 0) return;
  if (FT_New_Face(g_library, path.c_str(), 0, &g_face) != 0) {
    g_face = nullptr;
    return;
  }
  g_cairo_face = cairo_ft_font_face_create_for_ft_face(g_face, 0);
}

// Handles go in reverse order of creation, because the cairo face uses the FreeType face, which
// belongs to the library.
void TextFace::release() {
  if (g_cairo_face) cairo_font_face_destroy(g_cairo_face);
  g_cairo_face = nullptr;
  if (g_face) FT_Done_Face(g_face);
  g_face = nullptr;
  if (g_library) FT_Done_FreeType(g_library);
  g_library = nullptr;
}

cairo_font_face_t* TextFace::face() { return g_cairo_face; }

}  // namespace velmora::art
