// The "weapon" sheet: the craft pictures used in battle, the plane and sub-weapon tiles of
// the hub's lists and buttons, and their focus frames.
#include <cstdio>
#include <string>

#include "craft_painter.h"
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "weapon";
constexpr int kTile = 190;        // plane tiles of the plane list
constexpr int kButton = 200;      // the hub's plane and sub-weapon buttons
constexpr int kArmsW = 230;       // sub-weapon pictures
constexpr int kArmsH = 220;
// The focus frame around a sub-weapon picture. The pause menu places it by its lower-left
// corner 155 and 150 points below and left of the picture's centre, so the picture is
// 310 by 300 with the ring centred in it; the ring itself hugs the picture at the pause
// menu's 0.9 scale and leaves the hub list's gaps (0.8 scale, 20 points apart) clear.
constexpr int kWeaponFrameW = 310;
constexpr int kWeaponFrameH = 300;
constexpr double kWeaponRingMargin = 41;
constexpr int kPlaneFrame = 214;  // the focus frame around a plane tile

const Rgba kWeaponAccent[4] = {pal::cyan, hex(0xff5252), pal::cyan, hex(0xffb300)};

std::string name2(const char* prefix, int n, const char* suffix) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%02d%s.png", prefix, n, suffix);
  return buf;
}

void plane_on_tile(Canvas& c, int kind, double inset, bool focused) {
  Widgets::tile(c, inset, focused ? pal::focus : CraftPainter::accent(kind));
  double s = (c.width() - 2 * inset) * 0.72;
  CraftPainter::plane(c, kind, 0, (c.width() - s) / 2, (c.height() - s * 1.07) / 2 - 4, s,
                      s * 1.07);
  // Rank pips: one per plane number along the bottom.
  for (int i = 0; i < kind; ++i) {
    double x = c.width() / 2 + (i - (kind - 1) / 2.0) * 18;
    c.star(x, c.height() - inset - 18, 8, 3.6, 5);
    c.fill(focused ? pal::focus_hot : pal::gold);
  }
}

void weapon_on_tile(Canvas& c, int sub, double inset, bool focused) {
  Widgets::tile(c, inset, focused ? pal::focus : kWeaponAccent[sub]);
  double s = std::min(c.width(), c.height()) - 2 * inset;
  CraftPainter::weapon(c, sub, c.width() / 2, c.height() / 2, s * 0.8);
}

void hub_button(Canvas& c, bool focused, const ArtBook::Painter& content) {
  content(c);
  if (focused) Widgets::focus_ring(c, 8, 28);
}

void empty_slot(Canvas& c, double inset) {
  Widgets::tile(c, inset, pal::cyan_deep);
  double cx = c.width() / 2, cy = c.height() / 2, s = c.width() * 0.2;
  c.save();
  cairo_set_dash(c.cr(), nullptr, 0, 0);
  c.rounded_rect(cx - s * 1.6, cy - s * 1.6, s * 3.2, s * 3.2, 24);
  double dash[] = {14, 10};
  cairo_set_dash(c.cr(), dash, 2, 0);
  c.stroke(pal::cyan.with_alpha(0.6), 4);
  c.restore();
  c.rounded_rect(cx - s * 0.18, cy - s, s * 0.36, s * 2, 6);
  c.fill(pal::cyan, true);
  c.stroke(pal::white.with_alpha(0.6), 2);
  c.rounded_rect(cx - s, cy - s * 0.18, s * 2, s * 0.36, 6);
  c.fill(pal::cyan);
}

void list_backdrop(Canvas& c) {
  double w = c.width(), h = c.height();
  c.rounded_rect(8, 8, w - 16, h - 16, 40);
  c.fill_vertical(hex(0x0f1d4d, 0.92), hex(0x060b22, 0.92), 8, h - 8, true);
  c.glow_stroke(pal::cyan_deep, 3, 6);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, 60, 22);
  cairo_line_to(cr, w - 60, 22);
  c.glow_stroke(pal::cyan, 3, 5);
  cairo_new_path(cr);
  cairo_move_to(cr, 60, h - 22);
  cairo_line_to(cr, w - 60, h - 22);
  c.stroke(pal::cyan.with_alpha(0.4), 2);
}
}  // namespace

void draw_craft_sheet(ArtBook& book) {
  const int pw = CraftPainter::kPlaneWidth, ph = CraftPainter::kPlaneHeight;
  for (int kind = 1; kind <= 5; ++kind) {
    for (int sub = 0; sub <= 3; ++sub) {
      char name[32];
      std::snprintf(name, sizeof name, "plane%d00%d.png", kind, sub);
      book.frame(kSheet, name, pw, ph,
                 [=](Canvas& c) { CraftPainter::plane(c, kind, sub, 0, 0, pw, ph); });
    }
    book.frame(kSheet, name2("plane", kind, "normal"), pw, ph,
               [=](Canvas& c) { CraftPainter::plane(c, kind, 0, 0, 0, pw, ph); });
    char tile[32];
    std::snprintf(tile, sizeof tile, "plane%03d.png", kind);
    book.frame(kSheet, tile, kTile, kTile, [=](Canvas& c) { plane_on_tile(c, kind, 8, false); });
    for (bool focused : {false, true})
      book.frame(kSheet, name2("left_plane", kind, focused ? "selected" : ""), kButton, kButton,
                 [=](Canvas& c) {
                   hub_button(c, focused, [=](Canvas& cc) { plane_on_tile(cc, kind, 14, focused); });
                 });
  }
  for (int sub = 1; sub <= 3; ++sub) {
    book.frame(kSheet, "arms" + std::to_string(sub - 1) + ".png", kArmsW, kArmsH,
               [=](Canvas& c) { weapon_on_tile(c, sub, 8, false); });
    for (bool focused : {false, true})
      book.frame(kSheet, name2("right_weapon", sub, focused ? "selected" : ""), kButton, kButton,
                 [=](Canvas& c) {
                   hub_button(c, focused, [=](Canvas& cc) { weapon_on_tile(cc, sub, 14, focused); });
                 });
  }
  book.frame(kSheet, "arms_menu.png", kButton, kButton, [](Canvas& c) { empty_slot(c, 14); });
  book.frame(kSheet, "arms_menu_selected.png", kButton, kButton, [](Canvas& c) {
    hub_button(c, true, [](Canvas& cc) { empty_slot(cc, 14); });
  });
  book.frame(kSheet, "arms_bg.png", 1180, 270, list_backdrop);
  book.frame(kSheet, "kuang_plane.png", kPlaneFrame, kPlaneFrame,
             [](Canvas& c) { Widgets::focus_ring(c, 8, 30); });
  book.frame(kSheet, "kuang_weapon.png", kWeaponFrameW, kWeaponFrameH,
             [](Canvas& c) { Widgets::focus_ring(c, 8, 28, kWeaponRingMargin); });
  // Deliberately empty: the unfocused twin of the focus frames.
  book.frame(kSheet, "tou_ming_zhe_zhao.png", kWeaponFrameW, kWeaponFrameH, [](Canvas&) {});
}

}  // namespace velmora::art
