// Every resource name the game asks for must exist in the generated tree: a missing file or
// frame shows nothing in the game without any error.
#include <gtest/gtest.h>

#include "res_catalogue.h"

namespace velmora::art_test {
namespace {

std::string numbered(const std::string& prefix, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return prefix + buf + ".png";
}

// How many frames a series holds: numbers from 01 up to the first missing one, as the
// game assembles its animations.
int series_length(const std::map<std::string, SheetFrame>& frames, const std::string& prefix,
                  int limit) {
  int n = 0;
  while (n < limit + 5 && frames.count(numbered(prefix, n + 1))) ++n;
  return n;
}

class ArtResourceNames : public ::testing::Test {
 protected:
  void SetUp() override {
    names_ = load_resource_names();
    ASSERT_FALSE(names_.files.empty()) << "tools/resource_names.txt not read";
    ASSERT_FALSE(names_.frames.empty());
    std::string error;
    frames_ = all_frames(load_sheets(&error), nullptr);
    ASSERT_TRUE(error.empty()) << error;
  }
  ResourceNames names_;
  std::map<std::string, SheetFrame> frames_;
};

TEST_F(ArtResourceNames, EveryNamedFileExists) {
  for (const auto& f : names_.files)
    EXPECT_TRUE(std::filesystem::is_regular_file(res_dir() / f)) << f;
}

TEST_F(ArtResourceNames, EveryNamedFrameIsHeldByALoadedSheet) {
  for (const auto& f : names_.frames) EXPECT_TRUE(frames_.count(f)) << f;
}

TEST_F(ArtResourceNames, AnimationSeriesHaveEnoughFramesAndStayWithinTheirBounds) {
  // The fewest frames that still make a readable animation of each kind.
  const std::map<std::string, int> at_least = {
      {"a_explode", 12}, {"a_hurt", 4}, {"m_explode", 12}, {"effect_tail", 5}};
  ASSERT_EQ(names_.series.size(), at_least.size());
  for (const auto& s : names_.series) {
    SCOPED_TRACE(s.prefix);
    ASSERT_TRUE(at_least.count(s.prefix));
    ASSERT_GT(s.at_most, 0) << "bound not read from the names list";
    int n = series_length(frames_, s.prefix, s.at_most);
    EXPECT_GE(n, at_least.at(s.prefix));
    EXPECT_LE(n, s.at_most);
    // A gap would silently cut the animation short.
    EXPECT_FALSE(frames_.count(numbered(s.prefix, n + 2))) << "series has a gap after " << n;
  }
}

TEST_F(ArtResourceNames, EveryBulletKindHasThreeToFiveFrames) {
  const char* kinds[] = {"m01Bullet", "m02Bullet", "m03Bullet", "m04Bullet",
                         "m05Bullet", "s01Bullet", "s02Bullet", "s03Bullet"};
  for (const char* k : kinds) {
    int n = series_length(frames_, k, 5);
    EXPECT_GE(n, 3) << k;
    EXPECT_LE(n, 5) << k;
  }
}

}  // namespace
}  // namespace velmora::art_test
