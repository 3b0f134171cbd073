// The "dialog" sheet: the dialog kit's frames and its two button states.
#include "sheets.h"
#include "widgets.h"

namespace velmora::art {

// Each entry gives the sheet, the file name, the size in pixels and a callback that paints the
// picture. The callbacks capture nothing, so they do not depend on this function's locals.
void draw_dialog_sheet(ArtBook& book) {
  book.frame("dialog", "dilog_frame.png", 900, 560,
             [](Canvas& c) { Widgets::frame(c, pal::cyan, 100); });
  book.frame("dialog", "dialog_usually_exit.png", 800, 580,
             [](Canvas& c) { Widgets::frame(c, pal::magenta, 0); });
  book.frame("dialog", "dialog_usually_use.png", 1100, 520,
             [](Canvas& c) { Widgets::frame(c, pal::violet, 0); });
  book.frame("dialog", "font_bg_unselected.png", 320, 100,
             [](Canvas& c) { Widgets::button(c, false); });
  book.frame("dialog", "font_bg_selected.png", 320, 100,
             [](Canvas& c) { Widgets::button(c, true); });
  // The glow goes first so the coins cover it; centred at 85 with radius 80, it stops 5 pixels
  // short of both sides.
  book.frame("dialog", "golds.png", 170, 130, [](Canvas& c) {
    c.light(85, 80, 80, pal::gold.with_alpha(0.55));
    Widgets::coin_pile(c, 85, 124, 22, 9);
  });
}

}  // namespace velmora::art
