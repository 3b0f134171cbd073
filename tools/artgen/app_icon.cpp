/*
 * Draws one picture on a square canvas and saves it as a PNG, either at a single size or for the
 * whole icon theme. The layout is computed from the canvas width, so each size is drawn afresh
 * rather than scaled from another. Writing the theme stops at the first failure and leaves the
 * icons already written in place.
 */
#include "app_icon.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "art/craft_painter.h"
#include "art/space_painter.h"
#include "canvas.h"

namespace velmora::art {
namespace {

// Below this size stars and the exhaust glow turn into noise, so the icon keeps to the tile,
// the rim and the plane.
constexpr int kDetailedFrom = 32;
constexpr int kArrowPlane = 1;
constexpr std::uint32_t kStarSeed = 21;

void draw(Canvas& c) {
  const double n = c.width();
  const double margin = n * 0.04;
  const double side = n - 2 * margin;
  const double corner = side * 0.2;
  const bool detailed = c.width() >= kDetailedFrom;

  // The tile: deep space, clipped to a rounded square.
  c.save();
  c.rounded_rect(margin, margin, side, side, corner);
  // Confines the background, glows and plane to the tile until restore() lifts the clip for the
  // rim.
  c.clip();
  if (detailed) {
    // The fifth value grows with the area above a floor of 6: 32 pixels give 1 + 6 = 7, 512 give
    // 291 + 6 = 297.
    SpacePainter::Style style{pal::space_deep, hex(0x1a3a9a), hex(0x6a1f8f), 0.55,
                              static_cast<int>(n * n / 900) + 6, kStarSeed};
    SpacePainter::paint(c, style, false);
  } else {
    c.rounded_rect(margin, margin, side, side, corner);
    c.fill_vertical(pal::space_mid, pal::space_deep, margin, margin + side);
  }
  // The exhaust trail below the plane.
  const double plane_w = side * 0.62;
  // Height follows from the painter's own proportions, so the plane is not stretched.
  const double plane_h = plane_w * CraftPainter::kPlaneHeight / CraftPainter::kPlaneWidth;
  const double px = (n - plane_w) / 2;
  const double py = margin + side * 0.12;
  if (detailed) {
    // Both glows are centred just below the plane's lower edge, at 1.02 and 1.18 of its height,
    // and are painted first so that the plane covers their upper part.
    c.light(n / 2, py + plane_h * 1.02, plane_w * 0.32, pal::cyan.with_alpha(0.85));
    c.light(n / 2, py + plane_h * 1.18, plane_w * 0.22, pal::magenta.with_alpha(0.6));
  }
  CraftPainter::plane(c, kArrowPlane, 0, px, py, plane_w, plane_h);
  c.restore();

  // The rim, thick enough to read at 16 pixels.
  const double rim = std::max(1.0, n * 0.035);
  // A stroke straddles its path, so insetting by half the rim puts its outer edge on the tile's
  // edge. At 16 pixels the rim is 1 (0.56 raised to the minimum), at 512 it is 17.92.
  c.rounded_rect(margin + rim / 2, margin + rim / 2, side - rim, side - rim, corner - rim / 2);
  c.stroke(pal::cyan, rim);
}

}  // namespace

const std::vector<int>& AppIcon::sizes() {
  static const std::vector<int> all = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  return all;
}

bool AppIcon::write_png(int n, const std::string& path, std::string* error) {
  Canvas canvas(n, n);
  draw(canvas);
  // Owns the surface taken from the canvas, so it is released on failure as well as on success.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(canvas.take_surface(),
                                                                              cairo_surface_destroy);
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool AppIcon::write_theme(const std::string& root, const std::string& name, std::string* error) {
  for (int n : sizes()) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    const std::filesystem::path dir = std::filesystem::path(root) / "hicolor" / size / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing folder is no error, though create_directories then returns false; so the code is
    // tested, not the result.
    if (ec) {
      if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
      return false;
    }
    // write_png() has already filled in the error text.
    if (!write_png(n, (dir / (name + ".png")).string(), error)) return false;
  }
  return true;
}

}  // namespace velmora::art
