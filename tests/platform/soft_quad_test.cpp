// The software renderer's own quads: which pixels a quad covers, which texel each shows,
// and how it is blended, checked against plain arithmetic on small pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "platform/pixel_rows.h"
#include "platform/soft_quad.h"

namespace velmora {
namespace {

constexpr uint32_t kUntouched = 0xff101010u;

struct Frame {
    int width, height;
    std::vector<uint32_t> pixels;
    Frame(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kUntouched) {}
    QuadTarget target(bool keepsAlpha = true) { return QuadTarget{pixels.data(), width * 4, width, height, keepsAlpha}; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A picture whose texel (x, y) is 0xff000000 | x << 8 | y, so a pixel tells which texel it shows.
struct Picture {
    int width, height;
    std::vector<uint32_t> texels;
    Picture(int w, int h) : width(w), height(h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texels.push_back(0xff000000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y));
    }
    QuadPicture source(bool opaque = true) const { return QuadPicture{texels.data(), width * 4, width, height, opaque}; }
};

// Corners top-left, top-right, bottom-right, bottom-left of a w x h box at (x, y), turned
// by `degrees` about its centre, showing texture coordinates u0..u1 x v0..v1.
std::vector<SDL_Vertex> box(float x, float y, float w, float h, float degrees = 0, float u0 = 0, float v0 = 0,
                            float u1 = 1, float v1 = 1, SDL_Color colour = {255, 255, 255, 255}) {
    const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    const float cx = x + w / 2, cy = y + h / 2;
    auto at = [&](float dx, float dy) { return SDL_FPoint{cx + dx * c - dy * s, cy + dx * s + dy * c}; };
    return {{at(-w / 2, -h / 2), colour, {u0, v0}},
            {at(w / 2, -h / 2), colour, {u1, v0}},
            {at(w / 2, h / 2), colour, {u1, v1}},
            {at(-w / 2, h / 2), colour, {u0, v1}}};
}

const SDL_Rect kWhole{0, 0, 1000, 1000};

TEST(SoftQuad, EachCoveredPixelShowsTheTexelUnderItsCentre) {
    const Picture picture(4, 2);
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> quad;
        // The texel (x, y) expected at pixels (px, py), -1: untouched.
        std::vector<std::vector<int>> expected;  // {px, py, tx, ty}
    };
    const std::vector<Case> cases{
        {"own size", box(1, 1, 4, 2), {{1, 1, 0, 0}, {4, 2, 3, 1}, {0, 1, -1, -1}, {5, 1, -1, -1}, {1, 3, -1, -1}}},
        {"doubled", box(0, 0, 8, 4), {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {7, 3, 3, 1}, {8, 0, -1, -1}}},
        {"mirrored by its texture coordinates", box(0, 0, 4, 2, 0, 1, 0, 0, 1), {{0, 0, 3, 0}, {3, 1, 0, 1}}},
        {"off the pixel grid: centres decide", box(0.6f, 0, 4, 2), {{0, 0, -1, -1}, {1, 0, 0, 0}, {4, 0, 3, 0}, {5, 0, -1, -1}}},
        {"a quarter turn clockwise", box(1, 1, 4, 2, 90), {{2, 0, 0, 1}, {3, 0, 0, 0}, {2, 3, 3, 1}, {3, 3, 3, 0}, {1, 1, -1, -1}, {4, 1, -1, -1}}},
        {"a part of the picture", box(0, 0, 4, 4, 0, 0.25f, 0, 0.75f, 1), {{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 3, 2, 1}, {3, 3, 2, 1}}},
        // Enlarged and turned: its texels are copied out of the picture before they are stepped.
        {"a part of the picture, a quarter turn", box(0, 0, 4, 4, 90, 0.25f, 0, 0.75f, 1),
         {{0, 0, 1, 1}, {3, 0, 1, 0}, {0, 3, 2, 1}, {3, 3, 2, 0}, {4, 0, -1, -1}}},
    };
    for (const Case& c : cases) {
        Frame frame(10, 6);
        ASSERT_TRUE(drawSoftQuad(frame.target(), kWhole, {0, 0}, picture.source(), c.quad.data())) << c.what;
        for (const auto& e : c.expected) {
            const uint32_t want = e[2] < 0 ? kUntouched : 0xff000000u | static_cast<uint32_t>(e[2]) << 8 | static_cast<uint32_t>(e[3]);
            EXPECT_EQ(frame.at(e[0], e[1]), want) << c.what << " at " << e[0] << "," << e[1];
        }
    }
}

TEST(SoftQuad, NothingIsWrittenOutsideTheQuadTheClipAndTheFrame) {
    const Picture picture(8, 8);
    Frame frame(20, 20);
    // Turned 30 degrees, hanging over the frame's left edge, clipped to the rows 5..14.
    const auto quad = box(-4, 2, 12, 12, 30);
    const SDL_Rect clip{0, 5, 20, 10};
    ASSERT_TRUE(drawSoftQuad(frame.target(), clip, {0, 0}, picture.source(), quad.data()));
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            if (frame.at(x, y) == kUntouched) continue;
            ++painted;
            EXPECT_TRUE(y >= 5 && y < 15) << x << "," << y;
            EXPECT_LT(x, 11) << "beyond the quad's widest point at row " << y;
        }
    EXPECT_GT(painted, 40);
    // The origin moves the quad: the same quad 100 pixels right is wholly outside.
    Frame other(20, 20);
    ASSERT_TRUE(drawSoftQuad(other.target(), kWhole, {100, 0}, picture.source(), quad.data()));
    EXPECT_EQ(other.pixels, std::vector<uint32_t>(400, kUntouched));
}

TEST(SoftQuad, ShapesItCannotTakeAreLeftToTheCallerUntouched) {
    const Picture picture(4, 4);
    auto skewed = box(0, 0, 8, 8);
    skewed[2].position.x += 3;  // no longer a parallelogram
    auto twoColours = box(0, 0, 8, 8);
    twoColours[1].color = {255, 0, 0, 255};
    for (const auto& quad : {skewed, twoColours}) {
        Frame frame(10, 10);
        EXPECT_FALSE(drawSoftQuad(frame.target(), kWhole, {0, 0}, picture.source(), quad.data()));
        EXPECT_EQ(frame.pixels, std::vector<uint32_t>(100, kUntouched));
    }
}

// What blending gives, worked out in real numbers: colours src * a + dst * (1 - a), alpha
// a + dst.a * (1 - a), rounded.
uint32_t expectedBlend(uint32_t src, uint32_t dst) {
    const double a = (src >> 24) / 255.0;
    auto channel = [&](int shift) {
        const double s = (src >> shift) & 0xff, d = (dst >> shift) & 0xff;
        return static_cast<uint32_t>(std::lround(s * a + d * (1 - a))) << shift;
    };
    const uint32_t alpha = static_cast<uint32_t>(std::lround(255 * a + (dst >> 24) * (1 - a)));
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

TEST(PixelRows, BlendingAndTintingMatchTheArithmeticForEveryAlphaAndRowLength) {
    // Rows of every length up to 11 (whole groups of four and the rest), texels of alpha 0,
    // 255 and in between, over pixels opaque and see-through.
    for (int count = 1; count <= 11; ++count) {
        std::vector<uint32_t> texels, pixels;
        for (int i = 0; i < count; ++i) {
            const uint32_t alpha = i % 3 == 0 ? 0u : i % 3 == 1 ? 255u : static_cast<uint32_t>(17 * i);
            texels.push_back(alpha << 24 | static_cast<uint32_t>(0x30 * i % 256) << 16 | 0x00c000u | static_cast<uint32_t>(i * 21));
            pixels.push_back((i % 2 == 0 ? 0xff000000u : 0x40000000u) | 0x00205080u);
        }
        std::vector<uint32_t> out = pixels;
        pixel_rows::blendRow(out.data(), texels.data(), count);
        for (int i = 0; i < count; ++i) {
            const uint32_t want = (texels[i] >> 24) == 0 ? pixels[i] : expectedBlend(texels[i], pixels[i]);
            EXPECT_EQ(out[i], want) << "length " << count << " pixel " << i;
        }
        // Tinted first (each channel and alpha times the tint, rounded), then blended or,
        // for an opaque picture, copied at full alpha.
        const pixel_rows::Tint tint{128, 200, 255, 100};
        auto tinted = [&](uint32_t t) {
            auto times = [](uint32_t c, uint32_t by) { return static_cast<uint32_t>(std::lround(c * by / 255.0)); };
            return times(t >> 24, tint.a) << 24 | times((t >> 16) & 0xff, tint.r) << 16 |
                   times((t >> 8) & 0xff, tint.g) << 8 | times(t & 0xff, tint.b);
        };
        for (const bool blend : {true, false}) {
            out = pixels;
            pixel_rows::tintRow(out.data(), texels.data(), count, tint, blend);
            for (int i = 0; i < count; ++i) {
                const uint32_t t = tinted(texels[i]);
                const uint32_t want = !blend ? 0xff000000u | (t & 0xffffffu) : (t >> 24) == 0 ? pixels[i] : expectedBlend(t, pixels[i]);
                EXPECT_EQ(out[i], want) << "tinted, blend " << blend << ", length " << count << " pixel " << i;
            }
        }
    }
}

TEST(PixelRows, OneColourBlendedIsARowOfItBlended) {
    // Every alpha, rows long enough for the eight-pixel loop and its rest, over pixels of
    // every kind: the same pixels as blending a row of that one texel.
    for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
        const uint32_t texel = alpha << 24 | 0x00d0701fu;
        for (const int count : {1, 7, 8, 9, 16, 19}) {
            std::vector<uint32_t> pixels;
            for (int i = 0; i < count; ++i) pixels.push_back(static_cast<uint32_t>(i) * 0x2b3c4d5eu + alpha * 0x01010101u);
            std::vector<uint32_t> asRow = pixels, asColour = pixels;
            const std::vector<uint32_t> row(static_cast<size_t>(count), texel);
            pixel_rows::blendRow(asRow.data(), row.data(), count);
            pixel_rows::blendPlain(asColour.data(), texel, count);
            EXPECT_EQ(asColour, asRow) << "alpha " << alpha << ", length " << count;
        }
    }
}

TEST(PixelRows, ADoubledRowShowsEachTexelTwice) {
    // Doubled from the first texel or the second (a picture's edge between pixel centres),
    // rows of lengths around the vector widths.
    std::vector<uint32_t> texels(40);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i);
    for (const int phase : {0, 1})
        for (int count = 1; count <= 60; ++count) {
            std::vector<uint32_t> out(static_cast<size_t>(count) + 1, kUntouched);
            pixel_rows::gatherRow(out.data(), texels.data(), {pixel_rows::Columns::Kind::Doubled, nullptr, count, 3, phase});
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(out[static_cast<size_t>(i)], static_cast<uint32_t>(3 + (i + phase) / 2))
                    << "phase " << phase << " length " << count << " pixel " << i;
            EXPECT_EQ(out.back(), kUntouched) << "written past the row, length " << count;
        }
}

