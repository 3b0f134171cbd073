// The six alien kinds, their hurt flash and their explosion. Each kind has its own outline
// and colour so that a player tells them apart at a glance: the plain saucer-blob, the
// splitting twin cell, the spiked swelling puffer, the flat fast dart, the tall dragging
// jelly with its vortex, and the rising squid.
#include <cmath>
#include <string>

#include "explosion_painter.h"
#include "names.h"
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kExplodeFrames = 14;
constexpr int kHurtFrames = 6;
constexpr int kExplodeSize = 144;
constexpr int kHurtSize = 96;

void eye(Canvas& c, double x, double y, double r, const Rgba& iris) {
  c.circle(x, y, r);
  c.fill(pal::white, true);
  c.stroke(pal::black.with_alpha(0.6), std::max(1.0, r * 0.15));
  c.circle(x + r * 0.12, y + r * 0.1, r * 0.55);
  c.fill(iris);
  c.circle(x + r * 0.15, y + r * 0.12, r * 0.28);
  c.fill(pal::black);
  c.circle(x - r * 0.2, y - r * 0.25, r * 0.18);
  c.fill(pal::white);
}

// Plain: a round green saucer-blob with one big eye and stubby legs.
void alien_normal(Canvas& c) {
  double w = c.width(), h = c.height();
  for (int i = 0; i < 4; ++i) {
    double x = w * (0.26 + i * 0.16);
    c.ellipse(x, h * 0.82, w * 0.06, h * 0.13);
    c.fill(hex(0x2f9e2a), true);
    c.stroke(hex(0x0b3d0a), 2);
  }
  c.ellipse(w / 2, h * 0.5, w * 0.46, h * 0.36);
  c.fill_radial(hex(0xc8ff7a), hex(0x2b9a1c), w * 0.4, h * 0.35, w * 0.55, true);
  c.stroke(hex(0x0b3d0a), 3);
  c.ellipse(w / 2, h * 0.28, w * 0.24, h * 0.14);
  c.fill(hex(0xaef5ff, 0.75), true);
  c.stroke(hex(0x0b3d0a), 2);
  eye(c, w / 2, h * 0.52, h * 0.17, hex(0xff3b3b));
  c.ellipse(w * 0.32, h * 0.3, w * 0.08, h * 0.05);
  c.fill(pal::white.with_alpha(0.6));
}

// Fission: a pink twin cell pinched in the middle, two nuclei, ready to split.
void alien_fission(Canvas& c) {
  double w = c.width(), h = c.height();
  for (int side = 0; side < 2; ++side) {
    double cx = w * (side ? 0.66 : 0.34);
    c.circle(cx, h * 0.5, w * 0.3);
    c.fill_radial(hex(0xffb3e6), hex(0xc2187a), cx - w * 0.08, h * 0.4, w * 0.36, true);
    c.stroke(hex(0x4d0530), 3);
  }
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2, h * 0.22);
  cairo_curve_to(cr, w * 0.44, h * 0.4, w * 0.56, h * 0.6, w / 2, h * 0.78);
  c.stroke(hex(0x4d0530), 3);
  c.circle(w * 0.34, h * 0.5, w * 0.11);
  c.fill(hex(0x7b1fa2), true);
  c.stroke(pal::white.with_alpha(0.7), 2);
  c.circle(w * 0.66, h * 0.5, w * 0.11);
  c.fill(hex(0x7b1fa2), true);
  c.stroke(pal::white.with_alpha(0.7), 2);
  eye(c, w * 0.34, h * 0.48, w * 0.06, hex(0xffee58));
  eye(c, w * 0.66, h * 0.48, w * 0.06, hex(0xffee58));
  c.ellipse(w * 0.28, h * 0.3, w * 0.07, h * 0.04);
  c.fill(pal::white.with_alpha(0.6));
}

