// Labels measure real text with the font, headless too; system font names resolve to the
// installed font with Latin and Chinese glyphs; outline and shadow are part of the size
// and of the pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL_ttf.h>

#include "engine/label.h"
#include "engine_fixture.h"
#include "platform/font_cache.h"
#include "platform/font_finder.h"
#include "platform/log.h"
#include "platform/ttf_library.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::PixelTest;
using testing::ResourceFolder;

// Checks text from font lookup to screen: findFont turns a name into a file path, FontCache opens
// faces and measures or renders styled text, and Label puts text into the scene. The first tests
// call the finder and cache directly with a hand-filled TextStyle, the EngineTest cases read a
// label's content size, and the LabelPixels cases render and read pixels back. Surfaces from
// render() belong to the caller, which frees them. A label draws either one texture of its whole
// text or quads from the glyph atlas, and the last two tests cover the switch and compare the
// results.
TEST(FontFinder, FamilyNamesResolveToTheSystemFontAndFilesToTheResourceRoot) {
    ResourceFolder files;
    // The content is no font, so the lookup can only rest on the file being there, not on opening
    // it.
    files.writeText("fonts/NormalFont.ttf", "not really a font, but a file");
    EXPECT_EQ(findFont("Arial", files.path().string()), kSystemFontPath);
    EXPECT_EQ(findFont("", files.path().string()), kSystemFontPath);
    EXPECT_EQ(findFont("fonts/NormalFont.ttf", files.path().string()), (files.path() / "fonts/NormalFont.ttf").string());
    // A font file that is absent falls back to the system font instead of giving an empty path.
    EXPECT_EQ(findFont("fonts/Missing.ttf", files.path().string()), kSystemFontPath);
    // The extension alone decides, in either case: neither of these two files exists in the
    // folder.
    EXPECT_TRUE(isFontFileName("fonts/AlienFont.ttc"));
    EXPECT_TRUE(isFontFileName("X.OTF"));
    EXPECT_FALSE(isFontFileName("Arial"));
}

TEST(FontFinder, TheSystemFontHasLatinDigitsAndChinese) {
    // The face stays with the shared cache, so it is not closed here.
    TTF_Font* font = FontCache::shared().face(kSystemFontPath, 30);
    ASSERT_NE(font, nullptr) << "install fonts-wqy-microhei";
    // TTF_GlyphIsProvided32 returns 0 when the font lacks the glyph; it takes full code points,
    // which the two Chinese characters are given as.
    for (Uint32 glyph : {Uint32{'A'}, Uint32{'7'}, Uint32{'%'}, Uint32{0x5916} /* 外 */, Uint32{0x661f} /* 星 */})
        EXPECT_NE(TTF_GlyphIsProvided32(font, glyph), 0) << glyph;
}

