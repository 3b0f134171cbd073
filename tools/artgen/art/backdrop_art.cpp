// Full-screen pictures: the battle's scrolling space "psd/MainBG.png", the hub's backdrop
// "psd/MainLayerBg.png" and the five first-run guide pages "guide/guide1.png" to guide5.
#include <cmath>
#include <string>
#include <vector>

#include "sheets.h"
#include "space_painter.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr int kScreenW = 1920, kScreenH = 1080;
// The dots and the closing prompt in guide_frame follow this count, but draw_backdrops registers
// each page by hand, so a new page needs both changed.
constexpr int kGuidePages = 5;

// Draws a finished frame from the book centred on (cx, cy). A name the book doesn't hold is
// skipped without an error, so a misspelt name shows up only as a gap above its caption.
void paste(Canvas& c, const ArtBook& book, const std::string& frame, double cx, double cy,
           double scale) {
  const Frame* f = book.find(frame);
  if (!f) return;
  c.save();
  c.translate(cx - f->width() * scale / 2, cy - f->height() * scale / 2);
  c.scale(scale, scale);
  // The source is set after the translate and scale because cairo fixes a source to the transform
  // in force at that moment; set earlier, the picture would land unscaled at the canvas origin.
  cairo_set_source_surface(c.cr(), f->picture.get(), 0, 0);
  cairo_paint(c.cr());
  c.restore();
}

void battle_space(Canvas& c) {
  // Kept dark so that aliens, bullets and items stand out over it.
  SpacePainter::paint(c, {hex(0x03061a), hex(0x3a1a7a), hex(0x0a4a8a), 0.45, 1100, 7}, true);
}

void hub_backdrop(Canvas& c) {
  SpacePainter::paint(c, {hex(0x050a24), hex(0x6a1f8a), hex(0x0a5aa0), 0.6, 800, 11}, false);
  // At 1920 by 1080 the planet has radius 1440 and its centre at y 2304, far below the screen. Its
  // top edge is therefore at y 864, and only the uppermost 216 pixels show.
  double w = c.width(), h = c.height();
  // A large planet rising over the bottom edge, lit from above, with an atmosphere glow.
  double pr = w * 0.75, px = w / 2, py = h + pr - h * 0.2;
  // The halo goes down before the disc, which then covers all of it but the rim outside the
  // planet's edge.
  c.light(px, py, pr * 1.1, hex(0x19f0ff, 0.45));
  c.circle(px, py, pr);
  c.fill_radial(hex(0x3f7fe0), hex(0x060c2a), px, py - pr - 260, 820);
  c.save();
  c.circle(px, py, pr);
  c.clip();
  // Cloud bands drifting across the lit face.
  for (int i = 0; i < 7; ++i) {
    // The bands are much wider than the disc is at these heights, so the clip set above is what
    // trims them to its curve. Opacity falls from 0.13 to 0.058 over the seven bands; with this
    // step a twelfth would go below zero.
    double by = py - pr + 40 + i * 34 + (i % 2) * 9;
    c.ellipse(px + (i % 3 - 1) * 160, by, pr * (0.55 + 0.06 * (i % 3)), 9 + (i % 2) * 5);
    c.fill(hex(0xbfe9ff, 0.13 - 0.012 * i));
  }
  c.restore();
  c.circle(px, py, pr);
  c.stroke(hex(0x9ff6ff, 0.85), 4);
  c.circle(px, py, pr - 8);
  c.stroke(hex(0x19f0ff, 0.25), 10);
  // A smaller ringed moon high on the left.
  double mx = w * 0.14, my = h * 0.22, mr = 70;
  c.light(mx, my, mr * 2, hex(0xff3cac, 0.25));
  c.circle(mx, my, mr);
  c.fill_radial(hex(0xffb3e6), hex(0x4a148c), mx - 25, my - 25, mr * 1.3);
  c.save();
  c.translate(mx, my);
  c.rotate_deg(-18);
  c.scale(1, 0.25);
  c.circle(0, 0, mr * 1.8);
  // Cairo keeps the current path across a restore, so the ring stays tilted and flattened while
  // the stroke is made in plain coordinates. Stroking before the restore would squash the line's
  // thickness too.
  c.restore();
  c.stroke(hex(0x19f0ff, 0.7), 4);
  // Perspective grid on the planet's face.
  c.save();
  c.circle(px, py, pr);
  c.clip();
  cairo_t* cr = c.cr();
  for (int i = -12; i <= 12; ++i) {
    cairo_new_path(cr);
    // Spacing widens from 40 at y 864 to 260 at the bottom edge, so the lines all aim at one
    // vanishing point near y 825, just above the planet's top.
    cairo_move_to(cr, w / 2 + i * 40, h * 0.8);
    cairo_line_to(cr, w / 2 + i * 260, h);
    c.stroke(hex(0x19f0ff, 0.12), 2);
  }
  for (int j = 0; j < 5; ++j) {
    // The gaps grow by 18 each time, 21, 39, 57 and 75, which makes the rows seem to come nearer.
    // The last falls at y 1077.6, just inside the screen.
    double y = h * 0.82 + j * j * 9 + j * 12;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    c.stroke(hex(0x19f0ff, 0.1), 2);
  }
  c.restore();
}

