// Drawing: sprites land on the right pixels with rotation, tint and opacity; geometry is
// batched by texture; headless runs save real PNG screenshots; the null renderer knows
// real picture sizes from the PNG header alone.
#include <gtest/gtest.h>

#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::PixelTest;
using testing::ResourceFolder;

class DrawTest : public PixelTest {
protected:
    ResourceFolder files;
};

TEST_F(DrawTest, ASpriteCoversItsBoxAndNothingElse) {
    files.writePng("red.png", 40, 20, 0xffff0000);  // 400x200 design points at scale 10
    auto sprite = Sprite::create("red.png");
    sprite->setScale(10.0f);
    sprite->setPosition(960, 540);  // box 760..1160 x 440..640
    scene->addChild(sprite);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).r, 255);
    EXPECT_EQ(pixelAtDesign(800, 460).r, 255);
    EXPECT_EQ(pixelAtDesign(700, 540).r, 0);
    EXPECT_EQ(pixelAtDesign(960, 700).r, 0);
}

TEST_F(DrawTest, PicturesKeepTheirFileOrientation) {
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    files.writeQuadrantPng("quads.png", 40, 40, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff);
    auto sprite = Sprite::create("quads.png");
    sprite->setScale(10.0f);
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    director.render();
    const SDL_Color topLeft = pixelAtDesign(860, 640);
    const SDL_Color bottomRight = pixelAtDesign(1060, 440);
    EXPECT_EQ(topLeft.r, 255);
    EXPECT_EQ(topLeft.g, 0);
    EXPECT_EQ(bottomRight.g, 255);
    EXPECT_EQ(bottomRight.b, 255);
}

TEST_F(DrawTest, AQuarterTurnClockwiseMovesTheTopLeftToTheTopRight) {
    files.writeQuadrantPng("quads.png", 40, 40, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff);
    auto sprite = Sprite::create("quads.png");
    sprite->setScale(10.0f);
    sprite->setRotation(90);
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    director.render();
    const SDL_Color topRight = pixelAtDesign(1060, 640);
    EXPECT_EQ(topRight.r, 255);
    EXPECT_LT(topRight.g, 30);
    EXPECT_LT(topRight.b, 30);
}

// Turned pictures take another road through the software renderer than straight ones;
// the picture must come out the same way round whichever road it takes.
struct TurnCase {
    const char* what;
    float scaleX, scaleY, rotation;
    Vec2 redAt;  // where the file's top-left (red) quarter lands, from the centre
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }

class TurnedPictures : public testing::PixelTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    ResourceFolder files;
};

TEST_P(TurnedPictures, LandTheWayTheTransformSays) {
    const TurnCase& c = GetParam();
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    files.writeQuadrantPng("quads.png", 40, 40, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff);
    auto sprite = Sprite::create("quads.png");
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setRotation(c.rotation);
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    director.render();
    const SDL_Color red = pixelAtDesign(960 + c.redAt.x, 540 + c.redAt.y);
    EXPECT_EQ(red.r, 255) << c.what;
    EXPECT_LT(red.g, 40) << c.what;
    EXPECT_LT(red.b, 40) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedPictures,
    ::testing::Values(TurnCase{"straight", 10, 10, 0, {-100, 100}},
                      TurnCase{"a quarter clockwise", 10, 10, 90, {100, 100}},
                      TurnCase{"half a turn", 10, 10, 180, {100, -100}},
                      TurnCase{"three quarters", 10, 10, 270, {-100, -100}},
                      TurnCase{"45 degrees: red points up", 10, 10, 45, {0, 180}},
                      TurnCase{"mirrored and a quarter", -10, 10, 90, {100, -100}},
                      TurnCase{"upside down by scale and turned", 10, -10, 90, {-100, 100}}));

TEST_F(DrawTest, ATurnedSpriteStillFadesAndTints) {
    files.writePng("white.png", 20, 20, 0xffffffff);
    auto sprite = Sprite::create("white.png");
    sprite->setScale(10.0f);
    sprite->setRotation(30);
    sprite->setPosition(960, 540);
    sprite->setColor({0, 255, 0});
    sprite->setOpacity(128);
    scene->addChild(sprite);
    director.setClearColor(Color4B(0, 0, 255, 255));
    director.render();
    const SDL_Color c = pixelAtDesign(960, 540);
    EXPECT_EQ(c.r, 0);
    EXPECT_NEAR(c.g, 128, 3);
    EXPECT_NEAR(c.b, 127, 3);
}