// Expand: an orange puffer ringed with spikes.
void alien_expand(Canvas& c) {
  double w = c.width(), h = c.height();
  double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.3;
  c.star(cx, cy, std::min(w, h) * 0.49, r * 1.02, 12);
  c.fill(hex(0xffd54f), true);
  c.stroke(hex(0x6d3a00), 2.5);
  c.circle(cx, cy, r);
  c.fill_radial(hex(0xffe9a8), hex(0xf26d00), cx - r * 0.3, cy - r * 0.3, r * 1.3, true);
  c.stroke(hex(0x6d3a00), 3);
  eye(c, cx - r * 0.38, cy - r * 0.15, r * 0.26, hex(0x3949ab));
  eye(c, cx + r * 0.38, cy - r * 0.15, r * 0.26, hex(0x3949ab));
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + r * 0.25, r * 0.3, 0.15 * kPi, 0.85 * kPi);
  c.stroke(hex(0x6d3a00), 3);
}

// Speed: a flat cyan dart with swept blades, built for speed.
void alien_speed(Canvas& c) {
  double w = c.width(), h = c.height();
  std::vector<Point> half = {{w / 2, h * 0.96}, {w * 0.6, h * 0.55}, {w * 0.98, h * 0.12},
                             {w * 0.66, h * 0.3}, {w * 0.56, h * 0.06}};
  c.polygon(Canvas::mirrored(half, w / 2));
  c.fill_vertical(hex(0x9ff6ff), hex(0x006c9e), 0, h, true);
  c.stroke(hex(0x002a40), 3);
  for (double sx : {-1.0, 1.0}) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 + sx * w * 0.12, h * 0.5);
    cairo_line_to(cr, w / 2 + sx * w * 0.4, h * 0.22);
    c.stroke(pal::white.with_alpha(0.7), 2.5);
  }
  c.ellipse(w / 2, h * 0.45, w * 0.11, h * 0.22);
  c.fill(hex(0x002a40), true);
  c.stroke(hex(0x19f0ff), 2);
  eye(c, w / 2, h * 0.5, h * 0.1, hex(0xff8a1f));
}

// Drag: a tall violet jelly whose tentacles curl into a pulling vortex.
void alien_drag(Canvas& c) {
  double w = c.width(), h = c.height();
  cairo_t* cr = c.cr();
  for (int i = 0; i < 4; ++i) {
    double x = w * (0.2 + i * 0.2);
    cairo_new_path(cr);
    cairo_move_to(cr, x, h * 0.5);
    cairo_curve_to(cr, x + (i % 2 ? 12 : -12), h * 0.7, x + (i % 2 ? -10 : 10), h * 0.82, x,
                   h * 0.97);
    c.stroke(hex(0x4a148c), 8, true);
    c.stroke(hex(0xce93d8), 4);
  }
  c.ellipse(w / 2, h * 0.36, w * 0.46, h * 0.32);
  c.fill_radial(hex(0xe1bee7), hex(0x7b1fa2), w * 0.42, h * 0.26, w * 0.6, true);
  c.stroke(hex(0x2a0845), 3);
  // Vortex swirl on the dome.
  cairo_new_path(cr);
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0;
    double a = t * 3.2 * kPi;
    double r = w * 0.05 + t * w * 0.26;
    double x = w / 2 + std::cos(a) * r, y = h * 0.36 + std::sin(a) * r * 0.8;
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  c.stroke(hex(0xfff59d, 0.85), 2.5);
  eye(c, w / 2, h * 0.36, w * 0.1, hex(0x00e676));
}

// Rise: a crimson squid pointing upward, tentacles trailing like a rocket's flame.
void alien_rise(Canvas& c) {
  double w = c.width(), h = c.height();
  cairo_t* cr = c.cr();
  for (int i = 0; i < 5; ++i) {
    double x = w * (0.22 + i * 0.14);
    cairo_new_path(cr);
    cairo_move_to(cr, x, h * 0.6);
    cairo_line_to(cr, x + (i - 2) * 3, h * 0.96);
    c.stroke(hex(0xffa000), 7, true);
    c.stroke(hex(0xfff176), 3);
  }
  std::vector<Point> half = {{w / 2, h * 0.02}, {w * 0.78, h * 0.3}, {w * 0.95, h * 0.5},
                             {w * 0.82, h * 0.68}, {w / 2, h * 0.62}};
  c.polygon(Canvas::mirrored(half, w / 2));
  c.fill_vertical(hex(0xff8a80), hex(0xb71c1c), 0, h * 0.7, true);
  c.stroke(hex(0x3e0000), 3);
  eye(c, w * 0.36, h * 0.38, w * 0.1, hex(0x00b0ff));
  eye(c, w * 0.64, h * 0.38, w * 0.1, hex(0x00b0ff));
  c.ellipse(w * 0.42, h * 0.14, w * 0.07, h * 0.04);
  c.fill(pal::white.with_alpha(0.6));
}

