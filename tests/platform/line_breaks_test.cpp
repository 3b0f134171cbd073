// Wrapped texts break where a reader expects: measured here in a font where every
// character is 10 pixels wide, so a line of width 100 holds ten.
#include <gtest/gtest.h>

#include <string>

#include "platform/line_breaks.h"

namespace velmora {
namespace {

int tenPixelsEach(const std::string& text) {
    int characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return characters * 10;
}

TEST(LineBreaks, BreakAsAReaderExpects) {
    struct Case {
        const char* what;
        const char* text;
        int width;
        const char* lines;
    };
    const Case cases[] = {
        {"a line that fits stays whole", "体力不足", 100, "体力不足"},
        {"after a comma rather than inside a word, and evened out", "需要1000金币,您的金币不够哦~，是否购买金币？", 100,
         "需要1000金币,\n您的金币不够哦~，\n是否购买金币？"},
        {"where the script changes rather than between two characters", "补充20体力值需要1000金币", 100,
         "补充20体力值需要\n1000金币"},
        {"never inside a number", "一二三四五六七八1000", 100, "一二三四五六七八\n1000"},
        {"between words, dropping the space", "press the centre key to start", 100, "press the\ncentre key\nto start"},
        {"the text's own breaks stay", "第一行\n第二行", 100, "第一行\n第二行"},
        {"a word wider than the line breaks where it must", "abcdefghijklmno", 100, "abcdefg\nhijklmno"},
        {"lines evened out rather than a stub at the end", "一二三四五六七八九十一二", 100, "一二三四五六\n七八九十一二"},
        {"no width: no breaks", "一二三四五六七八九十一二", 0, "一二三四五六七八九十一二"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(breakLines(c.text, c.width, tenPixelsEach), c.lines);
    }
}

// At any width: every line fits, none is empty, none starts with a closing mark, and the
// text is all there.
TEST(LineBreaks, EveryLineFitsAndNoCharacterIsLost) {
    const std::string text = "1 次补充20体力值需要1000金币,您的金币不够哦~，是否购买金币？ and some words at the end";
    for (int width = 10; width <= 300; width += 10) {
        SCOPED_TRACE(width);
        const std::string broken = breakLines(text, width, tenPixelsEach);
        std::string joined;
        size_t at = 0;
        for (;;) {
            const size_t end = broken.find('\n', at);
            const std::string line = broken.substr(at, end == std::string::npos ? std::string::npos : end - at);
            EXPECT_LE(tenPixelsEach(line), std::max(width, 10)) << line;
            ASSERT_FALSE(line.empty());
            // Narrower than three characters, "哦~，" cannot stay together.
            if (width >= 30) {
                EXPECT_NE(line.rfind("，", 0), 0u) << line;
                EXPECT_NE(line.front(), ',') << line;
            }
            joined += line;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        std::string expected;
        for (char c : text) if (c != ' ') expected += c;
        std::string joinedNoSpaces;
        for (char c : joined) if (c != ' ') joinedNoSpaces += c;
        EXPECT_EQ(joinedNoSpaces, expected);
    }
}

}  // namespace
}  // namespace velmora