TEST_F(DrawTest, TintAndOpacityModulateThePicture) {
    files.writePng("white.png", 20, 20, 0xffffffff);
    auto sprite = Sprite::create("white.png");
    sprite->setScale(10.0f);
    sprite->setPosition(960, 540);
    sprite->setColor({255, 0, 0});
    scene->addChild(sprite);
    director.setClearColor(Color4B(0, 0, 0, 255));
    director.render();
    SDL_Color c = pixelAtDesign(960, 540);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    sprite->setColor(colors::kWhite);
    sprite->setOpacity(128);
    director.render();
    c = pixelAtDesign(960, 540);
    EXPECT_NEAR(c.g, 128, 3);
}

TEST_F(DrawTest, AnOpaquePictureIsCopiedButStillFadesAndSeeThroughOnesBlend) {
    files.writePng("opaque.png", 20, 20, 0xff00ff00);
    files.writePng("glass.png", 20, 20, 0x80ff0000);  // half-transparent red
    director.setClearColor(Color4B(0, 0, 255, 255));
    auto solid = Sprite::create("opaque.png");
    auto glass = Sprite::create("glass.png");
    ASSERT_TRUE(solid->getSpriteFrame()->texture->isOpaque());
    ASSERT_FALSE(glass->getSpriteFrame()->texture->isOpaque());
    solid->setScale(10.0f);
    glass->setScale(10.0f);
    solid->setPosition(500, 540);
    glass->setPosition(1400, 540);
    scene->addChild(solid);
    scene->addChild(glass);
    director.render();
    EXPECT_EQ(pixelAtDesign(500, 540).g, 255);
    EXPECT_EQ(pixelAtDesign(500, 540).b, 0);
    const SDL_Color mixed = pixelAtDesign(1400, 540);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 127, 3);
    solid->setOpacity(128);  // a fading opaque picture must blend again
    director.render();
    EXPECT_NEAR(pixelAtDesign(500, 540).g, 128, 3);
    EXPECT_NEAR(pixelAtDesign(500, 540).b, 127, 3);
    solid->setOpacity(255);
    director.render();
    EXPECT_EQ(pixelAtDesign(500, 540).b, 0);
}

TEST_F(DrawTest, AColourLayerFillsItsRectangleBlendedByItsAlpha) {
    director.setClearColor(Color4B(0, 0, 255, 255));
    auto dim = LayerColor::create(Color4B(255, 0, 0, 128), 960, 1080);
    scene->addChild(dim);
    director.render();
    const SDL_Color left = pixelAtDesign(400, 500);
    const SDL_Color right = pixelAtDesign(1500, 500);
    EXPECT_NEAR(left.r, 128, 3);
    EXPECT_NEAR(left.b, 127, 3);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(right.b, 255);
}

TEST_F(DrawTest, ChildOrderIsDrawingOrder) {
    files.writePng("red.png", 10, 10, 0xffff0000);
    files.writePng("green.png", 10, 10, 0xff00ff00);
    auto red = Sprite::create("red.png");
    auto green = Sprite::create("green.png");
    for (auto& s : {red, green}) {
        s->setScale(10.0f);
        s->setPosition(960, 540);
    }
    scene->addChild(green, 2);
    scene->addChild(red, 1);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).g, 255);
    green->setLocalZOrder(0);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).r, 255);
}

TEST_F(DrawTest, SpritesOfOneTextureShareABatch) {
    files.writePng("a.png", 4, 4, 0xffff0000);
    files.writePng("b.png", 4, 4, 0xff00ff00);
    // Where SDL draws the frame (a GPU; here a software frame of another size, which goes to
    // a render target): one call per run of sprites of one texture.
    ASSERT_TRUE(renderer->resizeOutput(1280, 720));
    for (int i = 0; i < 100; ++i) {
        auto s = Sprite::create("a.png");
        s->setPosition(static_cast<float>(10 + i * 10), 100);  // all inside the output
        scene->addChild(s);
    }
    director.render();
    EXPECT_EQ(renderer->lastFrameStats().batches, 1);
    EXPECT_EQ(renderer->lastFrameStats().triangles, 200);
    scene->addChild(Sprite::create("b.png"));
    scene->addChild(Sprite::create("a.png"));
    director.render();
    EXPECT_EQ(renderer->lastFrameStats().batches, 3);  // a... b a
}

TEST_F(DrawTest, WhatLiesWhollyOffScreenIsNotDrawnAndWhatOverlapsTheEdgeIs) {
    files.writePng("a.png", 10, 10, 0xffff0000);
    auto gone = Sprite::create("a.png");
    gone->setPosition(-100, 540);  // box -105..-95
    auto edge = Sprite::create("a.png");
    edge->setPosition(1922, 540);  // box 1917..1927: reaches into the last pixel column
    scene->addChild(gone);
    scene->addChild(edge);
    director.render();
    EXPECT_EQ(renderer->lastFrameStats().triangles, 2);
    gone->setPosition(960, 540);
    director.render();
    EXPECT_EQ(renderer->lastFrameStats().triangles, 4);
}

