#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

namespace velmora::art {

using SurfacePtr = std::shared_ptr<cairo_surface_t>;

struct Frame {
  std::string name;  // frame name inside its sheet, e.g. "alien1.png"
  SurfacePtr picture;
  int width() const { return cairo_image_surface_get_width(picture.get()); }
  int height() const { return cairo_image_surface_get_height(picture.get()); }
};

// Everything the generator draws, before it is packed and written: sprite frames grouped by
// the sheet they go to, and loose pictures named by their path under res/.
class ArtBook {
 public:
  using Painter = std::function<void(Canvas&)>;

  // Draws one frame of w by h pixels into the named sheet.
  void frame(const std::string& sheet, const std::string& name, int w, int h,
             const Painter& paint);
  // Draws one loose picture, e.g. "psd/MainBG.png".
  void image(const std::string& path, int w, int h, const Painter& paint);

  const std::map<std::string, std::vector<Frame>>& sheets() const { return sheets_; }
  const std::map<std::string, SurfacePtr>& images() const { return images_; }
  // Finds a frame drawn earlier by its name, in any sheet (nullptr if none).
  const Frame* find(const std::string& name) const;

  static SurfacePtr adopt(cairo_surface_t* s);

 private:
  std::map<std::string, std::vector<Frame>> sheets_;
  std::map<std::string, SurfacePtr> images_;
};

}  // namespace velmora::art