TEST(PixelRows, TheSpanOfARowIsTheTexelsItsColumnsRead) {
    // Whatever the kind the columns come out as, the span runs from the least texel read to
    // the greatest, both read.
    const std::vector<std::vector<int>> tables{{5, 6, 7, 8}, {5, 5, 6, 6, 7}, {5, 6, 6, 7, 7}, {9, 7, 4, 2}, {3}};
    for (const auto& table : tables) {
        const pixel_rows::Columns columns = pixel_rows::classifyColumns(table.data(), static_cast<int>(table.size()));
        int from = 0, to = 0;
        pixel_rows::texelSpan(columns, from, to);
        EXPECT_EQ(from, *std::min_element(table.begin(), table.end())) << table.size() << " columns from " << table[0];
        EXPECT_EQ(to, *std::max_element(table.begin(), table.end())) << table.size() << " columns from " << table[0];
    }
}

TEST(PixelRows, AStreamedRowAskingAheadIsTheRowCopied) {
    // Lengths across several stretches between requests, starting anywhere against the
    // vector width; the texels have no alpha (a background's), the pixels get it.
    std::vector<uint32_t> texels(700);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(0x00030507u * (i + 1)) & 0xffffffu;
    for (const int count : {1, 7, 255, 256, 257, 600})
        for (int offset = 0; offset < 8; ++offset) {
            std::vector<uint32_t> want(708, kUntouched), got = want;
            pixel_rows::copyRow(want.data() + offset, texels.data(), count, false);
            pixel_rows::streamRowAhead(got.data() + offset, texels.data(), count, texels.data() + 100, 600);
            pixel_rows::finishStreaming();
            ASSERT_EQ(got, want) << "length " << count << " offset " << offset;
        }
}

