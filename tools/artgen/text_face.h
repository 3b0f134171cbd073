#pragma once

#include <cairo.h>

#include <string>

namespace velmora::art {

// The one typeface baked pictures use for their fixed words (logo, day numbers), loaded from
// the same font file the game ships, so the pictures match the run-time texts.
class TextFace {
 public:
  static void load(const std::string& path);
  static void release();
  // The loaded face, or nullptr when the font file could not be read.
  static cairo_font_face_t* face();
};

}  // namespace velmora::art
