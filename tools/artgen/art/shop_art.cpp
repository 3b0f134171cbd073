// The "setmeal" sheet: the three gold package cards, their titles, their gold pictures and
// the limited-offer badge.
#include <cmath>

#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "setmeal";
constexpr int kCardW = 420, kCardH = 600;

// A focused card first gets a glowing outline 8 pixels outside its body. The body is painted
// afterwards, so it covers the light that spreads inwards and leaves a halo around the edge.
void card(Canvas& c, bool focused) {
  double w = c.width(), h = c.height();
  if (focused) {
    c.rounded_rect(6, 6, w - 12, h - 12, 40);
    c.glow_stroke(pal::focus, 8, 10);
  }
  c.rounded_rect(14, 14, w - 28, h - 28, 34);
  c.fill_vertical(focused ? hex(0x3a2370) : hex(0x142a66), hex(0x070d26), 0, h, true);
  c.stroke(focused ? pal::focus_hot : pal::cyan_deep, focused ? 6 : 3);
  c.light(w / 2, h * 0.36, w * 0.45, (focused ? pal::gold : pal::cyan).with_alpha(0.3));
  // Lower area where the texts stand.
  c.rounded_rect(34, h * 0.56, w - 68, h * 0.24, 18);
  // On a 600-high card this panel spans y 336 to 480, while the light above reaches down to about
  // y 405. Painting it after the light dims that overlap, so the text keeps an even background.
  c.fill(hex(0x000000, 0.35));
}

// The title ribbon carries one to three stars: the larger the package, the more stars.
void title(Canvas& c, int stars, bool focused) {
  double w = c.width(), h = c.height();
  Rgba body = focused ? pal::orange : hex(0x2a55c8);
  // Each tail is a forked end whose notch tip touches the ribbon body's edge at 10% of the width.
  // The tails run on to 16%, and the body drawn later hides that inner part, so no gap shows.
  c.polygon({{0, h * 0.2}, {w * 0.1, h * 0.5}, {0, h * 0.8}, {w * 0.16, h * 0.8},
             {w * 0.16, h * 0.2}});
  c.fill(body.darker(0.35));
  c.polygon({{w, h * 0.2}, {w * 0.9, h * 0.5}, {w, h * 0.8}, {w * 0.84, h * 0.8},
             {w * 0.84, h * 0.2}});
  c.fill(body.darker(0.35));
  c.rounded_rect(w * 0.1, 4, w * 0.8, h - 8, 14);
  c.fill_vertical(body.lighter(0.35), body, 0, h, true);
  c.stroke(focused ? pal::focus_hot : pal::cyan, focused ? 4 : 2.5);
  for (int i = 0; i < stars; ++i) {
    // Centres the row for any star count. With h = 84 the step is 67.2, so two stars land 33.6
    // left and right of the middle. Dividing by 2.0 matters: integer division would give 0 for two
    // stars and push the row to the right.
    double x = w / 2 + (i - (stars - 1) / 2.0) * h * 0.8;
    c.star(x, h / 2 + 2, h * 0.32, h * 0.14, 5);
    c.fill(focused ? pal::white : pal::gold, true);
    c.stroke(hex(0x5a2d00), 2);
  }
}

void gold_picture(Canvas& c, int size) {
  double w = c.width(), h = c.height();
  c.light(w / 2, h * 0.6, w * 0.5, pal::gold.with_alpha(0.4 + 0.1 * size));
  if (size == 3) {
    Widgets::chest(c, w / 2, h * 0.58, w * 0.6, h * 0.56, true);
    Widgets::coin(c, w * 0.2, h * 0.85, 20);
    Widgets::coin(c, w * 0.8, h * 0.82, 22);
  } else {
    // Size 1 gives five coins, a row of four with one above; size 2 gives nine larger ones in rows
    // of 4, 3 and 2.
    Widgets::coin_pile(c, w / 2, h - 6, size == 1 ? 22 : 26, size == 1 ? 5 : 9);
  }
  // The modulo scatters the sparkles without random numbers, so the picture is the same on each
  // run: i = 0 to 3 gives 0, 7, 4, 1, or 15%, 64%, 43% and 22% of the width.
  for (int i = 0; i < size + 1; ++i)
    Widgets::sparkle(c, w * (0.15 + 0.7 * ((i * 37) % 10) / 10.0), h * (0.15 + 0.1 * i), 9,
                     pal::focus_hot);
}

void badge(Canvas& c) {
  double s = c.width(), cx = s / 2, cy = s / 2;
  c.star(cx, cy, s * 0.48, s * 0.38, 14);
  c.fill_vertical(hex(0xff5c8a), hex(0xc2003b), 0, s, true);
  c.stroke(pal::white, 3);
  c.text("限时", cx, cy - s * 0.11, s * 0.22, pal::white, hex(0x5a0019), 2);
  c.text("优惠", cx, cy + s * 0.14, s * 0.22, pal::white, hex(0x5a0019), 2);
}
}  // namespace

void draw_shop_sheet(ArtBook& book) {
  book.frame(kSheet, "setmeal_bg.png", kCardW, kCardH, [](Canvas& c) { card(c, false); });
  book.frame(kSheet, "setmeal_bg_fc.png", kCardW, kCardH, [](Canvas& c) { card(c, true); });
  // One number ties a package together: it is in the file names, sets the stars on the title and
  // picks the gold picture. The lambdas copy n, so they do not depend on the loop variable.
  for (int n = 1; n <= 3; ++n) {
    std::string base = "setmeal_" + std::to_string(n);
    book.frame(kSheet, base + "_ufc.png", 340, 84, [n](Canvas& c) { title(c, n, false); });
    book.frame(kSheet, base + "_fc.png", 340, 84, [n](Canvas& c) { title(c, n, true); });
    book.frame(kSheet, "setmeal_gold_" + std::to_string(n) + ".png", 260, 190,
               [n](Canvas& c) { gold_picture(c, n); });
  }
  book.frame(kSheet, "xsyh.png", 140, 140, badge);
}

}  // namespace velmora::art
