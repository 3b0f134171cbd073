// The "new3" sheet: the accrued-gold panel at the hub's right edge and the settings
// screen's on/off switches.
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "new3";

void gold_panel(Canvas& c, bool focused) {
  double w = c.width(), h = c.height();
  Rgba rim = focused ? pal::focus : pal::gold_deep;
  if (focused) {
    c.rounded_rect(4, 4, w - 8, h - 8, 30);
    c.glow_stroke(pal::focus, 8, 8);
  }
  c.rounded_rect(10, 10, w - 20, h - 20, 26);
  c.fill_vertical(focused ? hex(0x4a2f00, 0.95) : hex(0x1a1640, 0.92), hex(0x07081e, 0.92), 0,
                  h, true);
  c.stroke(rim, focused ? 6 : 3);
  // Light pool where the coin sits.
  c.light(w / 2, h / 2, w * 0.42, pal::gold.with_alpha(focused ? 0.45 : 0.25));
  // Bands at top and bottom under the amount and the cap texts.
  c.rounded_rect(22, 22, w - 44, 44, 14);
  c.fill(hex(0x000000, 0.4));
  c.rounded_rect(22, h - 58, w - 44, 36, 12);
  c.fill(hex(0x000000, 0.4));
}

void bar_frame(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(1, 1, w - 2, h - 2, h / 2 - 1);
  c.fill(hex(0x050a1e, 0.9), true);
  c.stroke(pal::gold_deep, 2);
}

void bar_fill(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(1, 1, w - 2, h - 2, h / 2 - 1);
  c.fill_vertical(hex(0xfff1a8), hex(0xff9800), 0, h);
  c.rounded_rect(3, 2, w - 6, h * 0.35, 2);
  c.fill(pal::white.with_alpha(0.5));
}

void toggle(Canvas& c, bool on) {
  double w = c.width(), h = c.height();
  double m = 6, r = (h - 2 * m) / 2;
  c.rounded_rect(m, m, w - 2 * m, h - 2 * m, r);
  if (on)
    c.fill_vertical(hex(0x69f0ae), hex(0x00a152), m, h - m, true);
  else
    c.fill_vertical(hex(0x546e7a), hex(0x263238), m, h - m, true);
  c.stroke(on ? hex(0xd8ffe8) : hex(0x90a4ae), 3);
  // An "I" mark when on, an "O" when off, on the side the knob has left.
  double mark_x = on ? m + r + 6 : w - m - r - 6;
  if (on) {
    c.rounded_rect(mark_x - 3, h / 2 - r * 0.45, 6, r * 0.9, 3);
    c.fill(pal::white);
  } else {
    c.circle(mark_x, h / 2, r * 0.4);
    c.stroke(hex(0xcfd8dc), 4);
  }
  double kx = on ? w - m - r : m + r;
  c.circle(kx, h / 2, r - 4);
  c.fill_radial(pal::white, hex(0xb0bec5), kx - r * 0.3, h / 2 - r * 0.3, r * 1.2, true);
  c.stroke(hex(0x37474f), 2);
}
}  // namespace

void draw_panel_sheet(ArtBook& book) {
  book.frame(kSheet, "coin_backgroung.png", 210, 280, [](Canvas& c) { gold_panel(c, false); });
  book.frame(kSheet, "coin_backgroung_fc.png", 210, 280, [](Canvas& c) { gold_panel(c, true); });
  book.frame(kSheet, "cion.png", 64, 64, [](Canvas& c) { Widgets::coin(c, 32, 32, 28); });
  book.frame(kSheet, "progress_bar.png", 96, 16, bar_frame);
  book.frame(kSheet, "progress_bar_2.png", 96, 16, bar_fill);
  book.frame(kSheet, "button_open.png", 170, 80, [](Canvas& c) { toggle(c, true); });
  book.frame(kSheet, "button_close.png", 170, 80, [](Canvas& c) { toggle(c, false); });
}

}  // namespace velmora::art
