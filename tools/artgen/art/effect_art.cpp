// The "effect" sheet: the craft's explosion, its exhaust flame and the shield bubble.
#include <cmath>

#include "names.h"
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kExplodeFrames = 12;
constexpr int kExplodeSize = 200;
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
  flame(c, c.height() * lengths[(n - 1) % kTailFrames], c.width() * 0.8, 1.0);
}

void craft_explosion(Canvas& c, int n) {
  double t = (n - 1.0) / (kExplodeFrames - 1.0);
  double s = c.width(), cx = s / 2, cy = s / 2;
  double fade = t < 0.45 ? 1.0 : 1.0 - (t - 0.45) / 0.55;
  double r = s * (0.1 + 0.34 * std::sqrt(t));
  for (int i = 0; i < 9; ++i) {
    double a = i * 2 * kPi / 9;
    double d = r * (0.45 + 0.5 * t);
    c.circle(cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.42);
    c.fill(hex(0x2a2238, 0.6 * fade * t));
  }
  c.circle(cx, cy, r);
  c.fill_radial(hex(0xffffff, fade), hex(0xff3d00, 0.0), cx, cy, r);
  c.circle(cx, cy, r * 0.75);
  c.fill_radial(hex(0xfffde7, fade), hex(0xffa000, 0.7 * fade), cx, cy, r * 0.75);
  c.circle(cx, cy, r * 1.2);
  c.stroke(hex(0xffffff, 0.7 * fade), 2 + 6 * (1 - t));
  c.circle(cx, cy, r * 1.35);
  c.stroke(hex(0x19f0ff, 0.5 * fade), 2 + 3 * (1 - t));
  // Hull fragments flying out.
  for (int i = 0; i < 8; ++i) {
    double a = i * 2 * kPi / 8 + 0.3;
    double d = r * (0.5 + 1.0 * t);
    c.save();
    c.translate(cx + std::cos(a) * d, cy + std::sin(a) * d);
    c.rotate_deg(i * 40 + t * 200);
    c.polygon({{-8, -4}, {9, -6}, {6, 6}, {-6, 5}});
    c.fill(hex(0x90a4ae, fade), true);
    c.stroke(hex(0xff8a1f, fade), 1.5);
    c.restore();
  }
}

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
