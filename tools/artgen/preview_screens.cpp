/*
 * Composes sample screens from the art book's pictures and saves each as a 1920x1080 PNG.
 * PreviewScreens::write runs a table of page functions, giving each a fresh Screen, which looks
 * art up by name and turns bottom-left coordinates into Cairo's top-left ones. Drawing order is
 * stacking order: pages that show a box first call hub or battle as a backdrop, most then dim it,
 * and the rest goes on top. Texts and numbers are fixed samples, while many positions come from
 * the sizes of the frames, so the layouts follow the art when it changes size.
 */
#include "preview_screens.h"

#include <filesystem>

#include "canvas.h"

namespace velmora::art {
namespace {
constexpr int kW = 1920, kH = 1080;

// Screens place things with the origin at the bottom left; these helpers take such points.
class Screen {
 public:
  explicit Screen(const ArtBook& book) : book_(book), c_(kW, kH) {}

  // Centres a whole image on the screen, so one larger than the screen loses its edges evenly. An
  // unknown path draws nothing, and the page goes on without it.
  void picture(const std::string& path) {
    auto it = book_.images().find(path);
    if (it == book_.images().end()) return;
    int w = cairo_image_surface_get_width(it->second.get());
    int h = cairo_image_surface_get_height(it->second.get());
    cairo_set_source_surface(c_.cr(), it->second.get(), (kW - w) / 2.0, (kH - h) / 2.0);
    cairo_paint(c_.cr());
  }
  // Draws a frame centred on (x, y), y measured up from the bottom.
  void frame(const std::string& name, double x, double y, double sx = 1, double sy = -1,
             double rotation = 0) {
    // A negative sy means "same as sx", so callers name both only to stretch: (0.75, 1) narrows a
    // frame but keeps its height.
    if (sy < 0) sy = sx;
    const Frame* f = book_.find(name);
    if (!f) return;
    c_.save();
    c_.translate(x, kH - y);
    // The origin already sits at the frame's centre, so the frame turns and scales about its
    // middle. Positive degrees turn clockwise on screen.
    c_.rotate_deg(rotation);
    c_.scale(sx, sy);
    cairo_set_source_surface(c_.cr(), f->picture.get(), -f->width() / 2.0, -f->height() / 2.0);
    cairo_paint(c_.cr());
    c_.restore();
  }
  // Gives the unscaled size, so callers apply their own scale. A missing frame counts as 0 by 0,
  // which keeps the layout sums working but shifts whatever is placed by them.
  Point size(const std::string& name) const {
    const Frame* f = book_.find(name);
    return f ? Point{static_cast<double>(f->width()), static_cast<double>(f->height())}
             : Point{};
  }
  void label(const std::string& t, double x, double y, double size, const Rgba& col = pal::white) {
    c_.text(t, x, kH - y, size, col, hex(0x000000, 0.7), 2);
  }
  // Darkens everything drawn so far; what is drawn afterwards keeps its full brightness.
  void dim(double alpha) {
    cairo_set_source_rgba(c_.cr(), 0, 0, 0, alpha);
    cairo_paint(c_.cr());
  }
  // Must be the last call on a Screen, because it takes the surface out of the canvas.
  bool save(const std::string& file, std::string* error) {
    SurfacePtr s = ArtBook::adopt(c_.take_surface());
    if (cairo_surface_write_to_png(s.get(), file.c_str()) == CAIRO_STATUS_SUCCESS) return true;
    *error = "cannot write " + file;
    return false;
  }

