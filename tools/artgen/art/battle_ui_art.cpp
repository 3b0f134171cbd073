// The battle's pictures: on the "gameLayer" sheet the heads-up display (progress frame and
// bar, level box, gold icon) and the pause menu's plate; on the "dialog" sheet the result,
// settlement and revive boxes.
#include <cmath>

#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "gameLayer";
// The battle's large message boxes pack better beside the dialog kit's frames.
constexpr const char* kBoxSheet = "dialog";
constexpr double kPi = 3.14159265358979323846;

// The bar sits inside the frame: the frame's centre is 5 points in from the top-left corner
// and the bar's 20 across and 12 down, so the frame is 30 wider and 26 taller than the bar.
constexpr int kBarW = 430, kBarH = 34;
constexpr int kFrameW = kBarW + 30, kFrameH = kBarH + 26;

void progress_frame(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(3, 3, w - 6, h - 6, h / 2);
  c.fill(hex(0x050a1e, 0.85), true);
  c.glow_stroke(pal::cyan, 3, 4);
  // The bar's trough.
  c.rounded_rect(14, 10, kBarW + 2, kBarH + 2, (kBarH + 2) / 2.0);
  c.fill(hex(0x000000, 0.6));
  // A small alien head at the right end marks what the bar counts.
  c.circle(w - 14, h / 2, 9);
  c.fill(pal::lime, true);
  c.stroke(hex(0x0b3d0a), 2);
}

void progress_bar(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(0, 0, w, h, h / 2);
  c.fill_vertical(hex(0xb6ff7a), hex(0x1fa83a), 0, h, true);
  c.stroke(hex(0x0b3d0a, 0.8), 2);
  // Diagonal stripes.
  c.save();
  c.rounded_rect(0, 0, w, h, h / 2);
  c.clip();
  cairo_t* cr = c.cr();
  for (double x = -h; x < w + h; x += 26) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h, 0);
    c.stroke(pal::white.with_alpha(0.18), 8);
  }
  c.rounded_rect(4, 3, w - 8, h * 0.35, h * 0.2);
  c.fill(pal::white.with_alpha(0.4));
  c.restore();
}

void level_box(Canvas& c, const Rgba& accent) {
  double w = c.width(), h = c.height();
  std::vector<Point> hexagon = {{w * 0.18, 4},     {w * 0.82, 4},     {w - 4, h / 2},
                                {w * 0.82, h - 4}, {w * 0.18, h - 4}, {4, h / 2}};
  c.polygon(hexagon);
  c.fill_vertical(hex(0x1d3a8a), hex(0x08112e), 0, h, true);
  c.glow_stroke(accent, 4, 5);
  c.polygon({{w * 0.22, 12}, {w * 0.78, 12}, {w - 16, h / 2}, {w * 0.78, h - 12},
             {w * 0.22, h - 12}, {16, h / 2}});
  c.stroke(accent.with_alpha(0.4), 1.5);
}

void result_box(Canvas& c, bool won) {
  Rgba accent = won ? pal::gold : pal::magenta;
  Widgets::frame(c, accent, 90);
  double w = c.width();
  if (won) {
    // A crown of stars over the title band.
    for (int i = -1; i <= 1; ++i) {
      double r = i == 0 ? 44 : 32;
      double x = w / 2 + i * 90, y = i == 0 ? 52 : 62;
      c.light(x, y, r * 1.6, pal::gold.with_alpha(0.6));
      c.star(x, y, r, r * 0.45, 5);
      c.fill_vertical(pal::focus_hot, pal::orange, y - r, y + r, true);
      c.stroke(hex(0x6b3d00), 3);
    }
  } else {
    // A broken wing: the craft did not make it.
    for (double s : {-1.0, 1.0}) {
      c.save();
      c.translate(w / 2 + s * 70, 64);
      c.rotate_deg(s * 18);
      c.polygon({{0, -20}, {s * 80, 10}, {s * 70, 26}, {s * 30, 14}, {0, 24}});
      c.fill_vertical(hex(0xb0bec5), hex(0x455a64), -20, 26, true);
      c.stroke(hex(0x1a0a14), 3);
      c.restore();
    }
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 6, 30);
    cairo_line_to(cr, w / 2 + 8, 56);
    cairo_line_to(cr, w / 2 - 6, 74);
    cairo_line_to(cr, w / 2 + 6, 100);
    c.glow_stroke(pal::magenta, 4, 4);
  }
}

