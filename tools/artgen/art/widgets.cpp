/*
 * Draws the shared parts that the sheets build their pictures from, directly into the caller's
 * canvas and without keeping any state. Button, frame, focus ring and tile take their size from
 * the canvas, while the other shapes are placed by coordinates and scaled by a radius or size.
 * Pictures are layered from back to front, so the order of calls decides what is visible. Shape
 * calls set the current path, and a fill or stroke given a final true leaves that path for the
 * next call; without it the path has to be built again. Coordinates grow downwards, as in cairo.
 */
#include "widgets.h"

#include <cmath>

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

void Widgets::button(Canvas& c, bool focused) {
  double w = c.width(), h = c.height();
  double m = h * 0.12;  // room for the glow
  // The radius is half of the inner height, which gives fully round ends. For h = 100 the margin
  // is 12 and the radius 38.
  double r = (h - 2 * m) / 2;
  if (focused) {
    c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
    c.glow_stroke(pal::focus, 3, m * 0.9, true);
    c.fill_vertical(hex(0xffe27a), hex(0xff8a1f), m, h - m);
    c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
    c.stroke(pal::focus_hot, 4);
    // A paler strip over the upper 45% of the button acts as a gloss. It is painted after the rim
    // and fades out towards the middle.
    c.rounded_rect(m + 6, m + 5, w - 2 * m - 12, (h - 2 * m) * 0.45, r * 0.8);
    c.fill_vertical(pal::white.with_alpha(0.55), pal::white.with_alpha(0.05), m, h / 2);
  } else {
    c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
    c.fill_vertical(hex(0x1f3f8f), hex(0x0e1d4a), m, h - m, true);
    c.stroke(pal::cyan_deep, 3);
    c.rounded_rect(m + 6, m + 5, w - 2 * m - 12, (h - 2 * m) * 0.45, r * 0.8);
    c.fill_vertical(pal::white.with_alpha(0.18), pal::white.with_alpha(0.0), m, h / 2);
  }
}

// The band is the height of a tinted title strip at the top, measured from the 10-pixel margin;
// zero or less leaves it out. The accent colours the grid, strip and rims, while the body and
// corner brackets keep fixed colours.
void Widgets::frame(Canvas& c, const Rgba& accent, double band) {
  double w = c.width(), h = c.height();
  double m = 10, r = 34;
  // Body.
  c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
  c.fill_vertical(hex(0x16265c), hex(0x070d26), m, h - m);
  // Faint grid gives the glass some depth.
  c.save();
  // The fill above used up the path, so it is built again for the clip. The clip keeps the square
  // grid lines and the title strip inside the rounded corners.
  c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
  c.clip();
  cairo_t* cr = c.cr();
  cairo_set_source_rgba(cr, accent.r, accent.g, accent.b, 0.05);
  cairo_set_line_width(cr, 1);
  for (double x = m + 40; x < w - m; x += 40) {
    cairo_move_to(cr, x, m);
    cairo_line_to(cr, x, h - m);
  }
  for (double y = m + 40; y < h - m; y += 40) {
    cairo_move_to(cr, m, y);
    cairo_line_to(cr, w - m, y);
  }
  cairo_stroke(cr);
  if (band > 0) {
    c.rounded_rect(m, m, w - 2 * m, band, r);
    c.fill_vertical(accent.with_alpha(0.55), accent.with_alpha(0.12), m, m + band);
    cairo_new_path(cr);
    cairo_move_to(cr, m + r, m + band);
    cairo_line_to(cr, w - m - r, m + band);
    c.glow_stroke(accent, 2.5, 6);
  }
  // The clip has to end before the rims are drawn, or the outer half of their glow would be cut
  // off at the panel's edge.
  c.restore();
  // Rims.
  c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
  c.glow_stroke(accent, 4, 8);
  c.rounded_rect(m + 10, m + 10, w - 2 * m - 20, h - 2 * m - 20, r - 8);
  c.stroke(accent.with_alpha(0.35), 1.5);
  // Corner brackets.
  double L = std::min(w, h) * 0.12;
  const double corners[4][2] = {{m + 4, m + 4}, {w - m - 4, m + 4}, {m + 4, h - m - 4},
                                {w - m - 4, h - m - 4}};
  for (const auto& k : corners) {
    // The signs point from a corner towards the middle, so one piece of code draws the four
    // brackets.
    double sx = k[0] < w / 2 ? 1 : -1, sy = k[1] < h / 2 ? 1 : -1;
    cairo_new_path(cr);
    cairo_move_to(cr, k[0], k[1] + sy * L);
    cairo_line_to(cr, k[0], k[1] + sy * 14);
    // With both control points on the corner itself, the curve rounds the last 14 pixels of the
    // two arms. The arms have length L, so the shorter side should exceed about 117 pixels for L
    // to be more than 14.
    cairo_curve_to(cr, k[0], k[1], k[0], k[1], k[0] + sx * 14, k[1]);
    cairo_line_to(cr, k[0] + sx * L, k[1]);
    c.stroke(pal::white.with_alpha(0.9), 5);
  }
}

