/*
 * Wraps one Cairo image surface and its context as a small drawing kit. A shape method replaces
 * the context's current path; a fill or stroke method then paints it and uses it up unless keep is
 * true, so one shape can be filled and then outlined. light and panel chain these two halves
 * themselves. At the end take_surface hands the picture out.
 */
#include "canvas.h"

#include <cmath>

#include "text_face.h"

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kGlowLayers = 6;

void set_source(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void add_stop(cairo_pattern_t* p, double offset, const Rgba& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}
}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Flushes pending drawing into the pixels, then gives this object's surface reference to the
// caller, who must release it. The null tells the destructor not to release it again.
cairo_surface_t* Canvas::take_surface() {
  cairo_surface_flush(surface_);
  cairo_surface_t* s = surface_;
  surface_ = nullptr;
  return s;
}

// Joins four quarter arcs clockwise; Cairo adds the straight sides between them. The radius is cut
// to half the shorter side: 100 by 20 with r = 30 gives r = 10, a pill.
void Canvas::rounded_rect(double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr_);
}

void Canvas::polygon(const std::vector<Point>& pts) {
  cairo_new_path(cr_);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr_, pts[i].x, pts[i].y);
    else
      cairo_line_to(cr_, pts[i].x, pts[i].y);
  }
  cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr_);
}

// Draws a unit circle under a scaled matrix and restores the matrix before any stroke, so the pen
// keeps an even width. Neither radius may be 0, as Cairo rejects a matrix it can't invert.
void Canvas::ellipse(double cx, double cy, double rx, double ry) {
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr_);
  cairo_close_path(cr_);
}

// Alternates outer and inner vertices, kPi / points apart. Five points give ten vertices 36
// degrees apart, the first a tip straight up, since y grows downward; turn is in radians.
void Canvas::star(double cx, double cy, double outer, double inner, int points, double turn) {
  std::vector<Point> pts;
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    double a = -kPi / 2 + turn + i * kPi / points;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  polygon(pts);
}

// Walks the half outline backwards, so the joined points run around the shape without crossing.
// With axis 50 a point at x = 30 comes back at 70.
std::vector<Point> Canvas::mirrored(const std::vector<Point>& half, double axis) {
  std::vector<Point> all = half;
  for (auto it = half.rbegin(); it != half.rend(); ++it) all.push_back({2 * axis - it->x, it->y});
  return all;
}

void Canvas::fill(const Rgba& c, bool keep) {
  set_source(cr_, c);
  keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
}

void Canvas::stroke(const Rgba& c, double width, bool keep) {
  set_source(cr_, c);
  cairo_set_line_width(cr_, width);
  keep ? cairo_stroke_preserve(cr_) : cairo_stroke(cr_);
}

void Canvas::fill_vertical(const Rgba& top, const Rgba& bottom, double y0, double y1, bool keep) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  add_stop(p, 0, top);
  add_stop(p, 1, bottom);
  cairo_set_source(cr_, p);
  keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::fill_radial(const Rgba& inner, const Rgba& outer, double cx, double cy, double r,
                         bool keep) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  add_stop(p, 0, inner);
  add_stop(p, 1, outer);
  cairo_set_source(cr_, p);
  keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

// Strokes from widest to narrowest, so faint layers pile up into a halo densest near the line. For
// i = 6 the width is width + 2 * spread at 0.048 of the alpha; for i = 1 it is width + spread / 3
// at about 0.141. The path is copied first because cairo_stroke clears it.
void Canvas::glow_stroke(const Rgba& c, double width, double spread, bool keep) {
  cairo_path_t* path = cairo_copy_path(cr_);
  for (int i = kGlowLayers; i >= 1; --i) {
    double t = static_cast<double>(i) / kGlowLayers;
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    set_source(cr_, c.with_alpha(c.a * 0.16 * (1.0 - t * 0.7)));
    cairo_set_line_width(cr_, width + spread * t * 2);
    cairo_stroke(cr_);
  }
  cairo_new_path(cr_);
  cairo_append_path(cr_, path);
  set_source(cr_, c);
  cairo_set_line_width(cr_, width);
  keep ? cairo_stroke_preserve(cr_) : cairo_stroke(cr_);
  cairo_path_destroy(path);
}

void Canvas::light(double cx, double cy, double r, const Rgba& c) {
  circle(cx, cy, r);
  fill_radial(c, c.with_alpha(0), cx, cy, r);
}

void Canvas::panel(double x, double y, double w, double h, double r, const Rgba& body_top,
                   const Rgba& body_bottom, const Rgba& rim, double rim_width) {
  // Half of a stroke falls outside its path, so this keeps the rim 1 pixel inside the box:
  // rim_width 4 gives an inset of 3.
  double inset = rim_width / 2 + 1;
  rounded_rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
  fill_vertical(body_top, body_bottom, y, y + h, true);
  stroke(rim, rim_width);
  // Glass highlight over the upper part of the body.
  double hi = rim_width + 3;
  rounded_rect(x + hi, y + hi, w - 2 * hi, (h - 2 * hi) * 0.42, std::max(0.0, r - hi / 2));
  fill_vertical(pal::white.with_alpha(0.22), pal::white.with_alpha(0.02), y + hi, y + h * 0.45);
}

void Canvas::text(const std::string& utf8, double cx, double cy, double size, const Rgba& c,
                  const Rgba& outline, double outline_width) {
  if (!TextFace::face()) return;
  cairo_save(cr_);
  cairo_set_font_face(cr_, TextFace::face());
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, utf8.c_str(), &ext);
  // Centres the inked box rather than the advance: with cx = 200, width 100 and x_bearing 4 the
  // pen starts at 146 and the ink spans 150 to 250.
  double x = cx - ext.width / 2 - ext.x_bearing;
  double y = cy - ext.height / 2 - ext.y_bearing;
  cairo_new_path(cr_);
  cairo_move_to(cr_, x, y);
  cairo_text_path(cr_, utf8.c_str());
  if (outline_width > 0 && outline.a > 0) {
    set_source(cr_, outline);
    // The fill below covers the inner half of this stroke, so the doubled width leaves
    // outline_width showing around the letters.
    cairo_set_line_width(cr_, outline_width * 2);
    cairo_stroke_preserve(cr_);
  }
  set_source(cr_, c);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::rotate_deg(double deg) { cairo_rotate(cr_, deg * kPi / 180.0); }

}  // namespace velmora::art
