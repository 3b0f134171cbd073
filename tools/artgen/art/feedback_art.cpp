// The "suggest" sheet: the feedback screen's backdrop, star row and its two buttons.
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "suggest";

// The corner radius is half the bar's inner height, which makes the ends fully round: at a height
// of 100 the bar is 88 tall with a radius of 44. The fill keeps the path for whichever stroke
// follows.
void star_row(Canvas& c, bool focused) {
  double w = c.width(), h = c.height();
  c.rounded_rect(6, 6, w - 12, h - 12, h / 2 - 6);
  c.fill(focused ? hex(0x3a2a00, 0.9) : hex(0x07112e, 0.85), true);
  if (focused)
    c.glow_stroke(pal::focus, 5, 6);
  else
    c.stroke(pal::cyan_deep, 3);
}

// Both states share the same star outline, so swapping one picture for the other changes only
// colour and glow. The glow must come before the star, which covers its centre.
void rating_star(Canvas& c, bool lit) {
  double s = c.width();
  if (lit) c.light(s / 2, s / 2, s / 2, pal::gold.with_alpha(0.7));
  c.star(s / 2, s / 2 + 2, s * 0.44, s * 0.2, 5);
  if (lit)
    c.fill_vertical(pal::focus_hot, pal::orange, 0, s, true);
  else
    c.fill(hex(0x1a2550), true);
  c.stroke(lit ? hex(0x7a3d00) : hex(0x5c6bc0), 3);
}
}  // namespace

// The `ufc` and `fc` pictures of a control have equal sizes, so one can replace the other without
// shifting the layout.
void draw_feedback_sheet(ArtBook& book) {
  book.frame(kSheet, "layer_bg.png", 1000, 660,
             [](Canvas& c) { Widgets::frame(c, pal::cyan, 110); });
  book.frame(kSheet, "star_bar_ufc.png", 780, 100, [](Canvas& c) { star_row(c, false); });
  book.frame(kSheet, "star_bar_fc.png", 780, 100, [](Canvas& c) { star_row(c, true); });
  book.frame(kSheet, "star_ufc.png", 72, 72, [](Canvas& c) { rating_star(c, false); });
  book.frame(kSheet, "star_fc.png", 72, 72, [](Canvas& c) { rating_star(c, true); });
  book.frame(kSheet, "button_ufc.png", 280, 96, [](Canvas& c) { Widgets::button(c, false); });
  book.frame(kSheet, "button_fc.png", 280, 96, [](Canvas& c) { Widgets::button(c, true); });
}

}  // namespace velmora::art