// The ring lies inset pixels inside an area that is itself margin pixels in from the canvas edge.
// The glow size is 0.8 of the inset, which ties its spread to the room outside the ring.
void Widgets::focus_ring(Canvas& c, double inset, double radius, double margin) {
  double w = c.width() - 2 * margin, h = c.height() - 2 * margin;
  // Since y grows downwards, bottom is the smaller y and so the upper edge of the picture; top is
  // the lower edge. The ticks below depend on this pairing.
  double left = margin + inset, bottom = margin + inset;
  double right = margin + w - inset, top = margin + h - inset;
  c.rounded_rect(left, bottom, w - 2 * inset, h - 2 * inset, radius);
  c.glow_stroke(pal::focus, 6, inset * 0.8, true);
  c.stroke(pal::focus_hot, 2);
  // Bright corner ticks.
  cairo_t* cr = c.cr();
  double L = std::min(w, h) * 0.18;
  // The low bit of i picks left or right and the next bit picks the y edge: i = 1 is right and
  // bottom, i = 2 is left and top. The signs then turn both arms inwards.
  for (int i = 0; i < 4; ++i) {
    double x = i % 2 ? right : left, y = i / 2 ? top : bottom;
    double sx = i % 2 ? -1 : 1, sy = i / 2 ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + sy * L);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + sx * L, y);
    c.stroke(pal::white, 7);
  }
}

void Widgets::tile(Canvas& c, double inset, const Rgba& accent) {
  double w = c.width(), h = c.height();
  c.rounded_rect(inset, inset, w - 2 * inset, h - 2 * inset, 26);
  c.fill_vertical(hex(0x1a2f6e), hex(0x0a1233), inset, h - inset, true);
  c.stroke(accent.with_alpha(0.8), 3);
  c.save();
  c.rounded_rect(inset, inset, w - 2 * inset, h - 2 * inset, 26);
  // The light's radius depends on the width alone, so on a wide, low tile it would spill past the
  // edges. On a 400 by 200 tile it is 180 around y 110. The clip holds it inside.
  c.clip();
  c.light(w / 2, h * 0.55, w * 0.45, accent.with_alpha(0.35));
  c.restore();
}

void Widgets::coin(Canvas& c, double cx, double cy, double r) {
  // A darker disc shifted down by 8% of the radius shows as a thin crescent under the face and
  // gives the coin thickness.
  c.circle(cx, cy + r * 0.08, r);
  c.fill(pal::gold_deep.darker(0.3));
  c.circle(cx, cy, r);
  c.fill_radial(hex(0xfff1a8), pal::gold_deep, cx - r * 0.3, cy - r * 0.3, r * 1.4, true);
  // The lower limit keeps the rim visible on small coins: below a radius of about 19, 8% would be
  // thinner than 1.5 pixels.
  c.stroke(hex(0xa85a00), std::max(1.5, r * 0.08));
  c.circle(cx, cy, r * 0.72);
  c.stroke(hex(0xfff6c8, 0.8), std::max(1.0, r * 0.07));
  c.star(cx, cy, r * 0.45, r * 0.2, 5);
  c.fill(hex(0xfffbe0, 0.95));
  c.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.28, r * 0.14);
  c.fill(pal::white.with_alpha(0.7));
}

void Widgets::coin_pile(Canvas& c, double cx, double base_y, double r, int coins) {
  // Coins stacked in a rough pyramid, back rows first.
  int row = 0, placed = 0;
  while (placed < coins) {
    // Rows hold 4, 3, 2, then 1 coin. The minimum of 1 is essential: with more than 10 coins a
    // later row would otherwise get none, placed would stop growing and the loop would not end.
    int in_row = std::max(1, 4 - row);
    for (int i = 0; i < in_row && placed < coins; ++i, ++placed) {
      // The row is centred on cx with steps of 1.5r, so neighbours overlap. For four coins of
      // radius 20 the offsets are -45, -15, 15 and 45. Odd rows shift by 0.2r to look less
      // regular.
      double x = cx + (i - (in_row - 1) / 2.0) * r * 1.5 + (row % 2) * r * 0.2;
      double y = base_y - r - row * r * 0.95;
      coin(c, x, y, r);
    }
    ++row;
  }
}

void Widgets::bolt(Canvas& c, double cx, double cy, double r) {
  c.circle(cx, cy, r);
  c.fill_radial(hex(0x6dffb0), hex(0x0c8a4c), cx - r * 0.3, cy - r * 0.3, r * 1.3, true);
  c.stroke(hex(0xd8ffe8), std::max(1.5, r * 0.09));
  // The lightning shape is laid out for a disc of radius 50, and s scales it to the real one.
  double s = r / 50.0;
  c.polygon({{cx + 8 * s, cy - 40 * s},
             {cx - 22 * s, cy + 6 * s},
             {cx - 2 * s, cy + 6 * s},
             {cx - 10 * s, cy + 40 * s},
             {cx + 22 * s, cy - 8 * s},
             {cx + 2 * s, cy - 8 * s}});
  c.fill(hex(0xfff36b), true);
  c.stroke(hex(0x7a4b00), 2.5 * s);
}

