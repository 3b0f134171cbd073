// Pictures drawn enlarged or reduced (in software straight into the frame's pixels, or
// where SDL draws from a copy kept at that size), and the frame's clear leaving out rows an
// opaque picture covers: what a frame shows stays what SDL's own scaling shows, whatever
// was drawn in the frames before.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/headless_renderer.h"
#include "platform/scaled_copies.h"

namespace velmora {
namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr SDL_Color kClear{10, 20, 30, 255};

// A picture whose every pixel differs from its neighbours, so a copy shifted or scaled by
// one pixel shows; a see-through one has an alpha ramp as well.
Uint32 patternRgb(int x, int y) {
    return static_cast<Uint32>((x * 37) % 256) << 16 | static_cast<Uint32>((y * 53) % 256) << 8 |
           static_cast<Uint32>((x ^ y) % 256);
}

std::shared_ptr<Texture> patterned(Renderer& renderer, int w, int h, bool seeThrough) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 a = seeThrough ? static_cast<Uint32>(40 + (x * 7 + y * 3) % 200) : 255u;
            px[y * (s->pitch / 4) + x] = a << 24 | patternRgb(x, y);
        }
    auto texture = renderer.createTexture(s, seeThrough ? "ramp" : "opaque");
    SDL_FreeSurface(s);
    return texture;
}

struct Placed {
    const Texture* texture;
    float x, y, w, h;  // output pixels, y down
    SDL_Color colour{255, 255, 255, 255};
};

class ScaledDrawing : public ::testing::Test {
protected:
    ScaledDrawing() : renderer(HeadlessRenderer::create(kWidth, kHeight)) {}

    void drawFrame(const std::vector<Placed>& quads) {
        renderer->beginFrame(kClear);
        for (const Placed& q : quads) {
            SDL_Vertex c[4];
            const float xs[4] = {q.x, q.x + q.w, q.x + q.w, q.x}, ys[4] = {q.y, q.y, q.y + q.h, q.y + q.h};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
            for (int i = 0; i < 4; ++i) c[i] = SDL_Vertex{{xs[i], ys[i]}, q.colour, {us[i], vs[i]}};
            renderer->drawQuad(q.texture, c);
        }
        renderer->endFrame();
    }
    std::vector<Uint32> frame() const {
        SDL_Surface* s = renderer->surface();
        std::vector<Uint32> out;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        return out;
    }
    Uint32 at(int x, int y) const { return frame()[static_cast<size_t>(y * kWidth + x)]; }
    static Uint32 clearPixel() { return 0xff000000u | kClear.r << 16 | kClear.g << 8 | kClear.b; }

    std::unique_ptr<HeadlessRenderer> renderer;
};

struct ScaleCase {
    const char* label;
    bool seeThrough;
    float x, y, w, h;  // where the 100x60 picture is drawn
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.label; }

class SteadyScale : public ScaledDrawing, public ::testing::WithParamInterface<ScaleCase> {};

// Whether two colours look alike: each of red, green and blue within `tolerance`.
bool alike(Uint32 a, Uint32 b, int tolerance) {
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

TEST_P(SteadyScale, FramesLookLikeSdlsOwnScaling) {
    const ScaleCase& c = GetParam();
    // The same pictures drawn by SDL alone, one copy each, scaled as they are drawn.
    auto plain = HeadlessRenderer::create(kWidth, kHeight);
    auto plainBackdrop = patterned(*plain, 64, 36, false);
    auto plainPicture = patterned(*plain, 100, 60, c.seeThrough);
    SDL_Renderer* sdl = plain->sdl();
    SDL_SetRenderDrawColor(sdl, kClear.r, kClear.g, kClear.b, kClear.a);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(plainBackdrop->sdlTexture(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, plainBackdrop->sdlTexture(), nullptr, nullptr);
    const SDL_Rect at{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w), static_cast<int>(c.h)};
    SDL_SetTextureBlendMode(plainPicture->sdlTexture(), c.seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, plainPicture->sdlTexture(), nullptr, &at);
    SDL_RenderFlush(sdl);
    SDL_Surface* s = plain->surface();
    std::vector<Uint32> expected;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        expected.insert(expected.end(), row, row + s->w);
    }

    auto backdrop = patterned(*renderer, 64, 36, false);
    auto picture = patterned(*renderer, 100, 60, c.seeThrough);
    const std::vector<Placed> quads{{backdrop.get(), 0, 0, kWidth, kHeight}, {picture.get(), c.x, c.y, c.w, c.h}};
    for (int i = 0; i < 3; ++i) {
        drawFrame(quads);  // the same in every frame, whatever the frames before drew
        const std::vector<Uint32> now = frame();
        if (!c.seeThrough) {
            // Copied over what lies below: the very pixels.
            ASSERT_EQ(now, expected) << "frame " << i + 1;
            continue;
        }
        // Blended, a unit may round differently, and the next texel be picked where scaled
        // pixels meet: each looks like its own or a neighbour's.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        const int nx = std::clamp(x + dx, 0, kWidth - 1), ny = std::clamp(y + dy, 0, kHeight - 1);
                        found = alike(now[static_cast<size_t>(y * kWidth + x)],
                                      expected[static_cast<size_t>(ny * kWidth + nx)], 2);
                    }
                ASSERT_TRUE(found) << "frame " << i + 1 << " at " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SteadyScale,
    ::testing::Values(ScaleCase{"opaqueDoubled", false, 40, 30, 200, 120},
                      ScaleCase{"seeThroughDoubled", true, 40, 30, 200, 120},
                      ScaleCase{"opaqueReduced", false, 460, 100, 150, 140},
                      ScaleCase{"seeThroughReduced", true, 300, 200, 64, 40}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.label); });

