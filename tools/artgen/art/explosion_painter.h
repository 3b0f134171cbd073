#pragma once

#include <vector>

#include "canvas.h"

namespace velmora::art {

// One explosion, drawn frame by frame: a white-hot core that swells and cools through
// yellow and orange to red, lumps of fire around it so the outline is never round, sparks
// and debris flung outward, a shock ring, and smoke that thins away to nothing by the last
// frame. The particles come from a fixed seed, so every frame shows the same burst later.
struct ExplosionStyle {
  int frames = 14;
  unsigned seed = 1;
  int lumps = 7;              // fire lumps round the core
  int sparks = 16;
  int debris = 8;
  double reach = 0.47;        // how far sparks fly, as a share of the canvas side
  double fire = 0.26;         // the fireball's largest radius, as a share of the side
  std::vector<Rgba> debris_colours;  // hull pieces, picked in turn
  Rgba ring = {1, 1, 1, 1};   // the shock ring's colour
};

class ExplosionPainter {
 public:
  // Frame n counts from 1 to style.frames.
  static void paint(Canvas& c, const ExplosionStyle& style, int n);
};

}  // namespace velmora::art
