// The "main" sheet: the hub's start and side-bar buttons, its counters' frame, the level
// boxes and the logo.
#include <cmath>

#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "main";
constexpr double kPi = 3.14159265358979323846;

// Paints over the finished button. The mark is sized from the height: at 150 the disc is centred
// at 93 with a radius of 37.5, and the label is centred 45 pixels right of the middle to leave it
// room.
void start_button(Canvas& c, bool focused) {
  Widgets::button(c, focused);
  double h = c.height();
  double r = h * 0.2;
  double cx = h * 0.62, cy = h / 2;
  c.circle(cx, cy, r * 1.25);
  c.fill(focused ? hex(0x7a2e00, 0.35) : hex(0x000000, 0.35));
  Widgets::play_mark(c, cx + r * 0.15, cy, r, focused ? pal::white : pal::cyan);
  c.text("开始游戏", c.width() / 2 + h * 0.3, cy, h * 0.34, focused ? pal::white : pal::cyan,
         focused ? hex(0x7a2e00) : hex(0x001a33), 3);
}

void side_bar_toggle(Canvas& c, bool focused) {
  Widgets::button(c, focused);
  double w = c.width(), h = c.height();
  cairo_t* cr = c.cr();
  for (int i = 0; i < 2; ++i) {
    // The second chevron sits 0.2 h above the first; at a height of 84 their base positions are
    // 48.72 and 31.92.
    double y = h * 0.58 - i * h * 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - h * 0.3, y + h * 0.06);
    cairo_line_to(cr, w / 2, y - h * 0.1);
    cairo_line_to(cr, w / 2 + h * 0.3, y + h * 0.06);
    c.stroke(focused ? pal::white : pal::cyan, h * 0.09);
  }
}

// The inner track starts 0.9 h from the left and ends 0.3 h from the right: at 300 by 74 it runs
// from 66.6 to 277.8. Its radius is half its own height, so its ends are round.
void counter_frame(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(3, 3, w - 6, h - 6, h / 2);
  c.fill_vertical(hex(0x0f2058, 0.9), hex(0x050a1e, 0.9), 0, h, true);
  c.glow_stroke(pal::cyan_deep, 3, 4);
  // Left end left plain where the icon sits; a soft inner line carries the number.
  c.rounded_rect(h * 0.9, h * 0.22, w - h * 1.2, h * 0.56, h * 0.28);
  c.fill(hex(0x000000, 0.35));
}

void level_box(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(5, 5, w - 10, h - 10, 22);
  c.fill_vertical(hex(0x24459c), hex(0x0a1438), 0, h, true);
  c.glow_stroke(pal::cyan, 3.5, 5);
  // The faint inner line sits 9 pixels inside the box's edge, with a smaller radius so the corners
  // look parallel.
  c.rounded_rect(14, 14, w - 28, h - 28, 14);
  c.stroke(pal::cyan.with_alpha(0.35), 1.5);
}

void logo(Canvas& c) {
  double w = c.width(), h = c.height();
  // A ringed planet behind the name.
  double px = w * 0.5, py = h * 0.48;
  c.light(px, py, h * 0.6, pal::violet.with_alpha(0.55));
  c.circle(px, py, h * 0.3);
  c.fill_radial(hex(0xffb3e6), hex(0x4a148c), px - h * 0.1, py - h * 0.12, h * 0.4);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // The restore brings back the transform but keeps the path, since cairo does not save paths. The
  // orbit is therefore shaped by the squash but stroked without it, which keeps the line equally
  // thick all round.
  c.save();
  c.translate(px, py);
  c.rotate_deg(-12);
  // Points are squashed first and tilted afterwards, giving a leaning ellipse; at a width of 600
  // its half-axes are 264 and about 58.
  c.scale(1, 0.22);
  cairo_arc(cr, 0, 0, w * 0.44, 0, 2 * kPi);
  c.restore();
  c.glow_stroke(pal::cyan, 5, 6);
  // Dark outer edge, magenta rim, bright face: the name reads on any background.
  c.text("Velmora", w / 2 + 4, h * 0.5 + 6, h * 0.42, hex(0x000000, 0.6), hex(0x000000, 0.6), 10);
  c.text("Velmora", w / 2, h * 0.5, h * 0.42, pal::white, hex(0x2a0845), 10);
  c.text("Velmora", w / 2, h * 0.5, h * 0.42, hex(0xf2fdff), pal::magenta, 4);
  // Sparkles alternate between the bottom and the top edge at 0.1, 0.3, 0.5, 0.7 and 0.9 of the
  // width, with sizes 9, 12, 15, 9 and 12.
  for (int i = 0; i < 5; ++i)
    Widgets::sparkle(c, w * (0.1 + 0.2 * i), h * (i % 2 ? 0.15 : 0.86), 9 + (i % 3) * 3,
                     pal::cyan);
}
}  // namespace

// Plain and selected versions share one size, so a button does not jump when its picture is
// swapped.
void draw_hub_sheet(ArtBook& book) {
  book.frame(kSheet, "btn_start.png", 440, 150, [](Canvas& c) { start_button(c, false); });
  book.frame(kSheet, "btn_start_selected.png", 440, 150,
             [](Canvas& c) { start_button(c, true); });
  book.frame(kSheet, "side_bar_button.png", 220, 84,
             [](Canvas& c) { side_bar_toggle(c, false); });
  book.frame(kSheet, "side_bar_button_selected.png", 220, 84,
             [](Canvas& c) { side_bar_toggle(c, true); });
  book.frame(kSheet, "gold_count_bg.png", 300, 74, counter_frame);
  book.frame(kSheet, "level_framework.png", 130, 110, level_box);
  book.frame(kSheet, "game_logo.png", 600, 300, logo);
}

}  // namespace velmora::art
