// Explosions must read as bursts, not as discs: each series' hot, bright area swells fast
// and then dies down, from its height on the fire is lopsided and thrown about rather than
// an even round patch, and the last frame has faded to almost nothing (the sprite is
// removed right after it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "res_catalogue.h"

namespace velmora::art_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSectors = 16;

// White, yellow and orange pixels that are mostly opaque: the fire, not the smoke or embers.
bool hot(std::uint32_t px) {
  int a = px >> 24, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
  return a >= 128 && 0.3 * r + 0.59 * g + 0.11 * b >= 140;
}

struct FrameLook {
  int hot_pixels = 0;
  double mean_alpha = 0;  // 0..1 over the whole frame
  int max_alpha = 0;
  // How unevenly the hot pixels spread round the centre: the spread of their counts per
  // sector of the circle over the mean count (0 for anything round and even).
  double unevenness = 0;
};

FrameLook look_at(const Picture& p) {
  FrameLook l;
  double sectors[kSectors] = {};
  double alpha_sum = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      std::uint32_t px = p.at(x, y);
      int a = static_cast<int>(px >> 24);
      alpha_sum += a;
      l.max_alpha = std::max(l.max_alpha, a);
      if (!hot(px)) continue;
      ++l.hot_pixels;
      double angle = std::atan2(y - p.h / 2.0 + 0.5, x - p.w / 2.0 + 0.5) + kPi;
      sectors[std::min(kSectors - 1, static_cast<int>(angle / (2 * kPi) * kSectors))] += 1;
    }
  l.mean_alpha = alpha_sum / 255.0 / (p.w * p.h);
  double mean = l.hot_pixels / double(kSectors), var = 0;
  for (double s : sectors) var += (s - mean) * (s - mean);
  l.unevenness = mean > 0 ? std::sqrt(var / kSectors) / mean : 0;
  return l;
}

// A plain round fireball: the look the explosions must not have.
Picture flat_disc(int size) {
  Picture p{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 0)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x - size / 2.0 + 0.5, y - size / 2.0 + 0.5) < size * 0.3)
        p.px[static_cast<std::size_t>(y * size + x)] = 0xffffa040;
  return p;
}

constexpr double kUnevenAtLeast = 0.18;

TEST(ArtExplosionLook, FlatDiscIsSeenAsEven) {
  EXPECT_LT(look_at(flat_disc(144)).unevenness, kUnevenAtLeast);
}

class ArtExplosions : public ::testing::TestWithParam<const char*> {};

TEST_P(ArtExplosions, SwellThenDieDownUnevenlyAndFadeOut) {
  std::string error;
  auto frames = all_frames(load_sheets(&error), nullptr);
  ASSERT_TRUE(error.empty()) << error;
  std::vector<FrameLook> looks;
  for (int n = 1;; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d.png", GetParam(), n);
    auto it = frames.find(name);
    if (it == frames.end()) break;
    looks.push_back(look_at(frame_picture(it->second)));
  }
  ASSERT_GE(looks.size(), 12u);
  std::size_t peak = 0;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    if (looks[i].hot_pixels > looks[peak].hot_pixels) peak = i;
  }
  const int most = looks[peak].hot_pixels;
  // It swells over several frames and has died down well before the end.
  EXPECT_GE(peak, 2u);
  EXPECT_LE(peak, looks.size() / 2);
  EXPECT_LT(looks.front().hot_pixels, most / 2);
  const int wobble = most / 20;  // sparks may flicker a little frame to frame
  for (std::size_t i = 0; i + 1 < looks.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    if (i < peak) {
      EXPECT_LE(looks[i].hot_pixels, looks[i + 1].hot_pixels + wobble) << "shrinks while swelling";
    } else {
      EXPECT_GE(looks[i].hot_pixels + wobble, looks[i + 1].hot_pixels) << "grows while dying down";
    }
  }
  // From its height on the fire breaks up and is thrown about: never a round patch.
  for (std::size_t i = peak; i < looks.size(); ++i) {
    if (looks[i].hot_pixels <= most / 10) continue;
    EXPECT_GE(looks[i].unevenness, kUnevenAtLeast) << "frame " << i + 1 << " is an even disc";
  }
  // Smoke thins to nothing: the last frame is all but transparent.
  EXPECT_EQ(looks.back().hot_pixels, 0);
  EXPECT_LT(looks.back().mean_alpha, 0.02);
  EXPECT_LT(looks.back().max_alpha, 64);
}

INSTANTIATE_TEST_SUITE_P(AlienAndCraft, ArtExplosions, ::testing::Values("a_explode", "m_explode"));

}  // namespace
}  // namespace velmora::art_test
