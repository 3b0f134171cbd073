// The frame lists must be what the engine's frame cache reads, and every frame must sit
// inside its texture without touching another one (a wrong rectangle shows a neighbour's
// pixels or garbage in the game).
#include <gtest/gtest.h>

#include "res_catalogue.h"

namespace velmora::art_test {
namespace {

constexpr int kMaxTextureSide = 2048;

// Every test starts from freshly loaded sheets. The fatal asserts in SetUp() keep a test body from
// running on a failed or empty load, where its loops would pass without checking a single sheet.
class ArtSheetLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    sheets_ = load_sheets(&error_);
    ASSERT_TRUE(error_.empty()) << error_;
    ASSERT_FALSE(sheets_.empty());
  }
  std::map<std::string, Sheet> sheets_;
  std::string error_;
};

TEST(ArtPlistNumbers, ParsesRectanglesAndSizesAndRejectsOtherShapes) {
  std::vector<int> n;
  ASSERT_TRUE(parse_numbers("{{12,34},{56,78}}", &n));
  EXPECT_EQ(n, (std::vector<int>{12, 34, 56, 78}));
  ASSERT_TRUE(parse_numbers("{1920,1080}", &n));
  EXPECT_EQ(n, (std::vector<int>{1920, 1080}));
  // Three numbers in uneven groups and a pair without braces are both refused, so a malformed
  // plist value cannot pass for a rectangle or a size.
  EXPECT_FALSE(parse_numbers("{{1,2},{3}}", &n));
  EXPECT_FALSE(parse_numbers("12,34", &n));
}

TEST_F(ArtSheetLayout, MetadataNamesItsTextureAndMatchesThePictureSize) {
  for (const auto& [name, sheet] : sheets_) {
    SCOPED_TRACE(name);
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.texture_file, name + ".png");
    Picture tex = load_picture(res_dir() / "plist" / name / sheet.texture_file);
    ASSERT_GT(tex.w, 0) << "texture does not load";
    EXPECT_EQ(tex.w, sheet.width);
    EXPECT_EQ(tex.h, sheet.height);
    EXPECT_LE(tex.w, kMaxTextureSide);
    EXPECT_LE(tex.h, kMaxTextureSide);
  }
}

TEST_F(ArtSheetLayout, FramesLieInsideTheirTextureAndNeverOverlap) {
  for (const auto& [name, sheet] : sheets_) {
    std::vector<std::pair<std::string, SheetFrame>> list(sheet.frames.begin(),
                                                         sheet.frames.end());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& [fname, f] = list[i];
      SCOPED_TRACE(name + "/" + fname);
      EXPECT_FALSE(f.rotated);
      EXPECT_GT(f.w, 0);
      EXPECT_GT(f.h, 0);
      EXPECT_EQ(f.source_w, f.w);
      EXPECT_EQ(f.source_h, f.h);
      EXPECT_GE(f.x, 0);
      EXPECT_GE(f.y, 0);
      // x + w is the first column past the frame, so equality is allowed: a frame at x 100 and 28
      // wide just fits a sheet 128 wide.
      EXPECT_LE(f.x + f.w, sheet.width);
      EXPECT_LE(f.y + f.h, sheet.height);
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const SheetFrame& g = list[j].second;
        // Two rectangles are apart if one ends at or before the other's start on either axis.
        // Frames that share an edge pass: x 0 with width 10 beside x 10 gives 10 <= 10.
        bool apart = f.x + f.w <= g.x || g.x + g.w <= f.x || f.y + f.h <= g.y ||
                     g.y + g.h <= f.y;
        EXPECT_TRUE(apart) << "overlaps " << list[j].first;
      }
    }
  }
}

TEST_F(ArtSheetLayout, NoFrameNameIsHeldByTwoSheets) {
  std::vector<std::string> dupes;
  all_frames(sheets_, &dupes);
  EXPECT_TRUE(dupes.empty()) << "first duplicate: " << (dupes.empty() ? "" : dupes[0]);
}

// Sheets stay in memory for the whole run, so they must not waste texture space.
TEST_F(ArtSheetLayout, SheetsArePackedTightly) {
  for (const auto& [name, sheet] : sheets_) {
    long long used = 0;
    for (const auto& [fname, f] : sheet.frames) used += static_cast<long long>(f.w) * f.h;
    double fill = static_cast<double>(used) / (static_cast<double>(sheet.width) * sheet.height);
    // The frames must fill more than 60 percent: a 1024 x 1024 sheet needs at least 629,146 used
    // pixels. An overlap would be counted twice here, so the figure relies on the overlap test.
    EXPECT_GT(fill, 0.6) << name << " is mostly empty space";
  }
}

}  // namespace
}  // namespace velmora::art_test
