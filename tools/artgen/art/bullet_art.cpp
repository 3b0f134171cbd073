// The "bullet" sheet: three frames for each of the five main guns and the three
// sub-weapons. A bullet shows its first frame when fired, the second from half a second
// and the third from one and a half seconds, so later frames burn a little hotter.
#include <cmath>

#include "names.h"
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr int kFrames = 3;
constexpr int kBeamWidth = 96;
constexpr int kBeamHeight = 1080;  // as tall as the screen

// A short trail of light behind a shot flying up the screen: it tapers from the body's
// width at `from` to a point at the frame's bottom edge and fades as it goes.
void trail(Canvas& c, double from, double width, const Rgba& col) {
  double w = c.width(), h = c.height();
  c.polygon({{w / 2 - width / 2, from}, {w / 2 + width / 2, from}, {w / 2, h}});
  c.fill_vertical(col.with_alpha(0.95), col.with_alpha(0.05), from, h);
  c.polygon({{w / 2 - width / 4, from}, {w / 2 + width / 4, from}, {w / 2, from + (h - from) * 0.8}});
  c.fill_vertical(pal::white.with_alpha(0.95), pal::white.with_alpha(0.1), from, from + (h - from) * 0.8);
}

// Plane 1: twin cyan bolts.
void bolt(Canvas& c, int n) {
  double w = c.width(), h = c.height();
  trail(c, h * 0.45, w * 0.5, pal::cyan);
  c.light(w / 2, h * 0.3, w * 0.5, pal::cyan.with_alpha(0.7));
  c.rounded_rect(w * 0.25, 2, w * 0.5, h * 0.55, w * 0.25);
  c.fill_vertical(pal::cyan, pal::cyan.with_alpha(0.3), 0, h * 0.55);
  c.rounded_rect(w * 0.37, 4, w * 0.26, h * (0.34 + 0.05 * n), w * 0.13);
  c.fill(pal::white);
}

// Plane 2: green needles.
void needle(Canvas& c, int n) {
  double w = c.width(), h = c.height();
  c.light(w / 2, h * 0.32, w * 0.5, pal::lime.with_alpha(0.9));
  c.polygon({{w / 2, 1}, {w * 0.85, h * 0.32}, {w / 2, h * 0.7}, {w * 0.15, h * 0.32}});
  c.fill_vertical(pal::white, pal::lime, 0, h * 0.7, true);
  c.stroke(hex(0x1b5e20), 1.2);
  // The trail runs on from the body's lower half, over its outline.
  trail(c, h * 0.42, w * 0.42, pal::lime);
  c.circle(w / 2, h * 0.3, w * (0.1 + 0.03 * n));
  c.fill(pal::white);
}

// Plane 3: orange flame drops.
void flame(Canvas& c, int n) {
  double w = c.width(), h = c.height();
  trail(c, h * 0.55, w * 0.55, hex(0xff7a12));
  c.light(w / 2, h * 0.4, w * 0.5, hex(0xff8a1f, 0.75));
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2, 1);
  cairo_curve_to(cr, w * 0.88, h * 0.32, w * 0.8, h * 0.7, w / 2, h * 0.72);
  cairo_curve_to(cr, w * 0.2, h * 0.7, w * 0.12, h * 0.32, w / 2, 1);
  c.fill_radial(pal::white, hex(0xff5a00, 0.9), w / 2, h * 0.45, h * 0.4);
  c.circle(w / 2, h * 0.45, w * (0.14 + 0.03 * n));
  c.fill(hex(0xfff9c4));
}

// Plane 4: violet plasma orbs, saturated so the ring of them reads against deep space.
void orb(Canvas& c, int n) {
  double s = c.width();
  trail(c, s * 0.5, s * 0.4, hex(0xb26bff));
  c.light(s / 2, s * 0.42, s * 0.42, hex(0xb26bff, 1.0));
  c.circle(s / 2, s * 0.42, s * (0.22 + 0.02 * n));
  c.fill_radial(pal::white, hex(0x9b3cff), s / 2, s * 0.42, s * 0.26, true);
  c.stroke(hex(0xf0e0ff), 2);
  c.circle(s / 2, s * 0.42, s * 0.1);
  c.fill(pal::white);
}

