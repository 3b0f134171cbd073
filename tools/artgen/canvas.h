#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

#include "palette.h"

namespace velmora::art {

struct Point {
  double x = 0, y = 0;
};

// A drawing surface of one picture with the handful of shapes the game's art is made of.
// Coordinates are pixels from the top-left corner, as Cairo has them.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() { return cr_; }
  // Hands the finished picture over; the canvas keeps no reference to it afterwards.
  cairo_surface_t* take_surface();

  // Paths (they replace the current path).
  void rounded_rect(double x, double y, double w, double h, double r);
  void polygon(const std::vector<Point>& pts);
  void circle(double cx, double cy, double r);
  void ellipse(double cx, double cy, double rx, double ry);
  void star(double cx, double cy, double outer, double inner, int points, double turn = 0);
  // The same polygon mirrored about the vertical line x = axis (half outlines of craft).
  static std::vector<Point> mirrored(const std::vector<Point>& half, double axis);

  // Filling and stroking the current path.
  void fill(const Rgba& c, bool keep = false);
  void stroke(const Rgba& c, double width, bool keep = false);
  void fill_vertical(const Rgba& top, const Rgba& bottom, double y0, double y1, bool keep = false);
  void fill_radial(const Rgba& inner, const Rgba& outer, double cx, double cy, double r,
                   bool keep = false);
  // A soft neon halo along the current path, then the path itself.
  void glow_stroke(const Rgba& c, double width, double spread, bool keep = false);
  // Blurry light dot.
  void light(double cx, double cy, double r, const Rgba& c);

  // A raised panel: gradient body, bright rim and a glass highlight along the top.
  void panel(double x, double y, double w, double h, double r, const Rgba& body_top,
             const Rgba& body_bottom, const Rgba& rim, double rim_width);

  // Text in the game's typeface, centred on (cx, cy); the outline is drawn first.
  void text(const std::string& utf8, double cx, double cy, double size, const Rgba& c,
            const Rgba& outline = {0, 0, 0, 0}, double outline_width = 0);

  void save() { cairo_save(cr_); }
  void restore() { cairo_restore(cr_); }
  void translate(double x, double y) { cairo_translate(cr_, x, y); }
  void rotate_deg(double deg);
  void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
  void clip() { cairo_clip(cr_); }

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace velmora::art
