// Sizes that gameplay depends on, the battle background's seamless scroll, and focus
// states that a player can tell apart from across the room.
#include <gtest/gtest.h>

#include <cmath>

#include "res_catalogue.h"

namespace velmora::art_test {
namespace {

constexpr int kScreenW = 1920, kScreenH = 1080;

class ArtPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    frames_ = all_frames(load_sheets(&error), nullptr);
    ASSERT_TRUE(error.empty()) << error;
  }
  const SheetFrame* frame(const std::string& name) {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
  }
  std::map<std::string, SheetFrame> frames_;
};

// Hit tests use the alien picture's own size, so it must match the nominal size of its kind.
TEST_F(ArtPictures, AlienFramesHaveTheirKindsNominalSizes) {
  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"alien1.png", 84, 74}, {"alien2.png", 80, 72}, {"alien3.png", 77, 80},
               {"alien4.png", 84, 60}, {"alien5.png", 58, 80}, {"alien6.png", 62, 80}};
  for (const auto& s : sizes) {
    const SheetFrame* f = frame(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    EXPECT_EQ(f->w, s.w) << s.name;
    EXPECT_EQ(f->h, s.h) << s.name;
  }
}

// The craft is drawn at 1.4 and its fire pattern is placed from its size.
TEST_F(ArtPictures, PlaneFramesAreAHundredToAHundredAndThirtyWide) {
  for (int kind = 1; kind <= 5; ++kind)
    for (int sub = 0; sub <= 3; ++sub) {
      std::string name = "plane" + std::to_string(kind) + "00" + std::to_string(sub) + ".png";
      const SheetFrame* f = frame(name);
      ASSERT_NE(f, nullptr) << name;
      EXPECT_GE(f->w, 100) << name;
      EXPECT_LE(f->w, 130) << name;
      EXPECT_GE(f->h, 90) << name;
      EXPECT_LE(f->h, 140) << name;
    }
}

TEST_F(ArtPictures, BeamReachesAboutTheScreensHeight) {
  for (int n = 1; n <= 3; ++n) {
    std::string name = "s02Bullet0" + std::to_string(n) + ".png";
    const SheetFrame* f = frame(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_GE(f->h, kScreenH * 0.9) << name;
    EXPECT_LE(f->h, kScreenH * 1.1) << name;
  }
}

TEST_F(ArtPictures, FullScreenPicturesCoverTheDesignScreen) {
  for (const char* p : {"psd/MainBG.png", "psd/MainLayerBg.png", "guide/guide1.png",
                        "guide/guide5.png"}) {
    Picture pic = load_picture(res_dir() / p);
    EXPECT_EQ(pic.w, kScreenW) << p;
    EXPECT_EQ(pic.h, kScreenH) << p;
  }
}

double row_difference(const Picture& p, int a, int b) {
  double sum = 0;
  for (int x = 0; x < p.w; ++x) {
    std::uint32_t u = p.at(x, a), v = p.at(x, b);
    for (int shift : {0, 8, 16})
      sum += std::abs(static_cast<int>((u >> shift) & 0xff) - static_cast<int>((v >> shift) & 0xff));
  }
  return sum / (p.w * 3.0);
}

// Two copies stacked one above the other scroll in battle: the bottom row must run on into
// the top row as smoothly as neighbouring rows inside the picture do.
TEST_F(ArtPictures, BattleBackgroundIsSeamlessWhenStacked) {
  Picture bg = load_picture(res_dir() / "psd/MainBG.png");
  ASSERT_EQ(bg.h, kScreenH);
  double inside = 0;
  int samples = 0;
  for (int y = 10; y < bg.h - 10; y += 53, ++samples) inside += row_difference(bg, y, y + 1);
  inside /= samples;
  double seam = row_difference(bg, bg.h - 1, 0);
  EXPECT_LT(seam, inside * 2.5 + 0.5) << "seam " << seam << " vs inside " << inside;
  // And it is opaque: nothing behind it would show through.
  for (int y = 0; y < bg.h; y += 97)
    for (int x = 0; x < bg.w; x += 89) ASSERT_EQ(bg.at(x, y) >> 24, 0xffu);
}

// Mean per-channel difference (colour and alpha), 0 to 255.
double picture_difference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      std::uint32_t u = a.at(x, y), v = b.at(x, y);
      for (int shift : {0, 8, 16, 24})
        sum += std::abs(static_cast<int>((u >> shift) & 0xff) -
                        static_cast<int>((v >> shift) & 0xff));
    }
  return sum / (a.w * a.h * 4.0);
}