// Plane 5: golden star shards (their path bends, so the trail is kept short).
void shard(Canvas& c, int n) {
  double w = c.width(), h = c.height();
  trail(c, h * 0.6, w * 0.35, pal::gold);
  c.light(w / 2, h * 0.4, w * 0.5, pal::gold.with_alpha(0.8));
  c.star(w / 2, h * 0.4, h * 0.36, h * 0.13, 4, n * 0.2);
  c.fill_vertical(pal::white, pal::gold, 0, h * 0.8, true);
  c.stroke(hex(0x8a4b00), 1.5);
}

// Sub-weapon 1: the missile, nose up, with a flickering flame.
void missile(Canvas& c, int n) {
  double w = c.width(), h = c.height();
  double flame_len = h * (0.2 + 0.05 * ((n % 2) + 1));
  c.polygon({{w * 0.3, h * 0.72}, {w * 0.7, h * 0.72}, {w / 2, h * 0.72 + flame_len}});
  c.fill_vertical(hex(0xfff59d), hex(0xff5a00, 0.0), h * 0.72, h * 0.72 + flame_len);
  c.polygon({{w / 2, 1}, {w * 0.68, h * 0.2}, {w * 0.68, h * 0.66}, {w * 0.95, h * 0.76},
             {w * 0.05, h * 0.76}, {w * 0.32, h * 0.66}, {w * 0.32, h * 0.2}});
  c.fill_vertical(pal::white, hex(0x90a4ae), 0, h * 0.76, true);
  c.stroke(hex(0x263238), 2);
  c.polygon({{w / 2, 1}, {w * 0.68, h * 0.2}, {w * 0.32, h * 0.2}});
  c.fill(pal::red);
  c.rounded_rect(w * 0.32, h * 0.42, w * 0.36, h * 0.05, 1);
  c.fill(pal::red);
}

// Sub-weapon 2: the beam, a column of light from the craft to the top of the screen.
void beam(Canvas& c, int n) {
  double w = c.width(), h = c.height();
  double core = w * (0.16 + 0.04 * n);
  c.rounded_rect(2, 0, w - 4, h, w / 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.94, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0.1, 0.94, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.94, 1, 0);
  cairo_set_source(c.cr(), p);
  cairo_fill(c.cr());
  cairo_pattern_destroy(p);
  c.rounded_rect(w / 2 - core / 2, 0, core, h, core / 2);
  c.fill(pal::white.with_alpha(0.95));
  // Rings travelling up the beam.
  for (double y = h - 40 - n * 30; y > 0; y -= 120) {
    c.ellipse(w / 2, y, w * 0.42, 10);
    c.stroke(pal::white.with_alpha(0.6), 3);
  }
  c.light(w / 2, h - 20, w * 0.5, pal::white);
}

// Sub-weapon 3: the spinner, a four-bladed disc (it turns in flight).
void spinner(Canvas& c, int n) {
  double s = c.width();
  c.light(s / 2, s / 2, s / 2, hex(0xffd23f, 0.45 + 0.1 * n));
  for (int i = 0; i < 4; ++i) {
    c.save();
    c.translate(s / 2, s / 2);
    c.rotate_deg(i * 90 + n * 10);
    c.polygon({{0, -s * 0.1}, {s * 0.16, -s * 0.46}, {s * 0.14, -s * 0.08}});
    c.fill_vertical(pal::white, pal::orange, -s * 0.46, 0, true);
    c.stroke(hex(0x5a2d00), 2);
    c.restore();
  }
  c.circle(s / 2, s / 2, s * 0.13);
  c.fill(pal::white, true);
  c.stroke(hex(0x5a2d00), 2);
}

template <typename F>
void series(ArtBook& book, const std::string& prefix, int w, int h, F paint) {
  for (int n = 1; n <= kFrames; ++n)
    book.frame("bullet", numbered(prefix, n), w, h, [&](Canvas& c) { paint(c, n); });
}
}  // namespace

void draw_bullet_sheet(ArtBook& book) {
  series(book, "m01Bullet", 18, 46, bolt);
  series(book, "m02Bullet", 22, 44, needle);
  series(book, "m03Bullet", 26, 42, flame);
  series(book, "m04Bullet", 40, 40, orb);
  series(book, "m05Bullet", 30, 38, shard);
  series(book, "s01Bullet", 34, 80, missile);
  series(book, "s02Bullet", kBeamWidth, kBeamHeight, beam);
  series(book, "s03Bullet", 84, 84, spinner);
}

}  // namespace velmora::art
