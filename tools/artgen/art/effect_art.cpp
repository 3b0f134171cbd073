// The "effect" sheet: the craft's explosion, its exhaust flame and the shield bubble.
#include <cmath>

#include "explosion_painter.h"
#include "names.h"
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kExplodeFrames = 13;
constexpr int kExplodeSize = 188;
constexpr int kTailFrames = 8;
constexpr int kTailW = 44;
constexpr int kTailH = 92;

void flame(Canvas& c, double length, double width, double heat) {
  double w = c.width();
  cairo_t* cr = c.cr();
  auto tongue = [&](double wk, double lk, const Rgba& inner, const Rgba& outer) {
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - width * wk / 2, 2);
    cairo_curve_to(cr, w / 2 - width * wk / 2, length * lk * 0.5, w / 2 - width * wk * 0.1,
                   length * lk * 0.8, w / 2, length * lk);
    cairo_curve_to(cr, w / 2 + width * wk * 0.1, length * lk * 0.8, w / 2 + width * wk / 2,
                   length * lk * 0.5, w / 2 + width * wk / 2, 2);
    cairo_close_path(cr);
    c.fill_vertical(inner, outer, 0, length * lk);
  };
  tongue(1.0, 1.0, hex(0x19f0ff, 0.9), hex(0x2962ff, 0.0));
  tongue(0.62, 0.72, hex(0xffffff, 0.95), hex(0x19f0ff, 0.2 * heat));
  tongue(0.3, 0.4, pal::white, pal::white.with_alpha(0.6));
}

void tail_frame(Canvas& c, int n) {
  // Flicker: lengths follow a fixed uneven pattern rather than a smooth cycle.
  const double lengths[kTailFrames] = {0.78, 0.95, 0.7, 1.0, 0.82, 0.92, 0.74, 0.88};
  double w = c.width(), h = c.height(), len = h * lengths[(n - 1) % kTailFrames];
  // A glow round the nozzle and sparks shed down the trail make the engine read as light.
  c.light(w / 2, w * 0.5, w * 0.5, pal::cyan.with_alpha(0.7));
  flame(c, len * 0.9, w * 0.7, 1.0);
  for (int i = 0; i < 3; ++i) {
    double y = len * (0.55 + 0.17 * i) + ((n * 7 + i * 5) % 9);
    double x = w / 2 + ((n * 3 + i * 7) % 11 - 5) * 1.2;
    if (y > h - 3) continue;
    c.light(x, y, 3.5 - i * 0.6, hex(0xe0fdff, 0.9 - 0.2 * i));
  }
}

// The craft's explosion is bigger and wilder than an alien's: more fire, more sparks and
// pieces of the craft itself (silver hull plates, dark frame, cyan canopy glass) under a
// cyan shock ring in the colour of its engine and shield.
const ExplosionStyle& craft_explosion_style() {
  static const ExplosionStyle style = [] {
    ExplosionStyle s;
    s.frames = kExplodeFrames;
    s.seed = 3;
    s.lumps = 8;
    s.sparks = 24;
    s.debris = 14;
    s.reach = 0.48;
    s.fire = 0.27;
    s.debris_colours = {hex(0xdfe6ee), hex(0x19f0ff), hex(0x90a4ae), hex(0x263238), hex(0xffffff)};
    s.ring = pal::cyan;
    return s;
  }();
  return style;
}

void craft_explosion(Canvas& c, int n) { ExplosionPainter::paint(c, craft_explosion_style(), n); }

void shield(Canvas& c) {
  double s = c.width(), cx = s / 2, cy = s / 2, r = s * 0.46;
  c.circle(cx, cy, r);
  c.fill_radial(pal::cyan.with_alpha(0.0), pal::cyan.with_alpha(0.35), cx, cy, r);
  // Hexagon lattice inside the bubble.
  c.save();
  c.circle(cx, cy, r);
  c.clip();
  cairo_t* cr = c.cr();
  const double hr = 20;
  for (double y = -hr; y < s + hr; y += hr * 1.5)
    for (double x = -hr; x < s + hr; x += hr * std::sqrt(3.0)) {
      double ox = (static_cast<int>((y + hr) / (hr * 1.5)) % 2) * hr * std::sqrt(3.0) / 2;
      cairo_new_path(cr);
      for (int k = 0; k < 6; ++k) {
        double a = kPi / 6 + k * kPi / 3;
        double px = x + ox + std::cos(a) * hr, py = y + std::sin(a) * hr;
        k == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
      }
      cairo_close_path(cr);
      double d = std::hypot(x + ox - cx, y - cy) / r;
      c.stroke(pal::cyan.with_alpha(0.1 + 0.25 * d * d), 1.5);
    }
  c.restore();
  c.circle(cx, cy, r);
  c.glow_stroke(pal::cyan, 4, 6);
  c.ellipse(cx - r * 0.4, cy - r * 0.5, r * 0.3, r * 0.14);
  c.fill(pal::white.with_alpha(0.45));
}
}  // namespace

void draw_effect_sheet(ArtBook& book) {
  for (int n = 1; n <= kExplodeFrames; ++n)
    book.frame("effect", numbered("m_explode", n), kExplodeSize, kExplodeSize,
               [n](Canvas& c) { craft_explosion(c, n); });
  for (int n = 1; n <= kTailFrames; ++n)
    book.frame("effect", numbered("effect_tail", n), kTailW, kTailH,
               [n](Canvas& c) { tail_frame(c, n); });
  book.frame("effect", "tail.png", kTailW, kTailH,
             [](Canvas& c) { flame(c, c.height() * 0.85, c.width() * 0.8, 1.0); });
  book.frame("effect", "effect_shield.png", 240, 240, shield);
}

}  // namespace velmora::art
