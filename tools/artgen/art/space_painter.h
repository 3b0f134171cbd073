#pragma once

#include <cstdint>

#include "canvas.h"

namespace velmora::art {

// Deep-space backgrounds: a dark nebula with stars. With `seamless` the picture repeats
// vertically without a seam, so the battle can scroll two copies one above the other.
class SpacePainter {
 public:
  struct Style {
    Rgba base;        // colour of empty space
    Rgba cloud_a;     // the two nebula colours
    Rgba cloud_b;
    double cloud_strength = 0.5;
    int stars = 900;
    std::uint32_t seed = 1;
  };

  static void paint(Canvas& c, const Style& style, bool seamless);
};

}  // namespace velmora::art