struct Caption {
  std::string text;
  double x, y, size;
};

// Lays down what the guide pages share: space, panel, title, dots and prompt. It must come first
// on a page, since it paints over the whole canvas.
void guide_frame(Canvas& c, int page, const std::string& title) {
  // The page number feeds the last setting, 21 to 25, so it differs from page to page. The cast is
  // needed because brace initialisation rejects narrowing a runtime int to an unsigned type.
  SpacePainter::paint(c, {hex(0x040820), hex(0x4a1a7a), hex(0x0a4a8a), 0.4, 600,
                          static_cast<std::uint32_t>(20 + page)},
                      false);
  Canvas panel(1700, 900);
  Widgets::frame(panel, pal::cyan, 150);
  SurfacePtr p = ArtBook::adopt(panel.take_surface());
  // Widgets::frame takes no position, so the panel is drawn on its own canvas and placed here,
  // covering x 110 to 1810 and y 60 to 960. The title and prompt coordinates below are chosen to
  // fall inside it.
  cairo_set_source_surface(c.cr(), p.get(), (kScreenW - 1700) / 2.0, 60);
  cairo_paint(c.cr());
  c.text(title, kScreenW / 2.0, 60 + 85, 80, pal::white, pal::cyan_deep, 5);
  // Page dots and the hint to go on.
  for (int i = 1; i <= kGuidePages; ++i) {
    // The 3 is the middle of five pages, which centres the row on the screen at x 872 to 1048; it
    // has to change along with kGuidePages.
    c.circle(kScreenW / 2.0 + (i - 3) * 44, 1010, i == page ? 12 : 8);
    c.fill(i == page ? pal::focus : pal::grey);
  }
  c.text(page == kGuidePages ? "按确定键开始游戏" : "按确定键继续", kScreenW / 2.0, 900, 44,
         pal::focus, hex(0x3a2000), 3);
}

void caption(Canvas& c, const Caption& cap, const Rgba& col = pal::white) {
  c.text(cap.text, cap.x, cap.y, cap.size, col, hex(0x000000, 0.8), 3);
}

void remote(Canvas& c, double cx, double cy) {
  c.rounded_rect(cx - 110, cy - 230, 220, 460, 80);
  c.fill_vertical(hex(0x37474f), hex(0x101820), cy - 230, cy + 230, true);
  c.stroke(hex(0x90a4ae), 4);
  const double d = 62;
  // Listed clockwise from the top, because the loop turns one upward-pointing triangle by 90
  // degrees per entry; in another order the arrows would point the wrong way.
  const Point arrows[4] = {{0, -d}, {d, 0}, {0, d}, {-d, 0}};
  for (int i = 0; i < 4; ++i) {
    double ax = cx + arrows[i].x, ay = cy - 60 + arrows[i].y;
    c.save();
    c.translate(ax, ay);
    c.rotate_deg(i * 90);
    c.polygon({{0, -24}, {22, 10}, {-22, 10}});
    c.fill(pal::cyan, true);
    c.stroke(pal::white, 2);
    c.restore();
  }
  c.circle(cx, cy - 60, 30);
  c.fill(pal::focus, true);
  c.stroke(pal::white, 3);
  c.rounded_rect(cx - 40, cy + 80, 80, 50, 20);
  c.fill(hex(0xff6b6b), true);
  c.stroke(pal::white, 3);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // A left-pointing chevron centred on y cy + 105, the middle of the red button.
  cairo_move_to(cr, cx + 14, cy + 92);
  cairo_line_to(cr, cx - 12, cy + 105);
  cairo_line_to(cr, cx + 14, cy + 118);
  c.stroke(pal::white, 5);
}

void guide_controls(Canvas& c, const ArtBook& book) {
  guide_frame(c, 1, "操作说明");
  remote(c, 560, 520);
  paste(c, book, "plane1000.png", 1280, 420, 1.6);
  paste(c, book, "effect_tail01.png", 1280, 560, 1.6);
  caption(c, {"方向键：移动战机", 1280, 650, 52});
  caption(c, {"确定键：暂停，更换副武器", 1280, 730, 44}, pal::focus);
  caption(c, {"返回键：离开菜单", 1280, 800, 44}, hex(0xff8a80));
}