 private:
  const ArtBook& book_;
  Canvas c_;
};

void hub(Screen& s) {
  s.picture("psd/MainLayerBg.png");
  Point box = s.size("gold_count_bg.png");
  // The plates are narrowed to 0.75 but keep their height, so bw is scaled while top uses the full
  // box.y. With box.x = 200, bw is 150: the first plate spans 20 to 170 and the second 190 to 340,
  // which leaves 20 pixels between them.
  double bw = box.x * 0.75;
  double top = kH - 20 - box.y / 2;
  s.frame("gold_count_bg.png", 20 + bw / 2, top, 0.75, 1);
  s.frame("big_gold.png", 20 + 36, top, 0.75);
  s.label("12.8 k", 20 + bw / 2 + 20, top, 26);
  s.frame("gold_count_bg.png", 40 + bw * 1.5, top, 0.75, 1);
  s.frame("physical.png", 40 + bw + 36, top, 0.75);
  s.label("45", 40 + bw * 1.5 + 20, top, 26);
  s.label("04:59", 40 + bw * 1.5, top - 60, 26);
  Point lv = s.size("level_framework.png");
  s.frame("level_framework.png", kW / 2.0, kH * 0.9);
  s.label("7", kW / 2.0, kH * 0.9, 40);
  for (int side : {-1, 1}) {
    // The neighbours are drawn at 0.75, so this leaves a small gap: with lv.x = 160 they sit 150
    // from the centre, and the half widths 80 and 60 leave 10 pixels.
    double x = kW / 2.0 + side * (lv.x - 10);
    s.frame("level_framework.png", x, kH * 0.9, 0.75);
    s.label(side < 0 ? "6" : "8", x, kH * 0.9, 30);
  }
  Point btn = s.size("left_plane01.png");
  s.frame("left_plane03.png", kW / 2.0 - btn.x, kH * 0.65);
  s.frame("arms_menu.png", kW / 2.0 + btn.x, kH * 0.65);
  s.frame("btn_start_selected.png", kW / 2.0, kH * 0.3);
  s.frame("side_bar_button.png", kW / 2.0, kH * 0.07);
  Point panel = s.size("coin_backgroung.png");
  // Puts the panel's right edge 10 pixels from the screen's edge; its labels and the bar above it
  // are placed from px and the panel's height.
  double px = kW - 10 - panel.x / 2;
  s.frame("coin_backgroung.png", px, kH / 2.0);
  s.label("1.2k", px, kH / 2.0 + panel.y / 2 - 44, 30, pal::gold);
  s.frame("cion.png", px, kH / 2.0, 1.8);
  s.label("Max:1400", px, kH / 2.0 - panel.y / 2 + 40, 20);
  s.frame("progress_bar.png", px, kH / 2.0 + panel.y / 2 + 24, 2);
  s.frame("progress_bar_2.png", px, kH / 2.0 + panel.y / 2 + 24, 2);
  s.label("12:30", kW - 110, kH - 40, 30);
}

void battle(Screen& s) {
  s.picture("psd/MainBG.png");
  Point pf = s.size("process_framework.png"), bar = s.size("process.png");
  s.frame("process_framework.png", pf.x / 2 + 5, kH - pf.y / 2 - 5);
  s.frame("process.png", bar.x / 2 + 20, kH - bar.y / 2 - 12);
  s.label("外星人: 100%", 110, kH - pf.y - 15 - 14, 24);
  Point lf = s.size("level_framework_ex.png");
  s.frame("level_framework_ex.png", kW - lf.x / 2 - 15, kH - lf.y / 2 - 5, 0.75);
  s.label("7", kW - lf.x / 2 - 15, kH - lf.y / 2 - 5, 32);
  s.frame("gold.png", 40, kH - pf.y - 80);
  s.label("1.2 k", 110, kH - pf.y - 80, 28);
  const double ax[6] = {300, 620, 900, 1200, 1500, 1750};
  const double ay[6] = {820, 700, 900, 620, 780, 300};
  // The angle i * 17 runs from 0 to 85 degrees, which shows the aliens in different turns; the
  // labels stay upright because label never rotates.
  for (int i = 0; i < 6; ++i) {
    std::string n = "alien" + std::to_string(i + 1) + ".png";
    s.frame(n, ax[i], ay[i], 1.1, -1, i * 17);
    s.label(std::to_string(12 + i * 7), ax[i], ay[i] - 40, 30);
  }
  s.frame("a_explode05.png", 1050, 500);
  double cx = kW / 2.0, cy = kH * 0.35;
  Point plane = s.size("plane2001.png");
  // Drawn before the plane so that the plane covers the upper end of the tail; the shield comes
  // last and lies over both.
  s.frame("effect_tail02.png", cx, cy - plane.y + 20, 1.2);
  s.frame("plane2001.png", cx, cy, 1.4);
  s.frame("effect_shield.png", cx, cy);
  // Three streams of five shots. The side streams move 64 pixels outward for every 110 up, a slope
  // of about 30 degrees, which matches their rotation: 330 leans left and 30 leans right. Changing
  // one of these numbers means changing the others, or the shots no longer point along their
  // stream.
  for (int i = 0; i < 5; ++i) {
    s.frame("m02Bullet01.png", cx, cy + 150 + i * 110);
    s.frame("m02Bullet01.png", cx - 60 - i * 64, cy + 150 + i * 110, 1, -1, 330);
    s.frame("m02Bullet01.png", cx + 60 + i * 64, cy + 150 + i * 110, 1, -1, 30);
  }
  s.frame("s01Bullet02.png", cx, cy + 420);
  s.frame("item_shield.png", 500, 450);
  s.frame("item_gunshot.png", 1400, 380);
  s.frame("icon_addfire.png", 60, 560);
  s.frame("posProp10.png", 60, 560);
  s.frame("icon_strength.png", 60, 460);
  s.frame("pasProp10.png", 60, 460);
}

void exit_box(Screen& s) {
  battle(s);
  s.dim(0.5);
  double cx = kW / 2.0, cy = kH / 2.0;
  s.frame("dialog_usually_exit.png", cx, cy);
  s.label("真的要退出游戏吗？", cx, cy + 200, 60, hex(0x00fffb));
  s.frame("font_bg_selected.png", cx, cy + 100);
  s.label("再留一会儿", cx, cy + 100, 39);
  s.frame("font_bg_unselected.png", cx, cy - 50);
  s.label("重新游戏", cx, cy - 50, 39);
  s.frame("font_bg_unselected.png", cx, cy - 200);
  s.label("返回首页", cx, cy - 200, 39);
}

void pause_menu(Screen& s) {
  battle(s);
  s.dim(0.15);
  double cx = kW / 2.0, cy = kH / 2.0;
  s.frame("suspend_bg_unselected.png", cx, cy + 30);
  for (int i = 0; i < 3; ++i) {
    // Slots sit 350 apart around the centre, at x = 610, 960 and 1310.
    double x = cx - 350 + i * 350;
    s.frame("arms" + std::to_string(i) + ".png", x, cy - 60, 0.9);
    // The middle slot plays the chosen one. This frame goes over the weapon, whereas planes_list
    // draws the same kind of frame underneath the plane.
    s.frame(i == 1 ? "kuang_weapon.png" : "tou_ming_zhe_zhao.png", x, cy - 60);
  }
  s.label("趁着休息，给自己的装备升级一下", cx, cy - 280, 60);
}

void result_box(Screen& s) {
  battle(s);
  double cx = kW / 2.0, cy = kH / 2.0;
  s.frame("pass_pop_up_windows.png", cx, cy);
  s.label("恭喜你赢了！", cx, cy + 100, 48);
  s.frame("big_gold.png", cx - 70, cy);
  s.label(" X 1234", cx + 50, cy, 48);
  s.frame("font_bg_selected.png", cx, cy - 150);
  s.label("获取", cx, cy - 150, 48);
}

void sign_in(Screen& s) {
  hub(s);
  s.dim(0.5);
  s.picture("plist/sign/sign_bg_frame.png");
  Point card = s.size("sign_bg.png");
  // The cards share an area of 1540 by 720, four columns by two rows, with equal gaps between them
  // and at the edges. A card 300 wide gives gap_x = (1540 - 1200) / 5 = 68; a card 330 high gives
  // gap_y = 20.
  double gap_x = (1540 - 4 * card.x) / 5, gap_y = (720 - 2 * card.y) / 3;
  double left = kW / 2.0 - 770, top = kH / 2.0 - 115 + 360;
  for (int d = 1; d <= 6; ++d) {
    // Days 1 to 6 fill the first three columns row by row, so day 4 starts the second row.
    int col = (d - 1) % 3, row = (d - 1) / 3;
    double x = left + gap_x + card.x / 2 + col * (card.x + gap_x);
    double y = top - gap_y - card.y / 2 - row * (card.y + gap_y);
    bool today = d == 3;
    s.frame(today ? "sign_bg_fc.png" : "sign_bg.png", x, y);
    s.frame(today ? "sign_today.png" : "day_" + std::to_string(d) + ".png", x - card.x / 2 + 70,
            y + card.y / 2 - 36);
    s.frame("gold_day_" + std::to_string(d) + ".png", x, y + 20);
    s.label("X " + std::to_string(d * 100), x, y - 60, 32);
    // Shows each state once: day 1 signed, day 2 missed, day 3 today, later days waiting. The
    // overlay follows the card's contents because it has to cover them.
    if (d < 3) s.frame(d == 1 ? "signed_bg.png" : "unsigned_bg.png", x, y);
    if (today) s.frame("sign_click.png", x, y - 110);
    if (d > 3) s.label("待签到", x, y - 110, 30, pal::grey.lighter(0.5));
  }
  Point tall = s.size("sign_day7_bg.png");
  // Day 7 takes the whole fourth column: past four gaps and three and a half cards, halfway down
  // the 720 pixel area.
  double x7 = left + gap_x * 4 + card.x * 3.5, y7 = top - 360;
  s.frame("sign_day7_bg.png", x7, y7);
  s.frame("day_7.png", x7 - tall.x / 2 + 70, y7 + tall.y / 2 - 36);
  s.frame("sign_box.png", x7, y7 + 40, 0.85);
  s.label("惊喜金币宝箱", x7, y7 - 120, 32);
  s.label("待签到", x7, y7 - 260, 30, pal::grey.lighter(0.5));
}

void shop(Screen& s) {
  s.picture("psd/MainLayerBg.png");
  Point card = s.size("setmeal_bg.png");
  // Three cards leave four equal gaps: cards 500 wide give 105, with centres at 355, 960 and 1565.
  // The middle card is shown focused.
  double gap = (kW - 3 * card.x) / 4;
  const int gold[3] = {3000, 12000, 36000}, price[3] = {6, 20, 50};
  for (int i = 0; i < 3; ++i) {
    bool focused = i == 1;
    double x = gap + card.x / 2 + i * (card.x + gap), y = kH / 2.0;
    std::string n = std::to_string(i + 1);
    s.frame(focused ? "setmeal_bg_fc.png" : "setmeal_bg.png", x, y);
    s.frame("setmeal_" + n + (focused ? "_fc.png" : "_ufc.png"), x, y + card.y / 2 - 70);
    s.frame("setmeal_gold_" + n + ".png", x, y + 110);
    s.label("X " + std::to_string(gold[i]), x, y - 20, 40, pal::gold);
    s.label("商品：金币" + std::to_string(gold[i]), x, y - 80, 30);
    s.label("价格：￥" + std::to_string(price[i]) + ".00", x, y - 130, 30);
    s.frame(focused ? "font_bg_selected.png" : "font_bg_unselected.png", x, y - card.y / 2 + 80);
    s.label("点击购买", x, y - card.y / 2 + 80, 40);
    if (i == 2) s.frame("xsyh.png", x + card.x / 2 - 50, y + card.y / 2 - 50);
  }
}

void about(Screen& s) {
  hub(s);
  s.dim(0.5);
  double cx = kW / 2.0, cy = kH / 2.0;
  s.frame("dialog_usually_use.png", cx, cy);
  s.frame("game_logo.png", cx - 260, cy, 0.6);
  // label centres its text on x, so each line has its own offset; a longer or shorter string needs
  // a new one to keep its left edge in place.
  s.label("游戏名称：Velmora", cx + 250, cy + 150, 60, hex(0x00fffb));
  s.label("版本：1.0.0", cx + 160, cy + 30, 60, hex(0x00fffb));
  s.label("客服：3", cx + 120, cy - 90, 60, hex(0x00fffb));
}

void settings(Screen& s) {
  hub(s);
  s.dim(0.5);
  double cx = kW / 2.0, cy = kH / 2.0;
  Point f = s.size("dilog_frame.png");
  s.frame("dilog_frame.png", cx, cy);
  s.label("设置", cx, cy + f.y / 2 - 60, 60);
  s.label("背景音乐", cx - 160, cy + 40, 60);
  s.frame("button_open.png", cx + 200, cy + 40);
  s.label("音效", cx - 160, cy - 120, 60);
  s.frame("button_close.png", cx + 200, cy - 120);
  Point bar = s.size("side_bar_bg.png");
  s.frame("side_bar_bg.png", cx, bar.y / 2);
  const char* names[4] = {"设置", "反馈", "关于", "签到"};
  for (int i = 0; i < 4; ++i) {
    // The 1.5 centres four buttons 230 apart: x = 615, 845, 1075 and 1305.
    double x = cx + (i - 1.5) * 230;
    s.frame("side_bar_button" + std::to_string(i + 1) + (i == 0 ? "_selected.png" : ".png"), x,
            bar.y / 2 + 20);
    s.label(names[i], x, 40, 28);
  }
}

void feedback(Screen& s) {
  hub(s);
  s.dim(200 / 255.0);
  double cx = kW / 2.0, cy = kH / 2.0;
  Point bg = s.size("layer_bg.png");
  s.frame("layer_bg.png", cx, cy);
  s.label("反馈", cx, cy + bg.y / 2 - 60, 60);
  s.frame("star_bar_fc.png", cx, cy + 110);
  s.label("评分:", cx - 270, cy + 110, 50);
  for (int i = 0; i < 5; ++i)
    s.frame(i < 3 ? "star_fc.png" : "star_ufc.png", cx - 160 + i * 82, cy + 110);
  s.label("若有意见或建议反馈", cx - 160, cy - 10, 35);
  s.label("发送至 support@example.com", cx - 100, cy - 70, 35);
  // Both buttons hang from the panel's lower edge, 90 pixels above it, so they follow the panel if
  // its height changes.
  s.frame("button_ufc.png", cx - 200, cy - bg.y / 2 + 90);
  s.label("取  消", cx - 200, cy - bg.y / 2 + 90, 45);
  s.frame("button_fc.png", cx + 200, cy - bg.y / 2 + 90);
  s.label("提  交", cx + 200, cy - bg.y / 2 + 90, 45);
}

void planes_list(Screen& s) {
  hub(s);
  Point bg = s.size("arms_bg.png"), tile = s.size("plane001.png");
  double base = kH / 2.0;
  // Fixes the strip's lower edge at 440, 100 below mid-screen, so a taller arms_bg.png grows
  // upward only.
  double y = base - 100 + bg.y / 2;
  s.frame("arms_bg.png", kW / 2.0, y);
  // Five tiles with four 20 pixel gaps, centred as a row: tiles 200 wide give a total of 1080 and
  // x0 = 520, which puts the third, highlighted tile at 960.
  double total = 5 * tile.x + 4 * 20, x0 = kW / 2.0 - total / 2 + tile.x / 2;
  for (int i = 0; i < 5; ++i) {
    double x = x0 + i * (tile.x + 20);
    s.frame(i == 2 ? "kuang_plane.png" : "tou_ming_zhe_zhao.png", x, y);
    s.frame("plane00" + std::to_string(i + 1) + ".png", x, y);
  }
}
}  // namespace

bool PreviewScreens::write(const ArtBook& book, const std::string& dir, std::string* error) {
  std::filesystem::create_directories(dir);
  struct Page {
    const char* name;
    void (*draw)(Screen&);
  };
  // The name becomes the PNG's file name. A new page needs a drawing function and an entry here.
  const Page pages[] = {{"hub", hub},           {"battle", battle}, {"exit_box", exit_box},
                        {"pause", pause_menu},  {"result", result_box}, {"sign_in", sign_in},
                        {"shop", shop},         {"planes", planes_list}, {"about", about},
                        {"settings", settings}, {"feedback", feedback}};
  for (const auto& p : pages) {
    // Saving gives the surface away, so a Screen can't be used for two pages. A failed save ends
    // the run and leaves the earlier pages in the folder.
    Screen s(book);
    p.draw(s);
    if (!s.save(dir + "/" + p.name + ".png", error)) return false;
  }
  return true;
}

}  // namespace velmora::art