void revive_box(Canvas& c) {
  Widgets::frame(c, pal::lime, 96);
  double w = c.width();
  // A life mark (heart with a plus) in the title band.
  double cx = w / 2, cy = 56, r = 30;
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + r);
  cairo_curve_to(cr, cx - r * 1.6, cy - r * 0.1, cx - r * 0.8, cy - r * 1.4, cx, cy - r * 0.5);
  cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.4, cx + r * 1.6, cy - r * 0.1, cx, cy + r);
  c.light(cx, cy, r * 2, hex(0xff5252, 0.5));
  c.fill_vertical(hex(0xff8a80), hex(0xd50000), cy - r, cy + r, true);
  c.stroke(hex(0x3e0000), 3);
  c.rounded_rect(cx - 4, cy - 18, 8, 28, 2);
  c.fill(pal::white);
  c.rounded_rect(cx - 14, cy - 8, 28, 8, 2);
  c.fill(pal::white);
}

void countdown_ring(Canvas& c) {
  double s = c.width(), cx = s / 2, cy = s / 2;
  c.circle(cx, cy, s * 0.44);
  c.stroke(hex(0x0b3d0a, 0.8), s * 0.08);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 24; ++i) {
    double a = i * 2 * kPi / 24;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.44, a + 0.03, a + 2 * kPi / 24 - 0.03);
    c.stroke(pal::lime.mix(pal::cyan, i / 24.0), s * 0.07);
  }
}

void pause_plate(Canvas& c, bool focused) {
  Widgets::frame(c, focused ? pal::focus : pal::cyan_deep, 0);
  double w = c.width();
  // The resume button at the top of the plate.
  double cx = w / 2, cy = 100, r = 62;
  if (focused) c.light(cx, cy, r * 2.2, pal::focus.with_alpha(0.6));
  c.circle(cx, cy, r);
  if (focused)
    c.fill_vertical(hex(0xffe27a), hex(0xff8a1f), cy - r, cy + r, true);
  else
    c.fill_vertical(hex(0x2a4a9a), hex(0x0e1d4a), cy - r, cy + r, true);
  c.stroke(focused ? pal::focus_hot : pal::cyan_deep, focused ? 7 : 4);
  Widgets::play_mark(c, cx + 6, cy, r * 0.55, focused ? pal::white : pal::cyan.with_alpha(0.8));
  if (focused) Widgets::focus_ring(c, 14, 34);
}
}  // namespace

void draw_battle_ui_sheet(ArtBook& book) {
  book.frame(kSheet, "process_framework.png", kFrameW, kFrameH, progress_frame);
  book.frame(kSheet, "process.png", kBarW, kBarH, progress_bar);
  book.frame(kSheet, "level_framework_ex.png", 190, 120,
             [](Canvas& c) { level_box(c, pal::cyan); });
  book.frame(kSheet, "gold.png", 50, 50,
             [](Canvas& c) { Widgets::coin(c, 25, 25, 21); });
  book.frame(kSheet, "big_gold.png", 84, 84, [](Canvas& c) {
    c.light(42, 42, 42, pal::gold.with_alpha(0.5));
    Widgets::coin(c, 42, 42, 34);
  });
  book.frame(kSheet, "physical.png", 76, 76, [](Canvas& c) { Widgets::bolt(c, 38, 38, 32); });
  book.frame(kBoxSheet, "pass_pop_up_windows.png", 800, 470,
             [](Canvas& c) { result_box(c, true); });
  book.frame(kBoxSheet, "game_overpop_up_windows.png", 800, 470,
             [](Canvas& c) { result_box(c, false); });
  book.frame(kBoxSheet, "gameover_frame.png", 680, 400,
             [](Canvas& c) { Widgets::frame(c, pal::violet, 0); });
  book.frame(kBoxSheet, "pop_windows_2_big.png", 860, 580, revive_box);
  book.frame(kSheet, "loading.png", 170, 170, countdown_ring);
  book.frame(kSheet, "suspend_bg_unselected.png", 1100, 450,
             [](Canvas& c) { pause_plate(c, false); });
  book.frame(kSheet, "suspend_bg_selected.png", 1100, 450,
             [](Canvas& c) { pause_plate(c, true); });
}

}  // namespace velmora::art