void guide_aliens(Canvas& c, const ArtBook& book) {
  guide_frame(c, 2, "认识外星人");
  // Entry i labels the picture alien(i+1), so the order here must follow the frame numbers. Six
  // columns 280 apart from x 260 to 1660 are balanced around the screen's centre.
  const char* names[6] = {"普通", "分裂", "膨胀", "极速", "牵引", "上升"};
  for (int i = 0; i < 6; ++i) {
    double x = 260 + i * 280, y = 470;
    c.light(x, y, 130, pal::cyan.with_alpha(0.15));
    paste(c, book, "alien" + std::to_string(i + 1) + ".png", x, y, 2.2);
    caption(c, {names[i], x, y + 150, 48});
  }
  caption(c, {"击毁外星人获得金币，外星人生命归零即过关", 960, 780, 46}, pal::focus);
}

void guide_items(Canvas& c, const ArtBook& book) {
  guide_frame(c, 3, "拾取道具");
  // Each key completes an item_ frame name and pairs by position with the label in the array below
  // it.
  const char* good[5] = {"support", "addfire", "weaken", "gold", "shield"};
  const char* good_names[5] = {"僚机", "火力", "减速", "双倍金币", "护盾"};
  for (int i = 0; i < 5; ++i) {
    double x = 400 + i * 200;
    paste(c, book, std::string("item_") + good[i] + ".png", x, 400, 1.6);
    caption(c, {good_names[i], x, 500, 38});
  }
  caption(c, {"增益", 210, 400, 52}, pal::lime);
  const char* bad[2] = {"strength", "gunshot"};
  const char* bad_names[2] = {"强化外星人", "加速外星人"};
  for (int i = 0; i < 2; ++i) {
    double x = 400 + i * 300;
    paste(c, book, std::string("item_") + bad[i] + ".png", x, 640, 1.6);
    caption(c, {bad_names[i], x, 740, 38});
  }
  caption(c, {"减益", 210, 640, 52}, pal::red);
  // The duration is painted into the picture as plain text, so it has to be edited by hand if the
  // game's value changes.
  caption(c, {"道具效果持续8秒", 1380, 690, 46}, pal::focus);
}

void guide_planes(Canvas& c, const ArtBook& book) {
  guide_frame(c, 4, "战机与副武器");
  for (int k = 1; k <= 5; ++k) {
    double x = 360 + (k - 1) * 300;
    paste(c, book, "plane00" + std::to_string(k) + ".png", x, 370, 1.0);
    // The first plane is marked as the starting one; the others name a level in steps of ten, so k
    // = 2 gives 10 and k = 5 gives 40.
    caption(c, {k == 1 ? "初始" : "第" + std::to_string((k - 1) * 10) + "关", x, 510, 40});
  }
  const char* weapons[3] = {"导弹", "光束", "旋刃"};
  for (int i = 0; i < 3; ++i) {
    double x = 560 + i * 400;
    paste(c, book, "arms" + std::to_string(i) + ".png", x, 680, 0.8);
    caption(c, {weapons[i], x, 810, 40});
  }
}

void guide_rewards(Canvas& c, const ArtBook& book) {
  guide_frame(c, 5, "体力与金币");
  paste(c, book, "physical.png", 420, 420, 2.0);
  caption(c, {"每局消耗5体力", 420, 560, 44});
  caption(c, {"每5分钟恢复1点", 420, 630, 36}, pal::grey.lighter(0.4));
  paste(c, book, "cion.png", 960, 420, 2.4);
  caption(c, {"金币自动累积", 960, 560, 44});
  caption(c, {"记得回来领取", 960, 630, 36}, pal::grey.lighter(0.4));
  paste(c, book, "sign_box.png", 1500, 420, 0.8);
  caption(c, {"每日签到领金币", 1500, 560, 44});
  caption(c, {"连续七天有宝箱", 1500, 630, 36}, pal::grey.lighter(0.4));
}
}  // namespace

// The guide pages reuse frames from other sheets, such as the planes and arms of the "weapon"
// sheet, so those must be in the book by the time the pages are painted.
void draw_backdrops(ArtBook& book) {
  book.image("psd/MainBG.png", kScreenW, kScreenH, battle_space);
  book.image("psd/MainLayerBg.png", kScreenW, kScreenH, hub_backdrop);
  const ArtBook& frames = book;
  book.image("guide/guide1.png", kScreenW, kScreenH,
             [&](Canvas& c) { guide_controls(c, frames); });
  book.image("guide/guide2.png", kScreenW, kScreenH, [&](Canvas& c) { guide_aliens(c, frames); });
  book.image("guide/guide3.png", kScreenW, kScreenH, [&](Canvas& c) { guide_items(c, frames); });
  book.image("guide/guide4.png", kScreenW, kScreenH, [&](Canvas& c) { guide_planes(c, frames); });
  book.image("guide/guide5.png", kScreenW, kScreenH,
             [&](Canvas& c) { guide_rewards(c, frames); });
}

}  // namespace velmora::art