// A focused control must differ clearly from its normal twin, over a real share of its
// area, and have the same size so that swapping them does not move the layout.
TEST_F(ArtPictures, FocusedFramesStandOutFromTheirNormalTwins) {
  const std::pair<const char*, const char*> twins[] = {
      {"btn_start.png", "btn_start_selected.png"},
      {"side_bar_button.png", "side_bar_button_selected.png"},
      {"side_bar_button1.png", "side_bar_button1_selected.png"},
      {"side_bar_button2.png", "side_bar_button2_selected.png"},
      {"side_bar_button3.png", "side_bar_button3_selected.png"},
      {"side_bar_button4.png", "side_bar_button4_selected.png"},
      {"arms_menu.png", "arms_menu_selected.png"},
      {"left_plane01.png", "left_plane01selected.png"},
      {"left_plane05.png", "left_plane05selected.png"},
      {"right_weapon01.png", "right_weapon01selected.png"},
      {"right_weapon03.png", "right_weapon03selected.png"},
      {"font_bg_unselected.png", "font_bg_selected.png"},
      {"suspend_bg_unselected.png", "suspend_bg_selected.png"},
      {"button_ufc.png", "button_fc.png"},
      {"star_bar_ufc.png", "star_bar_fc.png"},
      {"star_ufc.png", "star_fc.png"},
      {"coin_backgroung.png", "coin_backgroung_fc.png"},
      {"setmeal_bg.png", "setmeal_bg_fc.png"},
      {"setmeal_1_ufc.png", "setmeal_1_fc.png"},
      {"setmeal_3_ufc.png", "setmeal_3_fc.png"},
      {"sign_bg.png", "sign_bg_fc.png"},
      {"sign_day7_bg.png", "sign_day7_bg_fc.png"},
      {"tou_ming_zhe_zhao.png", "kuang_weapon.png"},
  };
  constexpr double kClearlyDifferent = 12.0;
  for (const auto& [normal, focused] : twins) {
    SCOPED_TRACE(std::string(normal) + " / " + focused);
    const SheetFrame* a = frame(normal);
    const SheetFrame* b = frame(focused);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    EXPECT_GT(picture_difference(frame_picture(*a), frame_picture(*b)), kClearlyDifferent);
  }
}

// The normal twin of the focus frames is see-through, so it hides nothing behind it.
TEST_F(ArtPictures, UnfocusedFrameIsTransparent) {
  const SheetFrame* f = frame("tou_ming_zhe_zhao.png");
  ASSERT_NE(f, nullptr);
  Picture p = frame_picture(*f);
  ASSERT_GT(p.w, 0);
  for (std::uint32_t px : p.px) ASSERT_EQ(px >> 24, 0u);
}

// Kinds that play differently must look different, not just be recoloured copies.
TEST_F(ArtPictures, AlienAndPlaneKindsDifferInShape) {
  auto silhouette_difference = [&](const std::string& x, const std::string& y) {
    Picture a = frame_picture(*frame(x)), b = frame_picture(*frame(y));
    int w = std::min(a.w, b.w), h = std::min(a.h, b.h), differ = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        differ += ((a.at(i, j) >> 24) > 128) != ((b.at(i, j) >> 24) > 128);
    return static_cast<double>(differ) / (w * h);
  };
  // Share of pixels inside one outline and outside the other; a recoloured copy gives 0.
  constexpr double kShapesDiffer = 0.08;
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j) {
      std::string a = "alien" + std::to_string(i) + ".png", b = "alien" + std::to_string(j) + ".png";
      ASSERT_TRUE(frame(a) && frame(b));
      EXPECT_GT(silhouette_difference(a, b), kShapesDiffer) << a << " vs " << b;
    }
  for (int i = 1; i <= 5; ++i)
    for (int j = i + 1; j <= 5; ++j) {
      std::string a = "plane" + std::to_string(i) + "000.png";
      std::string b = "plane" + std::to_string(j) + "000.png";
      ASSERT_TRUE(frame(a) && frame(b));
      EXPECT_GT(silhouette_difference(a, b), kShapesDiffer) << a << " vs " << b;
    }
}

}  // namespace
}  // namespace velmora::art_test
