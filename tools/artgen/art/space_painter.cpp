/*
 * Paints an opaque nebula straight into the pixels of a cairo image surface, then draws stars over
 * it with normal canvas calls. Two layers of fractal noise are computed on a coarse grid,
 * interpolated for each pixel and added to the base colour. The nebula replaces whatever the
 * canvas held, so painting must come before other drawing. Noise and star positions derive from
 * the style's seed, so equal input gives the same layout. For a seamless picture the noise has a
 * period of one picture height, and stars near an edge are repeated at the opposite one.
 */
#include "space_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace velmora::art {
namespace {
constexpr int kOctaves = 5;
constexpr int kBaseWrap = 4;  // nebula features per screen height at the coarsest octave
constexpr int kCloudCell = 6;  // pixels per nebula grid cell

// Smoothstep: hides the grid's straight edges.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Fixed linear congruential sequence: the same stars on every run.
struct Lcg {
  // The state wraps at 32 bits by unsigned arithmetic. Dropping the low 8 bits discards the least
  // random ones and leaves 24, so dividing by 2^24 gives a value from 0 up to but not including 1.
  std::uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  }
};

double fbm(double x, double y, double z, bool seamless) {
  double sum = 0, amp = 0.5;
  int wrap = kBaseWrap;
  for (int o = 0; o < kOctaves; ++o) {
    sum += amp * stb_perlin_noise3(static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(z), 0, seamless ? wrap : 0, 0);
    x *= 2;
    y *= 2;
    // The wrap doubles along with y, so each octave still repeats after one picture height: 4, 8,
    // 16, 32, 64. stb_perlin needs wraps that are powers of two up to 256, which limits kBaseWrap
    // and kOctaves.
    wrap *= 2;
    amp *= 0.5;
  }
  return sum;
}

std::uint8_t to_byte(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}
}  // namespace

void SpacePainter::paint(Canvas& c, const Style& st, bool seamless) {
  const int w = c.width(), h = c.height();
  // The nebula is soft, so it is worked out on a coarse grid and smoothed up to full size;
  // the grid wraps vertically like the picture.
  const int gw = (w + kCloudCell - 1) / kCloudCell + 2, gh = (h + kCloudCell - 1) / kCloudCell;
  std::vector<double> ga(static_cast<std::size_t>(gw * gh)), gb(ga.size());
  const double z1 = st.seed * 1.37, z2 = st.seed * 2.71 + 10;
  for (int gy = 0; gy < gh; ++gy)
    for (int gx = 0; gx < gw; ++gx) {
      double ny = static_cast<double>(gy) / gh * kBaseWrap;
      double nx = static_cast<double>(gx) * kCloudCell / h * kBaseWrap;
      double a = fbm(nx, ny, z1, seamless);
      double b = fbm(nx + 5.2, ny, z2, seamless);
      std::size_t i = static_cast<std::size_t>(gy * gw + gx);
      // Clamping comes before pow because a negative base with a fractional exponent gives NaN.
      // The power deepens the dark areas: noise 0 becomes 0.35 and then about 0.1, and noise below
      // -0.25 becomes empty space.
      ga[i] = std::pow(std::clamp(a * 1.4 + 0.35, 0.0, 1.0), 2.2) * st.cloud_strength;
      gb[i] = std::pow(std::clamp(b * 1.4 + 0.3, 0.0, 1.0), 2.4) * st.cloud_strength;
    }
  // Rows are stretched to fill the height exactly. For h = 1000 there are 167 rows of about 5.99
  // pixels; with a fixed 6 the grid would end at 1002 and the seam would not match.
  const double cell_y = static_cast<double>(h) / gh;

  cairo_surface_t* s = cairo_get_target(c.cr());
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards, or
  // pending or cached drawing may be lost or stale.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    double fy = y / cell_y;
    int y0 = static_cast<int>(fy);
    double ty = smooth(fy - y0);
    // The row after the last one is row 0, which closes the vertical loop. Columns do not wrap;
    // the grid has two spare ones so that x0 + 1 stays in range.
    int ya = y0 % gh, yb = (y0 + 1) % gh;
    for (int x = 0; x < w; ++x) {
      double fx = static_cast<double>(x) / kCloudCell;
      int x0 = static_cast<int>(fx);
      double tx = smooth(fx - x0);
      auto at = [&](const std::vector<double>& g) {
        auto v = [&](int gx, int gy) { return g[static_cast<std::size_t>(gy * gw + gx)]; };
        double top = v(x0, ya) + (v(x0 + 1, ya) - v(x0, ya)) * tx;
        double bottom = v(x0, yb) + (v(x0 + 1, yb) - v(x0, yb)) * tx;
        return top + (bottom - top) * ty;
      };
      double ka = at(ga), kb = at(gb);
      double r = st.base.r + st.cloud_a.r * ka + st.cloud_b.r * kb;
      double g = st.base.g + st.cloud_a.g * ka + st.cloud_b.g * kb;
      double bl = st.base.b + st.cloud_a.b * ka + st.cloud_b.b * kb;
      row[x] = 0xff000000u | (static_cast<std::uint32_t>(to_byte(r)) << 16) |
               (static_cast<std::uint32_t>(to_byte(g)) << 8) | to_byte(bl);
    }
  }
  cairo_surface_mark_dirty(s);

  Lcg rng{st.seed * 2654435761u + 17u};
  for (int i = 0; i < st.stars; ++i) {
    // A star takes five numbers in a fixed order: x, y, size, tint, alpha. Adding or removing a
    // draw would move the later stars.
    double x = rng.next() * w, y = rng.next() * h;
    double size = rng.next();
    double tint = rng.next();
    bool big = size > 0.97;
    double r = big ? 1.6 + size * 1.4 : 0.5 + size * 1.1;
    Rgba col = tint < 0.2 ? hex(0xaad4ff) : tint < 0.3 ? hex(0xffe2b0) : pal::white;
    col = col.with_alpha(0.45 + 0.55 * rng.next());
    // Stars near an edge are drawn again one picture height away, so the seam matches.
    for (int copy = -1; copy <= 1; ++copy) {
      if (!seamless && copy != 0) continue;
      double yy = y + copy * h;
      // The margin of 20 covers the widest star: r stays below 3, so its light reaches less than
      // 18 pixels.
      if (yy < -20 || yy > h + 20) continue;
      if (big) {
        c.light(x, yy, r * 6, col.with_alpha(col.a * 0.35));
        c.star(x, yy, r * 4, r * 0.5, 4);
        c.fill(col);
      }
      c.circle(x, yy, r);
      c.fill(col);
    }
  }
}

}  // namespace velmora::art
