#pragma once

#include "canvas.h"

namespace velmora::art {

// Draws the player's five planes, with or without a fitted sub-weapon, and the three
// sub-weapons on their own. Each plane has its own outline and colour: the blue arrow, the
// green delta, the orange three-hull, the violet ring and the golden star.
class CraftPainter {
 public:
  static constexpr int kPlaneWidth = 116;
  static constexpr int kPlaneHeight = 124;

  // Plane `kind` (1-5) with sub-weapon `sub` (0 none, 1 missile, 2 beam, 3 spinner), nose up,
  // filling a box of w by h whose top-left corner is at (x, y).
  static void plane(Canvas& c, int kind, int sub, double x, double y, double w, double h);
  // Sub-weapon `sub` (1-3) drawn large inside a box centred on (cx, cy) of size s.
  static void weapon(Canvas& c, int sub, double cx, double cy, double s);
  // The main colour of a plane, for tiles and glows.
  static Rgba accent(int kind);
};

}  // namespace velmora::art
