/*
 * Paints each picture on a fresh canvas and keeps its surface in a map; a repeated path replaces
 * the image, a repeated frame name is appended.
 */
#include "art_book.h"

namespace velmora::art {

SurfacePtr ArtBook::adopt(cairo_surface_t* s) { return SurfacePtr(s, cairo_surface_destroy); }

void ArtBook::frame(const std::string& sheet, const std::string& name, int w, int h,
                    const Painter& paint) {
  Canvas canvas(w, h);
  paint(canvas);
  sheets_[sheet].push_back({name, adopt(canvas.take_surface())});
}

void ArtBook::image(const std::string& path, int w, int h, const Painter& paint) {
  Canvas canvas(w, h);
  paint(canvas);
  images_[path] = adopt(canvas.take_surface());
}

// A later frame() on the same sheet can invalidate the returned pointer.
const Frame* ArtBook::find(const std::string& name) const {
  for (const auto& [sheet, frames] : sheets_)
    for (const auto& f : frames)
      if (f.name == name) return &f;
  return nullptr;
}

}  // namespace velmora::art