TEST(PixelRows, TwoDoubledRowsStreamedTogetherAreTheDoubledRowTwice) {
    // Both phases, lengths around the vector widths and the stretches between requests,
    // rows starting anywhere against the vector width. The texels are exactly those the
    // pixels show, so reading one past them is caught by the sanitizers.
    for (const int phase : {0, 1})
        for (const int count : {1, 2, 15, 16, 17, 31, 40, 255, 256, 257, 600, 3840})
            for (int offset = 0; offset < 8; offset += (count > 600 ? 7 : 1)) {
                std::vector<uint32_t> texels(static_cast<size_t>((count - 1 + phase) / 2 + 1));
                for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(0x00030507u * (i + 1)) & 0xffffffu;
                const std::vector<uint32_t> ahead(300, 1);
                std::vector<uint32_t> doubled(static_cast<size_t>(count)), want(static_cast<size_t>(count) + 16, kUntouched);
                pixel_rows::gatherRow(doubled.data(), texels.data(), {pixel_rows::Columns::Kind::Doubled, nullptr, count, 0, phase});
                pixel_rows::copyRow(want.data() + offset, doubled.data(), count, false);
                // Two rows of one frame, a multiple of 32 bytes apart, and what lies past each left alone.
                const int pitch = (count + 64) / 8 * 8;
                std::vector<uint32_t> frame(static_cast<size_t>(2 * pitch + 16), kUntouched);
                const bool streamed = pixel_rows::streamDoubledRows(frame.data() + offset, frame.data() + pitch + offset,
                                                                    texels.data(), count, phase, ahead.data(), 300);
                pixel_rows::finishStreaming();
                if (!streamed) GTEST_SKIP() << "no AVX2 here";
                for (const int row : {0, 1}) {
                    const std::vector<uint32_t> got(frame.begin() + row * pitch, frame.begin() + row * pitch + count + 16);
                    ASSERT_EQ(got, want) << "phase " << phase << " length " << count << " offset " << offset << " row " << row;
                }
            }
    // Rows whose vectors would not line up in both are left to the caller, untouched.
    const std::vector<uint32_t> texels(8, 0x123456u);
    std::vector<uint32_t> frame(64, kUntouched);
    if (pixel_rows::streamDoubledRows(frame.data(), frame.data() + 20, texels.data(), 16, 0, nullptr, 0)) {
        ADD_FAILURE() << "rows 80 bytes apart were streamed";
    }
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return p == kUntouched; }));
}

