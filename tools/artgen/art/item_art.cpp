// The "item" sheet: the seven dropped items, their icons in the item column and the two
// timer rings (good effects cyan-green, bad effects red).
#include <cmath>
#include <functional>
#include <string>

#include "craft_painter.h"
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Sides of the square canvases in pixels; the painters read the size back from the canvas and
// scale to it.
constexpr int kItem = 84;
constexpr int kIcon = 64;
constexpr int kRing = 88;

using Symbol = std::function<void(Canvas&, double cx, double cy, double s)>;

// Two small planes of kind 1 without a sub-weapon, the second lower right and overlapping the
// first. At this size their outlines fall to the 2 pixel minimum of the plane painter.
void sym_support(Canvas& c, double cx, double cy, double s) {
  CraftPainter::plane(c, 1, 0, cx - s * 0.5, cy - s * 0.42, s * 0.55, s * 0.6);
  CraftPainter::plane(c, 1, 0, cx - s * 0.05, cy - s * 0.22, s * 0.55, s * 0.6);
}

void sym_addfire(Canvas& c, double cx, double cy, double s) {
  for (int i = -1; i <= 1; ++i) {
    // The absolute value lowers both outer arrows by 0.12 s, so the middle one leads.
    double x = cx + i * s * 0.3, y = cy + std::abs(i) * s * 0.12;
    c.polygon({{x, y - s * 0.42}, {x + s * 0.14, y - s * 0.16}, {x + s * 0.05, y - s * 0.16},
               {x + s * 0.05, y + s * 0.35}, {x - s * 0.05, y + s * 0.35},
               {x - s * 0.05, y - s * 0.16}, {x - s * 0.14, y - s * 0.16}});
    c.fill_vertical(pal::white, hex(0xff8a1f), y - s * 0.42, y + s * 0.35, true);
    c.stroke(hex(0x5a2d00), std::max(1.2, s * 0.03));
  }
}

void sym_weaken(Canvas& c, double cx, double cy, double s) {
  // A clock face with a slow hand: aliens crawl at half speed.
  c.circle(cx, cy, s * 0.38);
  c.fill(hex(0xe1f5fe), true);
  c.stroke(hex(0x01579b), s * 0.06);
  cairo_t* cr = c.cr();
  // Four hour marks a quarter turn apart, from 0.28 s to 0.34 s, which keeps them inside the
  // face's radius of 0.38 s.
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + std::cos(a) * s * 0.28, cy + std::sin(a) * s * 0.28);
    cairo_line_to(cr, cx + std::cos(a) * s * 0.34, cy + std::sin(a) * s * 0.34);
    c.stroke(hex(0x01579b), s * 0.04);
  }
  // Both hands are separate pieces of one path, so a single stroke draws them; the second move
  // returns to the centre.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - s * 0.25);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + s * 0.16, cy + s * 0.06);
  c.stroke(hex(0x01579b), s * 0.06);
  // Two chevrons pointing down, at 0.32 s and 0.44 s below the centre, painted over the clock's
  // lower rim.
  for (int i = 0; i < 2; ++i) {
    double y = cy + s * (0.42 + i * 0.12) - s * 0.1;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.14, y - s * 0.06);
    cairo_line_to(cr, cx, y + s * 0.04);
    cairo_line_to(cr, cx + s * 0.14, y - s * 0.06);
    c.stroke(pal::cyan, s * 0.05);
  }
}

void sym_gold(Canvas& c, double cx, double cy, double s) {
  Widgets::coin(c, cx - s * 0.14, cy + s * 0.06, s * 0.26);
  Widgets::coin(c, cx + s * 0.14, cy - s * 0.08, s * 0.26);
  // The label comes last so that it stays readable over the coins.
  c.text("x2", cx + s * 0.2, cy + s * 0.28, s * 0.3, pal::white, hex(0x5a2d00), 2);
}

void sym_shield(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  // The outline runs clockwise from the top point, down the right side and back up the left. The
  // left curves mirror the right ones about cx, so a change to one side needs the same change on
  // the other.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - s * 0.42);
  cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.32, cx + s * 0.32, cy - s * 0.34, cx + s * 0.36,
                 cy - s * 0.3);
  cairo_curve_to(cr, cx + s * 0.36, cy + s * 0.1, cx + s * 0.2, cy + s * 0.32, cx, cy + s * 0.44);
  cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.32, cx - s * 0.36, cy + s * 0.1, cx - s * 0.36,
                 cy - s * 0.3);
  cairo_curve_to(cr, cx - s * 0.32, cy - s * 0.34, cx - s * 0.2, cy - s * 0.32, cx, cy - s * 0.42);
  cairo_close_path(cr);
  c.fill_vertical(hex(0xb3f3ff), hex(0x0277bd), cy - s * 0.42, cy + s * 0.44, true);
  c.stroke(hex(0x002f4d), s * 0.05);
  c.star(cx, cy, s * 0.18, s * 0.08, 5);
  c.fill(pal::white);
}

