// The "tvnew" sheet: the side bar that slides up from the bottom of the hub, with its four
// entries (settings, feedback, about, sign-in), each in a normal and a focused state.
#include <cmath>
#include <functional>

#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "tvnew";
constexpr double kPi = 3.14159265358979323846;
constexpr int kIcon = 132;

// Builds the outline from 32 points, 11.25 degrees apart, taken in pairs: points 0 and 1 lie on
// the outer radius, 2 and 3 on the inner one, and so on, which makes eight flat-topped teeth. The
// centre is a dark disc painted over the gear, not a hole.
void gear(Canvas& c, double cx, double cy, double r, const Rgba& col) {
  std::vector<Point> pts;
  for (int i = 0; i < 32; ++i) {
    double a = i * 2 * kPi / 32;
    double rr = (i / 2) % 2 == 0 ? r : r * 0.78;
    pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
  }
  c.polygon(pts);
  c.fill(col, true);
  c.stroke(hex(0x0a1438), 3);
  c.circle(cx, cy, r * 0.34);
  c.fill(hex(0x0a1438));
}

void bubble(Canvas& c, double cx, double cy, double r, const Rgba& col) {
  c.rounded_rect(cx - r, cy - r * 0.75, r * 2, r * 1.3, r * 0.35);
  c.fill(col, true);
  c.stroke(hex(0x0a1438), 3);
  // The tail starts at 0.5r, just above the body's lower edge at 0.55r, and is filled without an
  // outline. It therefore paints over the body's outline there and the two shapes read as one.
  c.polygon({{cx - r * 0.4, cy + r * 0.5}, {cx - r * 0.6, cy + r * 0.95}, {cx, cy + r * 0.5}});
  c.fill(col);
  c.star(cx, cy - r * 0.1, r * 0.45, r * 0.2, 5);
  c.fill(hex(0x0a1438));
}

void info(Canvas& c, double cx, double cy, double r, const Rgba& col) {
  c.circle(cx, cy, r);
  c.fill(col, true);
  c.stroke(hex(0x0a1438), 3);
  c.circle(cx, cy - r * 0.45, r * 0.14);
  c.fill(hex(0x0a1438));
  c.rounded_rect(cx - r * 0.12, cy - r * 0.2, r * 0.24, r * 0.75, r * 0.08);
  c.fill(hex(0x0a1438));
}

void calendar(Canvas& c, double cx, double cy, double r, const Rgba& col) {
  c.rounded_rect(cx - r, cy - r * 0.8, r * 2, r * 1.75, r * 0.2);
  c.fill(pal::white, true);
  c.stroke(hex(0x0a1438), 3);
  // The coloured header is painted over the white page and shares its top edge, width and corner
  // radius, so both must change together.
  c.rounded_rect(cx - r, cy - r * 0.8, r * 2, r * 0.5, r * 0.2);
  c.fill(col);
  for (double x : {-0.5, 0.5}) {
    c.rounded_rect(cx + x * r - 4, cy - r, 8, r * 0.4, 3);
    c.fill(hex(0x0a1438));
  }
  Widgets::check(c, cx, cy + r * 0.25, r * 0.9, hex(0x1fd47a));
}

using Glyph = std::function<void(Canvas&, double, double, double, const Rgba&)>;

// Paints from back to front: halo, disc, then glyph. The halo reaches the canvas edge at s / 2 and
// the disc stops at 0.42 s, so on a 132-pixel icon about 10 pixels of light show around it. The
// glyph gets a radius of 0.24 s and must keep its strokes inside the disc.
void entry(Canvas& c, const Glyph& glyph, bool focused) {
  double s = c.width(), cx = s / 2, cy = s / 2;
  if (focused) c.light(cx, cy, s / 2, pal::focus.with_alpha(0.7));
  c.circle(cx, cy, s * 0.42);
  if (focused)
    c.fill_vertical(hex(0xffe27a), hex(0xff8a1f), cy - s * 0.42, cy + s * 0.42, true);
  else
    c.fill_vertical(hex(0x21408f), hex(0x0c1a44), cy - s * 0.42, cy + s * 0.42, true);
  c.stroke(focused ? pal::focus_hot : pal::cyan_deep, focused ? 6 : 3);
  glyph(c, cx, cy, s * 0.24, focused ? pal::white : pal::cyan);
}

void bar(Canvas& c) {
  double w = c.width(), h = c.height();
  // The extra 40 pixels put the lower edge at y 274 on a 240-high canvas. That edge and its glow
  // fall outside the picture, so the bar seems to continue below the screen.
  c.rounded_rect(6, 6, w - 12, h - 12 + 40, 44);
  c.fill_vertical(hex(0x13286a, 0.95), hex(0x050a1e, 0.95), 0, h, true);
  c.glow_stroke(pal::cyan, 3, 6);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2 - 60, 20);
  cairo_line_to(cr, w / 2 + 60, 20);
  c.stroke(pal::cyan.with_alpha(0.7), 5);
}
}  // namespace

void draw_side_bar_sheet(ArtBook& book) {
  book.frame(kSheet, "side_bar_bg.png", 1040, 240, bar);
  // The order here decides the file number: gear becomes side_bar_button1 and calendar
  // side_bar_button4. Reordering the array would swap pictures under unchanged names.
  const Glyph glyphs[4] = {gear, bubble, info, calendar};
  for (int i = 0; i < 4; ++i) {
    std::string base = "side_bar_button" + std::to_string(i + 1);
    Glyph g = glyphs[i];
    book.frame(kSheet, base + ".png", kIcon, kIcon, [g](Canvas& c) { entry(c, g, false); });
    book.frame(kSheet, base + "_selected.png", kIcon, kIcon,
               [g](Canvas& c) { entry(c, g, true); });
  }
}

}  // namespace velmora::art