// The font library is opened at run time; a machine without it (or with something else
// under its name) still runs the game: no text is drawn or measured, and the log says once
// which library is missing.
TEST(FontCacheWithoutTheFontLibrary, DrawsAndMeasuresNothingAndSaysWhyOnce) {
    struct Case {
        std::string soname;
        std::string says;
    };
    // The first name cannot be opened at all. The second opens, being the maths library, but has
    // no TTF_Init, so the failure comes at the symbol lookup and the log must name both.
    const Case cases[] = {
        {"libvelmora-no-such-ttf.so.0", "libvelmora-no-such-ttf.so.0"},
        {"libm.so.6", "no TTF_Init in libm.so.6"},
    };
    for (const Case& c : cases) {
        // The message is expected, so it is kept out of the test's own output.
        log::setEchoToStderr(false);
        log::setCapture(true);
        {
            // The library and cache end with this block, before the log is read, so anything they
            // log up to their destruction is counted too.
            TtfLibrary library(c.soname);
            library.loadInBackground();
            FontCache cache(library);
            TextStyle style;
            style.fontPath = kSystemFontPath;
            // Three rounds over every entry point show that repeated failures still leave a single
            // log line.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(cache.face(kSystemFontPath, 30), nullptr) << c.soname;
                EXPECT_EQ(cache.render("外星人: 37%", style), nullptr) << c.soname;
                // Starting from -1 shows that a failed measure still writes 0 to both sizes.
                int w = -1, h = -1;
                EXPECT_FALSE(cache.measure("37%", style, w, h)) << c.soname;
                EXPECT_EQ(w, 0);
                EXPECT_EQ(h, 0);
                EXPECT_EQ(cache.advance(kSystemFontPath, 30, 'A'), 0);
                EXPECT_EQ(cache.renderGlyphMask(kSystemFontPath, 30, 0, 'A'), nullptr);
            }
        }
        // The lines are copied before capture is switched off, and the checks follow once logging
        // is back to normal, since the ASSERT can leave the test early.
        const std::vector<std::string> lines = log::captured();
        log::setCapture(false);
        log::setEchoToStderr(true);
        ASSERT_EQ(lines.size(), 1u) << c.soname;
        EXPECT_NE(lines[0].find("font library"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

// A 0 in outline or in both shadow offsets leaves that effect off, and a wrap of 0 sets no width
// limit.
struct StyleCase {
    const char* text;
    int size, outline, shadowDx, shadowDy, wrap;
};

// GoogleTest finds this overload by argument type and prints the text instead of the struct's raw
// bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.text; }

class MeasureMatchesRender : public ::testing::TestWithParam<StyleCase> {};

// Headless runs measure without drawing; the sizes must be the drawn ones.
TEST_P(MeasureMatchesRender, ForEveryStyle) {
    const StyleCase& c = GetParam();
    TextStyle style;
    style.fontPath = kSystemFontPath;
    style.size = c.size;
    style.outline = c.outline;
    // One non-zero offset is enough: the "1.2 k" case has offsets 0 and -2 and still gets a
    // shadow.
    style.shadow = c.shadowDx != 0 || c.shadowDy != 0;
    style.shadowDx = c.shadowDx;
    style.shadowDy = c.shadowDy;
    style.wrapWidth = c.wrap;
    int w = 0, h = 0;
    ASSERT_TRUE(FontCache::shared().measure(c.text, style, w, h));
    SDL_Surface* drawn = FontCache::shared().render(c.text, style);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(w, drawn->w) << c.text;
    EXPECT_EQ(h, drawn->h) << c.text;
    SDL_FreeSurface(drawn);
}

// The cases mix the things that alter a size: outline, negative and positive shadows, explicit
// line breaks, wrapping and tabs.
INSTANTIATE_TEST_SUITE_P(Styles, MeasureMatchesRender,
                         ::testing::Values(StyleCase{"外星人: 37%", 30, 0, 0, 0, 0},
                                           StyleCase{"12345", 30, 1, 0, 0, 0},
                                           StyleCase{"1.2 k", 48, 2, 0, -2, 0},
                                           StyleCase{"gold", 20, 0, 3, 3, 0},
                                           StyleCase{"two\nlines", 30, 1, 0, 2, 0},
                                           StyleCase{"a long line that wraps somewhere", 30, 0, 0, 0, 120},
                                           StyleCase{"\t\tindented\nnext", 30, 0, 0, 0, 0}));

// The ink of a drawn text: the sum of its pixels' alpha.
long inkOf(const std::string& text, int wrap) {
    TextStyle style;
    style.fontPath = kSystemFontPath;
    style.size = 40;
    style.wrapWidth = wrap;
    SDL_Surface* drawn = FontCache::shared().render(text, style);
    // A failed render gives -1, which the caller's check for ink above 0 rejects.
    if (drawn == nullptr) return -1;
    long ink = 0;
    SDL_LockSurface(drawn);
    for (int y = 0; y < drawn->h; ++y) {
        // The pitch counts bytes and can exceed the width times four, so the row is found on a
        // byte pointer before being read as 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch);
        // The top byte of each pixel is its alpha: 0x80ffffff adds 128.
        for (int x = 0; x < drawn->w; ++x) ink += row[x] >> 24;
    }
    SDL_UnlockSurface(drawn);
    SDL_FreeSurface(drawn);
    return ink;
}

// A tab indents: the font has no glyph for it, and it must not be drawn as a box.
TEST(TextTabs, ATabIsBlankSpaceNotAMissingGlyphBox) {
    struct Case {
        const char* withTabs;
        const char* without;
        int wrap;
    };
    // Tabs are tried at the start of a line, ahead of a line break, between letters and with a
    // wrap width set.
    for (const Case& c : {Case{"\t\t购买", "购买", 0}, Case{"\t\t购买\n金币", "购买\n金币", 0},
                          Case{"a\tb", "ab", 0}, Case{"\t\t购买", "购买", 600}}) {
        const long tabbed = inkOf(c.withTabs, c.wrap), plain = inkOf(c.without, c.wrap);
        ASSERT_GT(plain, 0) << c.without;
        // A blank tab adds no ink, so the sums may differ by 2% at most: 1000 for a plain text of
        // 50000. A drawn box would add its own alpha.
        EXPECT_NEAR(static_cast<double>(tabbed), static_cast<double>(plain), plain * 0.02) << c.withTabs;
    }
}

TEST_F(EngineTest, ALabelHasTheTextsRealSize) {
    auto short_ = Label::createWithSystemFont("37%", "Arial", 30);
    auto long_ = Label::createWithSystemFont("外星人: 37%", "Arial", 30);
    auto big = Label::createWithSystemFont("外星人: 37%", "Arial", 60);
    EXPECT_GT(short_->getContentSize().width, 20.0f);
    // At size 30 each of the three extra glyphs is taken as at least 20 wide, so the gap must
    // exceed 60.
    EXPECT_GT(long_->getContentSize().width, short_->getContentSize().width + 3 * 20.0f);  // three CJK glyphs more
    // Glyph widths are rounded at each size, so doubling the font size only roughly doubles the
    // width; a tenth of the smaller width is allowed.
    EXPECT_NEAR(big->getContentSize().width, 2 * long_->getContentSize().width, 0.1f * long_->getContentSize().width);
    EXPECT_GT(long_->getContentSize().height, 25.0f);
    EXPECT_EQ(long_->fontPath(), kSystemFontPath);
    EXPECT_EQ(long_->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(EngineTest, ChangingTheTextChangesTheSize) {
    auto label = Label::createWithSystemFont("1", "Arial", 40);
    const float one = label->getContentSize().width;
    label->setString("1000000");
    // Seven digits against one; asking for five times the width leaves room for digits of
    // different widths.
    EXPECT_GT(label->getContentSize().width, 5 * one);
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_GT(label->getContentSize().height, 0.0f);  // an empty line still has its height
    EXPECT_EQ(label->getString(), "");
}

TEST_F(EngineTest, OutlineAndShadowGrowTheSize) {
    auto plain = Label::createWithSystemFont("Gold 100", "Arial", 30);
    auto outlined = Label::createWithSystemFont("Gold 100", "Arial", 30);
    outlined->enableOutline(Color4B(235, 175, 86, 255), 2);
    // The outline of 2 lies on both sides, so each dimension grows by 4.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
    auto shadowed = Label::createWithSystemFont("Gold 100", "Arial", 30);
    shadowed->enableShadow(Color4B(0, 0, 0, 255), {3, -2});
    // A shadow grows the size by the distance it moves, whatever its sign: 3 and -2 add 3 to the
    // width and 2 to the height.
    EXPECT_EQ(shadowed->getContentSize().width, plain->getContentSize().width + 3);
    EXPECT_EQ(shadowed->getContentSize().height, plain->getContentSize().height + 2);
    shadowed->disableEffects();
    EXPECT_EQ(shadowed->getContentSize(), plain->getContentSize());
}

TEST_F(EngineTest, AWidthWrapsLongTextIntoLinesAndNewlinesAlwaysBreak) {
    const std::string text = "网络异常，是否重试 网络异常，是否重试 网络异常，是否重试";
    auto one = Label::createWithSystemFont(text, "Arial", 30);
    auto wrapped = Label::createWithSystemFont(text, "Arial", 30);
    // Each phrase has nine glyphs of about 30, some 270 wide, so one fits in 300 and two do not.
    // That makes three lines, and 2.5 heights allows for line spacing.
    wrapped->setWidth(300);
    EXPECT_LE(wrapped->getContentSize().width, 300.0f);
    EXPECT_GE(wrapped->getContentSize().height, 2.5f * one->getContentSize().height);
    auto lines = Label::createWithSystemFont("first\nsecond", "Arial", 30);
    EXPECT_GE(lines->getContentSize().height, 1.8f * one->getContentSize().height);
}

TEST_F(EngineTest, AFontFileUnderTheResourceRootIsUsed) {
    ResourceFolder files;
    // A label has to open its font, so this is a copy of a real one under a name the system path
    // does not have.
    std::filesystem::copy_file(kSystemFontPath, files.path() / "AlienFont.ttc");
    auto label = Label::createWithTTF("123", "AlienFont.ttc", 30);
    EXPECT_EQ(label->fontPath(), (files.path() / "AlienFont.ttc").string());
    EXPECT_GT(label->getContentSize().width, 0.0f);
}

class LabelPixels : public PixelTest {};

TEST_F(LabelPixels, TextOutlineAndShadowAreDrawnInTheirColours) {
    // 1 frame pixel = 10 design points here, so big text for enough pixels.
    auto label = Label::createWithSystemFont("MM", "Arial", 400);
    label->setTextColor(Color4B(255, 255, 255, 255));
    // At ten design points a pixel, the outline is about 1.4 pixels wide and the shadow moves by
    // 6, enough to show pixels of their own colour.
    label->enableOutline(Color4B(255, 0, 0, 255), 14);
    label->enableShadow(Color4B(0, 0, 255, 255), {60, -60});
    label->setPosition(960, 540);
    scene->addChild(label);
    director.render();
    int white = 0, red = 0, blue = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const SDL_Color c = pixel(x, y);
            // The three tests cannot overlap: white needs every channel above 200, while red and
            // blue need the other two below 60. Blended edge pixels mostly count for none.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
            if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
            if (c.b > 200 && c.r < 60 && c.g < 60) ++blue;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(red, 20);
    // The shadow needs fewer pixels because the text and outline cover part of it.
    EXPECT_GT(blue, 5);
}

TEST_F(LabelPixels, TheTextTextureIsKeptUntilTheTextChangesThenGlyphsDrawIt) {
    auto label = Label::createWithSystemFont("same", "Arial", 200);
    scene->addChild(label);
    // Holding this pointer keeps the texture alive, so a new one cannot get the same address and
    // pass the comparison below.
    const auto first = label->getTexture();
    ASSERT_NE(first, nullptr);
    // Setting the text and colour it already has must not count as a change.
    label->setString("same");
    label->setTextColor(Color4B(255, 255, 255, 255));
    director.render();
    EXPECT_EQ(label->getTexture(), first);
    EXPECT_EQ(label->glyphQuadCount(), 0u);
    // A text that changes is drawn from the atlas: a quad a character, no picture of its own.
    label->setString("other");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->glyphQuadCount(), 5u);
    const size_t pages = director.getGlyphAtlas().pageCount();
    label->setString("tore");  // the same letters again: nothing new drawn
    EXPECT_EQ(director.getGlyphAtlas().pageCount(), pages);
    // Wrapped text is still drawn whole.
    label->setString("two\nlines");
    EXPECT_NE(label->getTexture(), nullptr);
    // The quads must go when the texture returns, or the text would be drawn twice.
    EXPECT_EQ(label->glyphQuadCount(), 0u);
}

// The same styled text drawn whole and from glyphs looks the same.
TEST_F(LabelPixels, GlyphsDrawTheTextAsTheWholeTextDoes) {
    auto styled = [](const std::string& text) {
        auto label = Label::createWithSystemFont(text, "Arial", 150);
        label->setTextColor(Color4B(255, 255, 255, 255));
        label->enableOutline(Color4B(255, 0, 0, 255), 14);
        label->enableShadow(Color4B(0, 0, 255, 255), {40, -40});
        label->setPosition(960, 540);
        return label;
    };
    auto whole = styled("42");
    // This label starts with other text on purpose: the change to "42" moves it to glyphs, while
    // the label created with "42" keeps its texture.
    auto glyphs = styled("7");
    glyphs->setString("42");
    // These checks make sure the two labels really draw in different ways; otherwise the
    // comparison would prove nothing.
    ASSERT_NE(whole->getTexture(), nullptr);
    ASSERT_GT(glyphs->glyphQuadCount(), 0u);
    EXPECT_EQ(glyphs->getContentSize(), whole->getContentSize());
    // Shows one label at a time and reads the frame row by row, so the same index is the same
    // pixel in both shots.
    auto snapshot = [&](const std::shared_ptr<Label>& label) {
        scene->removeAllChildren();
        scene->addChild(label);
        director.render();
        std::vector<SDL_Color> shot;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) shot.push_back(pixel(x, y));
        return shot;
    };
    const auto a = snapshot(whole), b = snapshot(glyphs);
    int inked = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Pixels black in both shots are skipped, since counting the background would hide real
        // differences in the ratio.
        const bool ink = a[i].r + a[i].g + a[i].b > 0 || b[i].r + b[i].g + b[i].b > 0;
        if (!ink) continue;
        ++inked;
        const int d = std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
        // The sum runs from 0 to 765. Red 255 against red 200 gives 55 and passes; against red 150
        // it gives 105 and counts as different.
        if (d > 96) ++differ;
    }
    // Two blank frames would satisfy the ratio below with 0 against 0, so some ink is required
    // first.
    ASSERT_GT(inked, 40);
    // At a tenth of the design size edges land a pixel apart here and there (each glyph
    // is scaled on its own, and its outline sits on it exactly, where the whole text
    // spaces the outline by the outline face's own advances).
    EXPECT_LE(differ * 5, inked) << differ << " of " << inked << " inked pixels differ";
}

}  // namespace
}  // namespace velmora