TEST_F(ScaledDrawing, APictureCutByTheCornerShowsTheTexelsThatBelongThere) {
    auto picture = patterned(*renderer, 100, 60, false);
    // Three times its size, 90 pixels over the left edge and 50 over the top: the corner
    // pixel shows texel (30, 16), the next row texel 17, the fourth column texel 31.
    for (int i = 0; i < 3; ++i) drawFrame({{picture.get(), -90, -50, 300, 180}});
    EXPECT_EQ(at(0, 0) & 0xffffff, patternRgb(30, 16));
    EXPECT_EQ(at(0, 1) & 0xffffff, patternRgb(30, 17));
    EXPECT_EQ(at(3, 0) & 0xffffff, patternRgb(31, 16));
    EXPECT_EQ(at(209, 129) & 0xffffff, patternRgb(99, 59));
    EXPECT_EQ(at(210, 0), clearPixel());
}

TEST_F(ScaledDrawing, RowsNoBackgroundCoversAreClearedOfTheLastFrame) {
    auto background = patterned(*renderer, 64, 36, false);
    auto sprite = patterned(*renderer, 100, 60, false);
    // The background covers the top 240 rows whole; a sprite lies below it, then goes.
    const Placed top{background.get(), 0, 0, kWidth, 240};
    for (int i = 0; i < 3; ++i) drawFrame({top, {sprite.get(), 100, 260, 200, 90}});
    EXPECT_NE(at(150, 300), clearPixel());
    drawFrame({top});
    EXPECT_EQ(at(150, 300), clearPixel());
    EXPECT_EQ(at(639, 359), clearPixel());
    EXPECT_NE(at(5, 239), clearPixel());
    // Two copies one above the other with a gap between: the gap is cleared.
    for (int i = 0; i < 3; ++i) drawFrame({{background.get(), 0, -100, kWidth, 200}, {background.get(), 0, 150, kWidth, 260}});
    for (int y : {100, 149}) EXPECT_EQ(at(320, y), clearPixel()) << y;
    EXPECT_NE(at(320, 99), clearPixel());
    EXPECT_NE(at(320, 150), clearPixel());
    EXPECT_NE(at(320, 359), clearPixel());
}

TEST_F(ScaledDrawing, ACopyNotSpanningTheWidthLeavesTheClearWhole) {
    auto background = patterned(*renderer, 64, 36, false);
    auto sprite = patterned(*renderer, 100, 60, false);
    for (int i = 0; i < 3; ++i) drawFrame({{sprite.get(), 0, 0, kWidth, kHeight}});
    // Narrower than the output by a pixel: the column beside it must be cleared.
    for (int i = 0; i < 3; ++i) drawFrame({{background.get(), 1, 0, kWidth - 1, kHeight}});
    EXPECT_EQ(at(0, 0), clearPixel());
    EXPECT_EQ(at(0, 359), clearPixel());
}

class Copies : public ::testing::Test {
protected:
    Copies() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
        copies = std::make_unique<ScaledCopies>(sdl);
    }
    ~Copies() override {
        copies.reset();
        SDL_DestroyTexture(picture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Texture* ask(int w, int h, uint64_t serial = 1) {
        return copies->copyOf(serial, picture, whole, w, h, SDL_PIXELFORMAT_ARGB8888);
    }

    SDL_Surface* surface;
    SDL_Renderer* sdl;
    SDL_Texture* picture;
    std::unique_ptr<ScaledCopies> copies;
    const SDL_Rect whole{0, 0, 32, 32};
};

TEST_F(Copies, ASizeIsMadeOnceAndAnimatedSizesKeepOnlyTheLatestFew) {
    SDL_Texture* copy = ask(200, 100);
    ASSERT_NE(copy, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    copies->frameDrawn();
    EXPECT_EQ(ask(200, 100), copy);
    EXPECT_EQ(copies->bytes(), 4 * 200 * 100);
    // A sprite growing frame by frame: the sizes drawn longest ago make room.
    for (int i = 1; i <= 10; ++i) {
        ASSERT_NE(ask(200 + i, 100), nullptr);
        copies->frameDrawn();
    }
    EXPECT_EQ(copies->bytes(), 4 * 100 * (208 + 209 + 210));
    // Another picture's copies are its own.
    ask(300, 300, 2);
    EXPECT_EQ(copies->bytes(), 4 * 100 * (208 + 209 + 210) + 4 * 300 * 300);
}

TEST_F(Copies, ACopyGoesWhenItsPictureGoesOrItIsNotDrawnForAWhile) {
    SDL_Texture* kept = ask(200, 100, 1);
    ask(100, 200, 2);
    copies->forget(2);
    EXPECT_EQ(copies->bytes(), 4 * 200 * 100);
    // Frames without it: kept for a while (an animation coming round again), then gone.
    for (int i = 0; i < ScaledCopies::kFramesKeptUnused; ++i) copies->frameDrawn();
    EXPECT_EQ(ask(200, 100, 1), kept);
    for (int i = 0; i <= ScaledCopies::kFramesKeptUnused; ++i) copies->frameDrawn();
    EXPECT_EQ(copies->bytes(), 0);
}

}  // namespace
}  // namespace velmora
