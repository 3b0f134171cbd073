// The game's two fonts must draw every character of every text the game shows: a missing
// glyph shows as an empty box on screen.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>

#include "res_catalogue.h"

namespace velmora::art_test {
namespace {

std::vector<std::string> game_texts() {
  std::vector<std::string> texts;
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/art/game_texts.txt");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') texts.push_back(line);
  // Figures and the short forms the counters use.
  texts.push_back("0123456789 X %d k Max: 外星人: 37% 12.8 k 05:00");
  return texts;
}

// UTF-8 to code points; escapes written as \n or \t in the list are not characters.
std::vector<Uint32> code_points(const std::string& s) {
  std::vector<Uint32> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\' && i + 1 < s.size()) {
      i += 2;
      continue;
    }
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    Uint32 cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
    i += static_cast<std::size_t>(len);
    if (cp != ' ' && cp != '\t') out.push_back(cp);
  }
  return out;
}

class ArtFonts : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }
};

TEST(ArtTextList, HoldsTheGamesChineseTexts) {
  std::vector<std::string> texts = game_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "真的要退出游戏吗？"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "外星人: "), texts.end());
}

TEST(ArtTextList, DecodesUtf8AndSkipsEscapes) {
  EXPECT_EQ(code_points("外a\\n星"), (std::vector<Uint32>{0x5916, 'a', 0x661f}));
}

TEST_P(ArtFonts, HasAGlyphForEveryCharacterOfEveryText) {
  TTF_Font* font = TTF_OpenFont((res_dir() / "fonts" / GetParam()).c_str(), 30);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  int missing = 0;
  std::string first_missing;
  for (const std::string& text : game_texts())
    for (Uint32 cp : code_points(text))
      if (!TTF_GlyphIsProvided32(font, cp)) {
        if (missing++ == 0) first_missing = text;
      }
  EXPECT_EQ(missing, 0) << "first text with a missing glyph: " << first_missing;
  // Rendering works and gives the text a real width.
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, "外星人: 37%", SDL_Color{255, 255, 255, 255});
  ASSERT_NE(s, nullptr);
  EXPECT_GT(s->w, 100);
  SDL_FreeSurface(s);
  TTF_CloseFont(font);
}

INSTANTIATE_TEST_SUITE_P(GameFonts, ArtFonts,
                         ::testing::Values("NormalFont.ttf", "AlienFont.ttc"));

TEST(ArtFontFiles, LicenceTravelsWithTheFonts) {
  EXPECT_TRUE(std::filesystem::is_regular_file(res_dir() / "fonts" / "wqy-microhei-copyright.txt"));
}

}  // namespace
}  // namespace velmora::art_test
