#include "explosion_painter.h"

#include <algorithm>
#include <cmath>

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;

// A small fixed-seed generator: the same burst on every run and in every frame.
class Dice {
 public:
  explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1u) {}
  double next() {  // 0..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffffff) / double(0xffffff);
  }
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  unsigned state_;
};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double ease_out(double t) { return 1 - (1 - t) * (1 - t); }
// 1 until `from`, then down to 0 at `to`.
double fade(double t, double from, double to) { return 1 - clamp01((t - from) / (to - from)); }

// The fire's colour by heat: 1 white, then yellow, orange, red, and 0 a dark ember.
Rgba heat_colour(double h) {
  const Rgba stops[] = {hex(0x5a1208), hex(0xd8261a), hex(0xff7a12), hex(0xffd23f), hex(0xfffbe8)};
  h = clamp01(h) * 4;
  int i = std::min(3, static_cast<int>(h));
  return stops[i].mix(stops[i + 1], h - i);
}

void smoke(Canvas& c, Dice& d, double t, double s, double cx, double cy, int puffs) {
  // Smoke rises from the fireball as it cools and thins to nothing by the end.
  double alpha = 0.62 * clamp01((t - 0.2) / 0.3) * fade(t, 0.6, 1.0);
  for (int i = 0; i < puffs; ++i) {
    double a = d.range(0, 2 * kPi), dist = d.range(0.05, 0.2) * s, size = d.range(0.09, 0.15) * s;
    if (alpha <= 0) continue;
    double grow = 0.6 + 0.9 * t;
    double x = cx + std::cos(a) * dist * (0.6 + t), y = cy + std::sin(a) * dist * (0.6 + t) - t * s * 0.05;
    c.light(x, y, size * grow, hex(0x5a5068, alpha));
  }
}

void fire(Canvas& c, Dice& d, const ExplosionStyle& st, double t, double s, double cx, double cy) {
  // The fireball swells fast, then shrinks a little as it burns out; its heat falls all along.
  double swell = ease_out(clamp01(t / 0.28));
  double radius = st.fire * s * (0.55 + 0.45 * swell) * (1 - 0.25 * clamp01((t - 0.5) / 0.5));
  double heat = 1 - t * 1.05;
  double alpha = fade(t, 0.42, 0.85);
  if (alpha <= 0) return;
  // Outer glow.
  c.light(cx, cy, radius * 2.0, heat_colour(heat).with_alpha(0.45 * alpha));
  // Lumps: balls of fire pushed out from the centre, each a little cooler than the core.
  for (int i = 0; i < st.lumps; ++i) {
    double a = i * 2 * kPi / st.lumps + d.range(-0.4, 0.4);
    double push = d.range(0.45, 0.8) * radius * (0.5 + swell);
    double size = d.range(0.45, 0.7) * radius;
    double x = cx + std::cos(a) * push, y = cy + std::sin(a) * push;
    double h = heat - 0.18 - d.range(0, 0.15);
    c.circle(x, y, size);
    c.fill_radial(heat_colour(h + 0.15).with_alpha(alpha), heat_colour(h - 0.2).with_alpha(0), x, y, size);
  }
  // Core.
  c.circle(cx, cy, radius);
  c.fill_radial(heat_colour(heat + 0.2).with_alpha(alpha), heat_colour(heat - 0.25).with_alpha(0), cx, cy,
                radius);
  // The first frames flash white at the centre.
  double flash = fade(t, 0.0, 0.3);
  if (flash > 0) c.light(cx, cy, radius * 0.9, pal::white.with_alpha(flash));
}

void shock_ring(Canvas& c, const ExplosionStyle& st, double t, double s, double cx, double cy) {
  // It leaves the fireball in the second frame and is gone before the fire cools.
  double alpha = clamp01(t * 8) * fade(t, 0.1, 0.38);
  if (alpha <= 0) return;
  double r = s * (0.2 + 0.28 * ease_out(clamp01(t / 0.5)));
  c.circle(cx, cy, r);
  c.glow_stroke(st.ring.with_alpha(0.6 * alpha), 1 + 2.5 * (1 - t), 3);
}

void sparks(Canvas& c, Dice& d, const ExplosionStyle& st, double t, double s, double cx, double cy) {
  cairo_t* cr = c.cr();
  for (int i = 0; i < st.sparks; ++i) {
    double a = (i + d.range(0.0, 0.8)) * 2 * kPi / st.sparks, speed = d.range(0.55, 1.0), life = d.range(0.5, 0.8);
    double alpha = fade(t, life * 0.5, life);
    if (alpha <= 0) continue;
    double fly = ease_out(clamp01(t / life));
    double head = s * (0.06 + st.reach * speed * fly), tail = head - s * 0.13 * (1 - fly * 0.5);
    double ux = std::cos(a), uy = std::sin(a);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + ux * std::max(0.0, tail), cy + uy * std::max(0.0, tail));
    cairo_line_to(cr, cx + ux * head, cy + uy * head);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    c.stroke(heat_colour(0.75 - 0.3 * t).with_alpha(0.7 * alpha), 5.0, true);
    c.stroke(hex(0xfffbe8, alpha), 2.2);
  }
}

void debris(Canvas& c, Dice& d, const ExplosionStyle& st, double t, double s, double cx, double cy) {
  for (int i = 0; i < st.debris; ++i) {
    double a = (i + d.range(0.0, 0.7)) * 2 * kPi / st.debris, speed = d.range(0.4, 0.85), spin = d.range(-400, 400);
    double size = d.range(0.025, 0.05) * s;
    double alpha = fade(t, 0.55, 0.9);
    if (alpha <= 0) continue;
    double dist = s * (0.05 + st.reach * 0.85 * speed * ease_out(t));
    const Rgba& body = st.debris_colours.empty()
                           ? hex(0x4a3a3a)
                           : st.debris_colours[static_cast<std::size_t>(i) % st.debris_colours.size()];
    c.save();
    c.translate(cx + std::cos(a) * dist, cy + std::sin(a) * dist);
    c.rotate_deg(spin * t + i * 37);
    c.polygon({{-size, -size * 0.5}, {size * 1.1, -size * 0.7}, {size * 0.7, size * 0.6}, {-size * 0.8, size * 0.5}});
    c.fill(body.with_alpha(alpha), true);
    // Edges glow while the piece is still hot.
    c.stroke(heat_colour(0.75 - t).with_alpha(alpha * fade(t, 0.2, 0.7)), 1.5);
    c.restore();
  }
}
}  // namespace

void ExplosionPainter::paint(Canvas& c, const ExplosionStyle& style, int n) {
  double t = (n - 1.0) / std::max(1, style.frames - 1);
  double s = std::min(c.width(), c.height()), cx = c.width() / 2.0, cy = c.height() / 2.0;
  // Each layer draws its particles from its own dice, so the burst is the same in every frame.
  Dice smoke_dice(style.seed), fire_dice(style.seed + 11), spark_dice(style.seed + 23),
      debris_dice(style.seed + 37);
  smoke(c, smoke_dice, t, s, cx, cy, style.lumps + 2);
  fire(c, fire_dice, style, t, s, cx, cy);
  shock_ring(c, style, t, s, cx, cy);
  debris(c, debris_dice, style, t, s, cx, cy);
  sparks(c, spark_dice, style, t, s, cx, cy);
}

}  // namespace velmora::art