// The background picture over each alien is almost invisible: a faint ring of light.
void alien_bg(Canvas& c) {
  double w = c.width(), h = c.height();
  c.circle(w / 2, h / 2, w * 0.42);
  c.stroke(pal::white.with_alpha(0.07), 2);
}

// Hurt flash: a white-hot flash on the alien's background with a few sparks flying off;
// it lasts a tenth of a second, so many hits a second each show.
void hurt_frame(Canvas& c, int n) {
  double t = (n - 1.0) / (kHurtFrames - 1.0);
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
  double fade = 1 - t;
  c.light(cx, cy, w * (0.36 + 0.12 * t), hex(0xffd23f, 0.9 * fade * fade));
  c.light(cx, cy, w * (0.22 + 0.06 * t), pal::white.with_alpha(std::min(1.0, 1.6 * fade * fade)));
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Five sparks at uneven angles, so the hit never looks like a badge.
  const double angles[] = {0.3, 1.5, 2.4, 3.7, 5.1};
  const double speeds[] = {1.0, 0.8, 0.95, 0.75, 0.9};
  for (int i = 0; i < 5; ++i) {
    double ux = std::cos(angles[i]), uy = std::sin(angles[i]);
    double head = w * (0.14 + 0.32 * speeds[i] * std::sqrt(t)), tail = head - w * 0.12 * (1 - 0.5 * t);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + ux * std::max(0.0, tail), cy + uy * std::max(0.0, tail));
    cairo_line_to(cr, cx + ux * head, cy + uy * head);
    c.stroke(hex(0xff9a1f, 0.85 * fade), 5, true);
    c.stroke(pal::white.with_alpha(fade), 2.2);
  }
}

// Explosion: see ExplosionPainter; an alien's burst is warm, with dark scorched chunks.
const ExplosionStyle& alien_explosion() {
  static const ExplosionStyle style = [] {
    ExplosionStyle s;
    s.frames = kExplodeFrames;
    s.seed = 7;
    s.lumps = 7;
    s.sparks = 14;
    s.debris = 7;
    s.reach = 0.44;
    s.fire = 0.25;
    s.debris_colours = {hex(0x4a2a3a), hex(0x6b3a2a), hex(0x3a2a4a)};
    s.ring = hex(0xfff3d0);
    return s;
  }();
  return style;
}

void explode_frame(Canvas& c, int n) { ExplosionPainter::paint(c, alien_explosion(), n); }
}  // namespace

void draw_alien_sheet(ArtBook& book) {
  book.frame("alien", "alien1.png", 84, 74, alien_normal);
  book.frame("alien", "alien2.png", 80, 72, alien_fission);
  book.frame("alien", "alien3.png", 77, 80, alien_expand);
  book.frame("alien", "alien4.png", 84, 60, alien_speed);
  book.frame("alien", "alien5.png", 58, 80, alien_drag);
  book.frame("alien", "alien6.png", 62, 80, alien_rise);
  book.frame("alien", "alien_bg.png", kHurtSize, kHurtSize, alien_bg);
  for (int n = 1; n <= kHurtFrames; ++n)
    book.frame("alien", numbered("a_hurt", n), kHurtSize, kHurtSize,
               [n](Canvas& c) { hurt_frame(c, n); });
  for (int n = 1; n <= kExplodeFrames; ++n)
    book.frame("alien", numbered("a_explode", n), kExplodeSize, kExplodeSize,
               [n](Canvas& c) { explode_frame(c, n); });
}

}  // namespace velmora::art