void sym_strength(Canvas& c, double cx, double cy, double s) {
  // An angry alien with a red up-arrow: aliens grow tougher.
  c.circle(cx - s * 0.06, cy + s * 0.08, s * 0.28);
  c.fill(hex(0x7cb342), true);
  c.stroke(hex(0x1b3a00), s * 0.05);
  cairo_t* cr = c.cr();
  // `sx` mirrors the brow and eye about the face's centre, which lies 0.06 s left to make room for
  // the arrow. Each brow falls from its outer end to its inner end, giving the scowl.
  for (double sx : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.06 + sx * s * 0.18, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.06 + sx * s * 0.04, cy + s * 0.04);
    c.stroke(hex(0x1b3a00), s * 0.05);
    c.circle(cx - s * 0.06 + sx * s * 0.1, cy + s * 0.1, s * 0.04);
    c.fill(hex(0xff1744));
  }
  double ax = cx + s * 0.26, ay = cy - s * 0.06;
  c.polygon({{ax, ay - s * 0.36}, {ax + s * 0.16, ay - s * 0.12}, {ax + s * 0.06, ay - s * 0.12},
             {ax + s * 0.06, ay + s * 0.2}, {ax - s * 0.06, ay + s * 0.2},
             {ax - s * 0.06, ay - s * 0.12}, {ax - s * 0.16, ay - s * 0.12}});
  c.fill(hex(0xff1744), true);
  c.stroke(pal::white, s * 0.03);
}

void sym_gunshot(Canvas& c, double cx, double cy, double s) {
  // Fast-forward chevrons: aliens race at double speed.
  for (int i = 0; i < 2; ++i) {
    // The triangles overlap by 0.06 s: the first ends at cx and the second begins at cx - 0.06 s,
    // so they read as one sign.
    double x = cx - s * 0.2 + i * s * 0.28;
    c.polygon({{x - s * 0.14, cy - s * 0.3}, {x + s * 0.2, cy}, {x - s * 0.14, cy + s * 0.3}});
    c.fill_vertical(hex(0xffcdd2), hex(0xd50000), cy - s * 0.3, cy + s * 0.3, true);
    c.stroke(hex(0x3e0000), s * 0.04);
  }
  cairo_t* cr = c.cr();
  for (int i = 0; i < 3; ++i) {
    double y = cy - s * 0.2 + i * s * 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.46, y);
    // The speed lines stop at cx - 0.34 s, exactly where the first triangle's back edge stands.
    cairo_line_to(cr, cx - s * 0.34, y);
    c.stroke(pal::white, s * 0.04);
  }
}

// `key` becomes part of the file names, `good` selects the colours, and `symbol` is shared by the
// dropped item and its icon.
struct ItemArt {
  const char* key;
  bool good;
  Symbol symbol;
};

const ItemArt kItems[] = {
    {"support", true, sym_support},   {"addfire", true, sym_addfire},
    {"weaken", true, sym_weaken},     {"gold", true, sym_gold},
    {"shield", true, sym_shield},     {"strength", false, sym_strength},
    {"gunshot", false, sym_gunshot},
};

Rgba rim_of(bool good) { return good ? pal::lime : pal::red; }

// A dropped item: a glowing capsule orb with the effect's symbol, so it reads as a pickup.
void item(Canvas& c, const ItemArt& a) {
  double s = c.width(), cx = s / 2, cy = s / 2;
  Rgba rim = rim_of(a.good);
  c.light(cx, cy, s / 2, rim.with_alpha(0.6));
  c.circle(cx, cy, s * 0.41);
  c.fill_radial(hex(a.good ? 0x1a3a6e : 0x4a0f1e), hex(a.good ? 0x07122e : 0x1a0208), cx,
                cy - s * 0.1, s * 0.45, true);
  c.glow_stroke(rim, 3.5, 3);
  // The symbol gets 0.68 of the canvas, about 57 pixels of 84, which keeps it within the orb. It
  // is painted before the glint so the highlight lies over it like glass.
  a.symbol(c, cx, cy, s * 0.68);
  // A thin glass glint along the upper rim.
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // With y pointing down, 1.1 pi to 1.45 pi is 198 to 261 degrees, the upper left of the orb.
  cairo_arc(cr, cx, cy, s * 0.34, kPi * 1.1, kPi * 1.45);
  c.stroke(pal::white.with_alpha(0.55), 2.5);
}

// A flat version of the item without glow or glint. The symbol takes a larger share, 0.74, which
// is about 47 pixels of 64.
void icon(Canvas& c, const ItemArt& a) {
  double s = c.width(), cx = s / 2, cy = s / 2;
  c.circle(cx, cy, s * 0.46);
  c.fill(hex(a.good ? 0x0e2350 : 0x3a0a14), true);
  c.stroke(rim_of(a.good), 2.5);
  a.symbol(c, cx, cy, s * 0.74);
}

// A bright band over a wider dark one: at 88 pixels they are about 5.3 and 7.9 wide, leaving a
// dark edge of about 1.3 on each side. The circle is built twice because the first stroke does not
// ask to keep its path.
void ring(Canvas& c, bool good) {
  double s = c.width(), cx = s / 2, cy = s / 2;
  Rgba col = good ? hex(0x2effa0) : pal::red;
  c.circle(cx, cy, s * 0.44);
  c.stroke(col.darker(0.4), s * 0.09);
  c.circle(cx, cy, s * 0.44);
  c.glow_stroke(col, s * 0.06, 3);
}
}  // namespace

void draw_item_sheet(ArtBook& book) {
  // The callbacks hold a reference to the table row, not a copy. The table has static storage, so
  // the reference stays valid after this function returns.
  for (const auto& a : kItems) {
    std::string key = a.key;
    book.frame("item", "item_" + key + ".png", kItem, kItem, [&a](Canvas& c) { item(c, a); });
    book.frame("item", "icon_" + key + ".png", kIcon, kIcon, [&a](Canvas& c) { icon(c, a); });
  }
  book.frame("item", "posProp10.png", kRing, kRing, [](Canvas& c) { ring(c, true); });
  book.frame("item", "pasProp10.png", kRing, kRing, [](Canvas& c) { ring(c, false); });
}

}  // namespace velmora::art