TEST(PixelRows, ATurnedRowShowsTheTexelUnderEachStep) {
    // A 64 x 64 picture whose texel (x, y) holds x << 8 | y, walked along slanted lines
    // either way, one texel or less a step, rows of every length up to 40 (around the four-
    // and eight-texel gathers).
    const Picture picture(64, 64);
    const auto* base = reinterpret_cast<const uint8_t*>(picture.texels.data());
    const int64_t one = int64_t{1} << 32;
    const int64_t steps[][2] = {{one / 3, one / 5}, {-one / 2, one / 7}, {one * 7 / 10, -one / 3}, {one / 4, 0}};
    for (const auto& step : steps)
        for (int count = 1; count <= 40; ++count) {
            const int64_t u = 32 * one + one / 9, v = 32 * one + one / 11;
            std::vector<uint32_t> out(static_cast<size_t>(count));
            pixel_rows::gatherStepped(out.data(), count, base, 64 * 4, u, v, step[0], step[1]);
            for (int i = 0; i < count; ++i) {
                const auto x = static_cast<uint32_t>((u + i * step[0]) >> 32), y = static_cast<uint32_t>((v + i * step[1]) >> 32);
                EXPECT_EQ(out[static_cast<size_t>(i)], 0xff000000u | x << 8 | y) << "length " << count << " step " << i;
            }
        }
}

