#pragma once

#include "canvas.h"

namespace velmora::art {

// The pieces that many pictures share, so that buttons, panels and coins look the same on
// every screen.
class Widgets {
 public:
  // A pill button filling the canvas. Focused buttons are warm gold and glow; normal ones
  // are cool blue with a thin rim, so focus reads at a glance from across the room.
  static void button(Canvas& c, bool focused);
  // A dialog frame filling the canvas: a dark glass body with a neon double rim, corner
  // brackets and, when band > 0, a lit title band of that height along the top.
  static void frame(Canvas& c, const Rgba& accent, double band);
  // A focus frame: a thick glowing gold outline around a tile of the canvas's size, or of
  // the canvas less a see-through margin on every side.
  static void focus_ring(Canvas& c, double inset, double radius, double margin = 0);
  // Tile body for list items (planes, sub-weapons).
  static void tile(Canvas& c, double inset, const Rgba& accent);

  static void coin(Canvas& c, double cx, double cy, double r);
  static void coin_pile(Canvas& c, double cx, double base_y, double r, int coins);
  // The stamina mark: a lightning bolt in a round badge.
  static void bolt(Canvas& c, double cx, double cy, double r);
  static void chest(Canvas& c, double cx, double cy, double w, double h, bool open);
  static void check(Canvas& c, double cx, double cy, double size, const Rgba& col);
  static void cross(Canvas& c, double cx, double cy, double size, const Rgba& col);
  static void play_mark(Canvas& c, double cx, double cy, double r, const Rgba& col);
  static void sparkle(Canvas& c, double cx, double cy, double r, const Rgba& col);
};

}  // namespace velmora::art