// The body and lid are the same in both states; open just adds light and rays. These are drawn
// first, so the chest hides their lower ends.
void Widgets::chest(Canvas& c, double cx, double cy, double w, double h, bool open) {
  double x = cx - w / 2, y = cy - h / 2;
  double lid = h * 0.38;
  if (open) {
    c.light(cx, y + lid, w * 0.6, pal::gold.with_alpha(0.8));
    for (int i = 0; i < 9; ++i) {
      // Nine rays fan out around straight up, 0.22 radians apart, so the outer ones lean 0.88
      // radians, about 50 degrees. They are 0.8w long and can rise well above the chest, so the
      // caller must leave room.
      double a = -kPi / 2 + (i - 4) * 0.22;
      cairo_t* cr = c.cr();
      cairo_new_path(cr);
      cairo_move_to(cr, cx, y + lid);
      cairo_line_to(cr, cx + std::cos(a) * w * 0.8, y + lid + std::sin(a) * w * 0.8);
      c.stroke(pal::focus_hot.with_alpha(0.35), w * 0.04);
    }
  }
  // Body.
  c.rounded_rect(x, y + lid, w, h - lid, h * 0.08);
  c.fill_vertical(hex(0xb8621e), hex(0x6b2f0b), y + lid, y + h, true);
  c.stroke(hex(0x3b1703), 4);
  // Lid.
  c.rounded_rect(x - w * 0.03, y, w * 1.06, lid + 6, h * 0.16);
  c.fill_vertical(hex(0xd9803a), hex(0x8a3e10), y, y + lid, true);
  c.stroke(hex(0x3b1703), 4);
  // Gold bands and lock.
  for (double fx : {0.18, 0.82}) {
    c.rounded_rect(x + w * fx - w * 0.05, y, w * 0.1, h, 4);
    c.fill_vertical(hex(0xffe27a), hex(0xc77a0a), y, y + h);
  }
  c.rounded_rect(cx - w * 0.09, y + lid - h * 0.08, w * 0.18, h * 0.24, 6);
  c.fill_vertical(hex(0xfff1a8), hex(0xd9820f), y + lid - h * 0.08, y + lid + h * 0.16, true);
  c.stroke(hex(0x6b3a00), 3);
  c.circle(cx, y + lid + h * 0.03, h * 0.035);
  c.fill(hex(0x3b1703));
}

void Widgets::check(Canvas& c, double cx, double cy, double size, const Rgba& col) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - size * 0.45, cy);
  cairo_line_to(cr, cx - size * 0.12, cy + size * 0.33);
  cairo_line_to(cr, cx + size * 0.5, cy - size * 0.38);
  // A wider, half-transparent dark stroke goes under the coloured one as an edge that keeps the
  // mark readable on any background. Its final true keeps the path, so the glow follows the same
  // line.
  c.stroke(pal::black.with_alpha(0.5), size * 0.26, true);
  c.glow_stroke(col, size * 0.16, size * 0.1);
}

void Widgets::cross(Canvas& c, double cx, double cy, double size, const Rgba& col) {
  cairo_t* cr = c.cr();
  double s = size * 0.4;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s, cy - s);
  cairo_line_to(cr, cx + s, cy + s);
  // The second move_to starts a separate line, so the two bars are not joined at their ends.
  cairo_move_to(cr, cx + s, cy - s);
  cairo_line_to(cr, cx - s, cy + s);
  c.stroke(pal::black.with_alpha(0.5), size * 0.24, true);
  c.glow_stroke(col, size * 0.15, size * 0.08);
}

void Widgets::play_mark(Canvas& c, double cx, double cy, double r, const Rgba& col) {
  // The tip reaches 0.85r to the right and the back edge just 0.5r to the left, which puts the
  // triangle's centre of area close to cx.
  c.polygon({{cx - r * 0.5, cy - r * 0.8}, {cx + r * 0.85, cy}, {cx - r * 0.5, cy + r * 0.8}});
  c.fill(col, true);
  c.stroke(pal::white.with_alpha(0.9), r * 0.08);
}

void Widgets::sparkle(Canvas& c, double cx, double cy, double r, const Rgba& col) {
  c.light(cx, cy, r * 1.2, col.with_alpha(0.5));
  // An inner radius of 18% leaves four thin spikes, and the soft light beneath them fills the
  // gaps.
  c.star(cx, cy, r, r * 0.18, 4);
  c.fill(pal::white.mix(col, 0.3));
}

}  // namespace velmora::art