TEST(SoftTriangles, AFanPaintsEachPixelOnceAndShowsWhatTheQuadWould) {
    // A 12 x 8 picture on a box split into four triangles, two of them sharing the
    // upright edge x = 8.5 that runs through a column of pixel centres.
    const Picture picture(12, 8);
    const auto quad = box(2, 1, 12, 8);
    Frame asQuad(20, 12);
    ASSERT_TRUE(drawSoftQuad(asQuad.target(), kWhole, {0, 0}, picture.source(), quad.data()));
    std::vector<SDL_Vertex> fan = quad;  // corners 0-3, then the top and bottom of the split
    fan.push_back(SDL_Vertex{{8.5f, 1}, {255, 255, 255, 255}, {6.5f / 12, 0}});
    fan.push_back(SDL_Vertex{{8.5f, 9}, {255, 255, 255, 255}, {6.5f / 12, 1}});
    const std::vector<int> indices{0, 4, 5, 0, 5, 3, 4, 1, 2, 4, 2, 5};
    Frame asFan(20, 12);
    ASSERT_TRUE(drawSoftTriangles(asFan.target(), kWhole, {0, 0}, picture.source(), fan.data(), 6, indices.data(), 12));
    EXPECT_EQ(asFan.pixels, asQuad.pixels);
    // Half-transparent white over black: a pixel painted twice would come out brighter.
    for (auto& v : fan) v.color = {255, 255, 255, 128};
    Frame faded(20, 12);
    std::fill(faded.pixels.begin(), faded.pixels.end(), 0xff000000u);
    ASSERT_TRUE(drawSoftTriangles(faded.target(), kWhole, {0, 0}, QuadPicture{}, fan.data(), 6, indices.data(), 12));
    int painted = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const uint32_t p = faded.at(x, y);
            const bool inside = x >= 2 && x < 14 && y >= 1 && y < 9;
            EXPECT_EQ(p, inside ? expectedBlend(0x80ffffffu, 0xff000000u) : 0xff000000u) << x << "," << y;
            painted += inside;
        }
    EXPECT_EQ(painted, 96);
    // Out-of-range indices and mixed colours are the caller's to draw.
    const std::vector<int> bad{0, 1, 9};
    EXPECT_FALSE(drawSoftTriangles(faded.target(), kWhole, {0, 0}, QuadPicture{}, fan.data(), 6, bad.data(), 3));
}

TEST(SoftQuad, TheQuadsColourTintsAndFadesThePicture) {
    // One opaque texel, drawn at half opacity in half red over a white frame.
    const std::vector<uint32_t> texel{0xff80c0ffu};
    const QuadPicture picture{texel.data(), 4, 1, 1, true};
    Frame frame(2, 2);
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0xffffffffu);
    const auto quad = box(0, 0, 1, 1, 0, 0, 0, 1, 1, SDL_Color{128, 255, 255, 128});
    ASSERT_TRUE(drawSoftQuad(frame.target(), kWhole, {0, 0}, picture, quad.data()));
    // Red 0x80 * 128/255 = 64, then each colour halfway to white.
    EXPECT_EQ(frame.at(0, 0), expectedBlend(0x80u << 24 | 0x40c0ffu, 0xffffffffu));
    EXPECT_EQ(frame.at(1, 0), 0xffffffffu);
    // A plain box (no picture) is its colour, blended the same way.
    Frame plain(2, 2);
    const auto colourBox = box(0, 0, 2, 1, 0, 0, 0, 0, 0, SDL_Color{0, 0, 255, 64});
    ASSERT_TRUE(drawSoftQuad(plain.target(), kWhole, {0, 0}, QuadPicture{}, colourBox.data()));
    EXPECT_EQ(plain.at(1, 0), expectedBlend(64u << 24 | 0x0000ffu, kUntouched));
    EXPECT_EQ(plain.at(0, 1), kUntouched);
}

}  // namespace
}  // namespace velmora
