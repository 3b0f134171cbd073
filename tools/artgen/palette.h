#pragma once

#include <cstdint>

namespace velmora::art {

// A colour with components from 0 to 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;

  constexpr Rgba with_alpha(double alpha) const { return {r, g, b, alpha}; }
  // Mixes toward another colour; t = 0 keeps this one, t = 1 gives the other.
  constexpr Rgba mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  constexpr Rgba lighter(double t) const { return mix({1, 1, 1, a}, t); }
  constexpr Rgba darker(double t) const { return mix({0, 0, 0, a}, t); }
};

constexpr Rgba hex(std::uint32_t rgb, double a = 1.0) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// The game's colours: neon accents over deep space blues, so that everything reads on a TV.
namespace pal {
constexpr Rgba space_deep = hex(0x050818);
constexpr Rgba space_mid = hex(0x0d1838);
constexpr Rgba panel_dark = hex(0x101e46);
constexpr Rgba panel_mid = hex(0x1b3170);
constexpr Rgba panel_edge = hex(0x3a6fd8);
constexpr Rgba cyan = hex(0x19f0ff);
constexpr Rgba cyan_deep = hex(0x0a86c8);
constexpr Rgba magenta = hex(0xff3cac);
constexpr Rgba violet = hex(0x9b5cff);
constexpr Rgba gold = hex(0xffc83d);
constexpr Rgba gold_deep = hex(0xd9820f);
constexpr Rgba orange = hex(0xff8a1f);
constexpr Rgba red = hex(0xff3b3b);
constexpr Rgba lime = hex(0x7cff4f);
constexpr Rgba green = hex(0x1fd47a);
constexpr Rgba white = hex(0xffffff);
constexpr Rgba grey = hex(0x8a93a8);
constexpr Rgba black = hex(0x000000);
// Focused controls glow in warm gold so that they stand apart from the cool normal ones.
constexpr Rgba focus = hex(0xffd23f);
constexpr Rgba focus_hot = hex(0xfff3b0);
}  // namespace pal

}  // namespace velmora::art
