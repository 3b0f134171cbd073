// Where a quad surely hides what lies under it: the opaque interior of a picture's part,
// and the pixels a quad paints from it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/opaque_cover.h"

namespace velmora {
namespace {

constexpr uint32_t kOpaque = 0xff336699u, kSeeThrough = 0x80336699u, kClear = 0;

// A w x h picture: a clear rim of one texel, the box inside opaque with its four corner
// texels clear (rounded), and whatever `extra` marks.
struct Picture {
    int w, h;
    std::vector<uint32_t> texels;
    Picture(int width, int height) : w(width), h(height), texels(static_cast<size_t>(width * height), kClear) {
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) at(x, y) = kOpaque;
        at(1, 1) = at(w - 2, 1) = at(1, h - 2) = at(w - 2, h - 2) = kClear;
    }
    uint32_t& at(int x, int y) { return texels[static_cast<size_t>(y * w + x)]; }
    bool allOpaque(const SDL_Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if ((at(x, y) >> 24) != 0xff) return false;
        return true;
    }
};

TEST(OpaqueInterior, FindsTheOpaqueBoxInsideARimAndRoundedCorners) {
    Picture picture(12, 8);
    SDL_Rect inner{};
    ASSERT_TRUE(opaqueInterior(picture.texels.data(), picture.w * 4, {0, 0, 12, 8}, inner));
    EXPECT_TRUE(picture.allOpaque(inner));
    // The rounded corners cost either the first and last rows or columns, not both.
    EXPECT_GE(inner.w * inner.h, 10 * 4);
    // A part of the picture is searched within that part alone.
    ASSERT_TRUE(opaqueInterior(picture.texels.data(), picture.w * 4, {4, 2, 5, 4}, inner));
    const SDL_Rect part{4, 2, 5, 4};
    EXPECT_TRUE(SDL_RectEquals(&inner, &part));
    // A half transparent centre hides nothing.
    picture.at(6, 4) = kSeeThrough;
    EXPECT_FALSE(opaqueInterior(picture.texels.data(), picture.w * 4, {0, 0, 12, 8}, inner));
}

TEST(OpaqueInterior, AThinSeeThroughLineBoundsTheBoxOnTheCentresSide) {
    Picture picture(12, 12);
    for (int x = 1; x < 11; ++x) picture.at(x, 3) = kSeeThrough;  // a line across row 3
    SDL_Rect inner{};
    ASSERT_TRUE(opaqueInterior(picture.texels.data(), picture.w * 4, {0, 0, 12, 12}, inner));
    EXPECT_TRUE(picture.allOpaque(inner));
    EXPECT_GE(inner.y, 4);
}

std::vector<SDL_Vertex> quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                             SDL_Color colour = {255, 255, 255, 255}) {
    return {{{x0, y0}, colour, {u0, v0}}, {{x1, y0}, colour, {u1, v0}}, {{x1, y1}, colour, {u1, v1}}, {{x0, y1}, colour, {u0, v1}}};
}

TEST(QuadCover, EveryPixelCoveredShowsATexelOfTheInterior) {
    // A 12 x 8 picture drawn at 2.5 times its size, off the pixel grid.
    const SDL_Rect inner{2, 1, 8, 6};
    const float x0 = 10.3f, y0 = 4.6f, scale = 2.5f;
    const auto q = quad(x0, y0, x0 + 12 * scale, y0 + 8 * scale, 0, 0, 1, 1);
    SDL_Rect cover{};
    ASSERT_TRUE(quadCover(q.data(), &inner, 12, 8, cover));
    for (int py = cover.y; py < cover.y + cover.h; ++py)
        for (int px = cover.x; px < cover.x + cover.w; ++px) {
            const int tx = static_cast<int>(std::floor((px + 0.5f - x0) / scale));
            const int ty = static_cast<int>(std::floor((py + 0.5f - y0) / scale));
            ASSERT_TRUE(tx >= inner.x && tx < inner.x + inner.w && ty >= inner.y && ty < inner.y + inner.h) << px << "," << py;
        }
    // Not much is given away: at most two pixels and a texel's width on each side.
    EXPECT_GE(cover.w, static_cast<int>(inner.w * scale) - 2 * 3);
    EXPECT_GE(cover.h, static_cast<int>(inner.h * scale) - 2 * 3);
    // A plain opaque box covers what it spans.
    ASSERT_TRUE(quadCover(quad(0, 0, 20, 10, 0, 0, 0, 0).data(), nullptr, 0, 0, cover));
    EXPECT_TRUE(cover.x >= 0 && cover.x + cover.w <= 20 && cover.w >= 16 && cover.h >= 6);
}

TEST(QuadCover, QuadsThatMayShowWhatIsBelowCoverNothing) {
    const SDL_Rect inner{0, 0, 12, 8};
    SDL_Rect cover{};
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> corners;
    };
    std::vector<Case> cases{
        {"faded", quad(0, 0, 24, 16, 0, 0, 1, 1, {255, 255, 255, 200})},
        {"mirrored", quad(0, 0, 24, 16, 1, 0, 0, 1)},
        {"too small to cover a whole pixel", quad(0, 0, 2, 2, 0, 0, 1, 1)},
    };
    auto turned = quad(0, 0, 24, 16, 0, 0, 1, 1);
    turned[1].position.y += 3, turned[2].position.y += 3;
    cases.push_back({"turned", turned});
    auto twoColours = quad(0, 0, 24, 16, 0, 0, 1, 1);
    twoColours[2].color = SDL_Color{255, 0, 0, 255};
    cases.push_back({"in two colours", twoColours});
    for (const Case& c : cases) EXPECT_FALSE(quadCover(c.corners.data(), &inner, 12, 8, cover)) << c.what;
}

TEST(OpaqueInteriors, KeepsWhatWasFoundUntilThePictureIsForgotten) {
    OpaqueInteriors interiors;
    bool found = true;
    EXPECT_EQ(interiors.find(7, {0, 0, 4, 4}, found), nullptr);
    interiors.keep(7, {0, 0, 4, 4}, true, {1, 1, 2, 2});
    interiors.keep(8, {0, 0, 4, 4}, false, {});
    const SDL_Rect* known = interiors.find(7, {0, 0, 4, 4}, found);
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(found);
    EXPECT_EQ(known->w, 2);
    ASSERT_NE(interiors.find(8, {0, 0, 4, 4}, found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(interiors.find(7, {0, 0, 4, 5}, found), nullptr) << "another part";
    interiors.forget(7);
    EXPECT_EQ(interiors.find(7, {0, 0, 4, 4}, found), nullptr);
    EXPECT_NE(interiors.find(8, {0, 0, 4, 4}, found), nullptr);
}

}  // namespace
}  // namespace velmora