// A picture scaled up and hanging over an edge is cut to the screen before SDL scales it;
// what shows is the part of the picture that belongs there, also mirrored.
struct EdgeCase {
    const char* label;
    float x, y;          // design position of the centre
    bool flipX, flipY;
    int px, py;          // a frame pixel inside the shown part, next to the cut
    Uint8 r, g, b;       // the colour expected there
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.label; }

class HangingOver : public DrawTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(HangingOver, ShowsTheRightPartOfThePicture) {
    const EdgeCase& c = GetParam();
    // Quadrants: red top left, green top right, blue bottom left, white bottom right.
    files.writeQuadrantPng("q.png", 20, 20, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff);
    auto s = Sprite::create("q.png");
    s->setScale(30.0f);  // 600 points: 60 frame pixels from 20, three times its size
    s->setPosition(c.x, c.y);
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    scene->addChild(s);
    director.render();
    const SDL_Color got = pixel(c.px, c.py);
    EXPECT_EQ(got.r, c.r);
    EXPECT_EQ(got.g, c.g);
    EXPECT_EQ(got.b, c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, HangingOver,
    ::testing::Values(
        // Centre on the left edge: the right half shows, green above white.
        EdgeCase{"leftEdgeTop", 0, 540, false, false, 0, 40, 0, 255, 0},
        EdgeCase{"leftEdgeBottom", 0, 540, false, false, 28, 70, 255, 255, 255},
        // Mirrored, the picture's left half is on the right: red above blue.
        EdgeCase{"leftEdgeMirrored", 0, 540, true, false, 0, 40, 255, 0, 0},
        // Centre on the right edge: the left half shows, red above blue.
        EdgeCase{"rightEdge", 1920, 540, false, false, 191, 70, 0, 0, 255},
        // Centre on the top edge: the bottom half shows, blue left, white right.
        EdgeCase{"topEdge", 960, 1080, false, false, 70, 0, 0, 0, 255},
        EdgeCase{"topEdgeUpsideDown", 960, 1080, false, true, 110, 0, 0, 255, 0},
        // Over two edges at once: the bottom-left corner.
        EdgeCase{"corner", 0, 0, false, false, 1, 106, 0, 255, 0}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.label); });

TEST_F(DrawTest, AHeadlessScreenshotIsARealPngOfTheFrame) {
    files.writePng("red.png", 20, 20, 0xffff0000);
    auto sprite = Sprite::create("red.png");
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);  // bottom-left 20x20 design points = 2x2 pixels
    const std::string shot = (files.path() / "shot.png").string();
    ASSERT_TRUE(director.saveScreenshot(shot));
    SDL_Surface* loaded = loadPng(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    const Uint32* px = static_cast<const Uint32*>(argb->pixels);
    const int stride = argb->pitch / 4;
    EXPECT_EQ(px[(kHeight - 1) * stride + 0] & 0x00ffffff, 0x00ff0000u);
    EXPECT_EQ(px[0] & 0x00ffffff, 0x00000000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
}

TEST_F(DrawTest, AScreenshotToAnUnwritablePlaceFailsAndSaysSo) {
    log::setCapture(true);
    EXPECT_FALSE(director.saveScreenshot((files.path() / "no/such/dir/shot.png").string()));
    EXPECT_FALSE(log::captured().empty());
    log::setCapture(false);
}

TEST(NullRendererSizes, TheSizeComesFromThePngHeader) {
    ResourceFolder files;
    files.writePng("wide.png", 321, 17, 0xff000000);
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize((files.path() / "wide.png").string(), w, h));
    EXPECT_EQ(w, 321);
    EXPECT_EQ(h, 17);
    files.writeText("fake.png", "GIF89a, not a PNG at all....");
    EXPECT_FALSE(readPngSize((files.path() / "fake.png").string(), w, h));
    EXPECT_FALSE(readPngSize((files.path() / "absent.png").string(), w, h));
    NullRenderer renderer;
    EXPECT_EQ(renderer.loadTexture((files.path() / "fake.png").string()), nullptr);
    auto t = renderer.loadTexture((files.path() / "wide.png").string());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 321);
}

TEST(TextureLifetime, ATextureMayOutliveItsRenderer) {
    ResourceFolder files;
    files.writePng("a.png", 8, 8, 0xffff0000);
    std::shared_ptr<Texture> kept;
    {
        auto renderer = HeadlessRenderer::create(16, 16);
        ASSERT_NE(renderer, nullptr);
        kept = renderer->loadTexture((files.path() / "a.png").string());
        ASSERT_NE(kept, nullptr);
        EXPECT_NE(kept->sdlTexture(), nullptr);
    }
    EXPECT_EQ(kept->sdlTexture(), nullptr);
    EXPECT_EQ(kept->width(), 8);
    kept.reset();  // no double free (ASan would say)
}

}  // namespace
}  // namespace velmora
