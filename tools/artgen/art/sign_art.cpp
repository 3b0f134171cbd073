// The "sign" sheet: the seven-day sign-in cards and their marks, plus the screen's frame
// picture "plist/sign/sign_bg_frame.png" (a loose picture beside the sheet).
#include <cmath>
#include <string>

#include "sheets.h"
#include "widgets.h"

namespace velmora::art {
namespace {
constexpr const char* kSheet = "sign";
constexpr int kCardW = 280, kCardH = 280;
// Marks over the cards are stamps, smaller than the cards they sit on.
constexpr int kStamp = 200;
// Day 7 spans both rows: two cards and the row gap between them.
constexpr int kTallH = 600;
constexpr int kFrameW = 1720, kFrameH = 1040;
// The frame's band starts 10 pixels down and is kTitleBand - 20 high, so it covers y 10 to 220.
// Its middle is 115, exactly kTitleBand / 2, where the title is centred.
constexpr int kTitleBand = 230;

void card(Canvas& c, bool today, bool grand) {
  double w = c.width(), h = c.height();
  // When both flags are set, today wins in each colour choice below, so a focused day-7 card
  // differs from other focused cards just by its height.
  Rgba accent = today ? pal::focus : (grand ? pal::violet : pal::cyan_deep);
  if (today) {
    c.rounded_rect(5, 5, w - 10, h - 10, 30);
    c.glow_stroke(pal::focus, 8, 8);
  }
  c.rounded_rect(12, 12, w - 24, h - 24, 26);
  Rgba top = today ? hex(0x5a3a00) : (grand ? hex(0x2c1470) : hex(0x15306e));
  c.fill_vertical(top, hex(0x070d26), 0, h, true);
  c.stroke(today ? pal::focus_hot : accent, today ? 6 : 3);
  // The light's radius follows the width, not the height, so it stays a circle of radius 126 on
  // the 600-high card too.
  c.light(w / 2, h * 0.45, w * 0.45, (today ? pal::gold : accent).with_alpha(0.3));
}

void corner_label(Canvas& c, const std::string& words, bool today) {
  double w = c.width(), h = c.height();
  Rgba body = today ? pal::orange : hex(0x2a55c8);
  c.polygon({{0, 0}, {w - h * 0.4, 0}, {w, h / 2}, {w - h * 0.4, h}, {0, h}});
  c.fill_vertical(body.lighter(0.3), body, 0, h, true);
  c.stroke(today ? pal::focus_hot : pal::cyan, 2);
  // The text is centred at 44% of the width because the pointed right end leaves less room: on a
  // 128 by 52 label the point begins at x 107.
  c.text(words, w * 0.44, h / 2, h * 0.52, pal::white, body.darker(0.5), 2);
}

void day_gold(Canvas& c, int day) {
  double w = c.width(), h = c.height();
  c.light(w / 2, h * 0.6, w * 0.45, pal::gold.with_alpha(0.35));
  // Both coin size and count grow with the day: day 1 has 3 coins of radius 17, day 6 has 8 of
  // radius 22. The cap of 9 would first take effect on day 7.
  Widgets::coin_pile(c, w / 2, h - 4, 16 + day, std::min(9, 2 + day));
}

void stamp(Canvas& c, bool claimed) {
  double w = c.width(), h = c.height();
  // Everything in the stamp scales from r, so one routine serves the 200 and 240 pixel versions.
  // The dark light reaches 1.25 * 0.4 = 0.5 of the shorter side, which just touches the canvas
  // edge.
  double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4;
  c.light(cx, cy, r * 1.25, hex(0x000000, 0.7));
  c.circle(cx, cy, r);
  // The disc is slightly transparent, so the card underneath stays faintly visible.
  c.fill(claimed ? hex(0x0c5a34, 0.85) : hex(0x4a0f1e, 0.8), true);
  c.stroke(claimed ? hex(0x2effa0) : hex(0xff6b6b), 6);
  if (claimed)
    Widgets::check(c, cx, cy, r * 1.1, hex(0x2effa0));
  else
    Widgets::cross(c, cx, cy, r * 1.1, hex(0xff6b6b));
}

void claim_tag(Canvas& c) {
  Widgets::button(c, true);
  c.text("点击签到", c.width() / 2, c.height() / 2, c.height() * 0.42, pal::white,
         hex(0x7a2e00), 3);
}

void ok_button(Canvas& c) {
  Widgets::button(c, true);
  c.text("确 定", c.width() / 2, c.height() / 2, c.height() * 0.42, pal::white, hex(0x7a2e00),
         3);
}

void sign_frame(Canvas& c) {
  Widgets::frame(c, pal::gold, kTitleBand - 20);
  double w = c.width();
  Widgets::chest(c, w / 2 - 330, kTitleBand / 2.0 + 2, 120, 100, true);
  Widgets::chest(c, w / 2 + 330, kTitleBand / 2.0 + 2, 120, 100, true);
  // The title is drawn twice: first a dark copy 4 pixels right and 6 down as a shadow, then the
  // outlined text. Swapping the two calls would put the shadow on top.
  c.text("每日签到", w / 2 + 4, kTitleBand / 2.0 + 6, 104, hex(0x000000, 0.6));
  c.text("每日签到", w / 2, kTitleBand / 2.0, 104, pal::white, pal::gold_deep, 6);
}
}  // namespace

void draw_sign_sheet(ArtBook& book) {
  book.frame(kSheet, "sign_bg.png", kCardW, kCardH, [](Canvas& c) { card(c, false, false); });
  book.frame(kSheet, "sign_bg_fc.png", kCardW, kCardH, [](Canvas& c) { card(c, true, false); });
  book.frame(kSheet, "sign_day7_bg.png", kCardW, kTallH, [](Canvas& c) { card(c, false, true); });
  book.frame(kSheet, "sign_day7_bg_fc.png", kCardW, kTallH,
             [](Canvas& c) { card(c, true, true); });
  const char* day_words[7] = {"第1天", "第2天", "第3天", "第4天", "第5天", "第6天", "第7天"};
  for (int d = 1; d <= 7; ++d) {
    std::string words = day_words[d - 1];
    book.frame(kSheet, "day_" + std::to_string(d) + ".png", 128, 52,
               [words](Canvas& c) { corner_label(c, words, false); });
  }
  book.frame(kSheet, "sign_today.png", 128, 52,
             [](Canvas& c) { corner_label(c, "今天", true); });
  // This loop stops at 6 because day 7 shows the chest from sign_box.png in place of a coin pile.
  for (int d = 1; d <= 6; ++d)
    book.frame(kSheet, "gold_day_" + std::to_string(d) + ".png", 150, 110,
               [d](Canvas& c) { day_gold(c, d); });
  // Unlike the other pictures, this one uses fixed coordinates that fit 260 by 230, such as x 130
  // for the middle. A new frame size needs new numbers here.
  book.frame(kSheet, "sign_box.png", 260, 230, [](Canvas& c) {
    c.light(130, 120, 120, pal::gold.with_alpha(0.5));
    Widgets::chest(c, 130, 125, 200, 170, false);
    Widgets::sparkle(c, 40, 40, 14, pal::focus_hot);
    Widgets::sparkle(c, 222, 60, 11, pal::focus_hot);
  });
  book.frame(kSheet, "signed_bg.png", kStamp, kStamp, [](Canvas& c) { stamp(c, true); });
  book.frame(kSheet, "unsigned_bg.png", kStamp, kStamp, [](Canvas& c) { stamp(c, false); });
  book.frame(kSheet, "day7_signed_bg.png", kStamp + 40, kStamp + 40,
             [](Canvas& c) { stamp(c, true); });
  book.frame(kSheet, "sign_click.png", 220, 70, claim_tag);
  book.frame(kSheet, "bt_ok_fc.png", 280, 100, ok_button);
  // This goes through image() with a full path and no sheet name, since it is not part of the
  // sheet.
  book.image("plist/sign/sign_bg_frame.png", kFrameW, kFrameH, sign_frame);
}

}  // namespace velmora::art
