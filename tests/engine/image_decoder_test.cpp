// Pictures decode on worker threads: sizes are known at once, pixels are there when first
// drawn, and pictures dropped or outlived mid-decode leave nothing behind (ASan).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <SDL2/SDL.h>
#include "platform/png_file.h"

#include "engine/sprite.h"
#include "engine_fixture.h"
#include "platform/image_decoder.h"

namespace velmora {
namespace {

using testing::PixelTest;
using testing::ResourceFolder;

TEST(ImageDecoder, ATakenJobGivesTheDecodedPictureWhetherOrNotAWorkerGotToIt) {
    ResourceFolder files;
    for (int i = 0; i < 12; ++i) files.writePng("p" + std::to_string(i) + ".png", 30 + i, 20, 0xff000000u | (i * 10));
    ImageDecoder decoder(2);
    std::vector<std::shared_ptr<DecodeJob>> jobs;
    for (int i = 0; i < 12; ++i) jobs.push_back(decoder.enqueue((files.path() / ("p" + std::to_string(i) + ".png")).string()));
    // Taken last first, so some are still queued and decode on this thread.
    for (int i = 11; i >= 0; --i) {
        SDL_Surface* s = decoder.take(jobs[static_cast<size_t>(i)]);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->w, 30 + i);
        // Either 32-bit order the renderer copies from; the colour is what was written.
        const Uint32 format = s->format->format;
        EXPECT_TRUE(format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) << SDL_GetPixelFormatName(format);
        SDL_Color c{};
        SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[0], s->format, &c.r, &c.g, &c.b, &c.a);
        EXPECT_EQ(c.b, i * 10);
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.a, 255);
        EXPECT_TRUE(jobs[static_cast<size_t>(i)]->opaque);
        SDL_FreeSurface(s);
    }
}

TEST(ImageDecoder, AnUnreadableFileGivesNothingAndAbandonedJobsFreeTheirPictures) {
    ResourceFolder files;
    files.writePng("ok.png", 64, 64, 0x80ffffff);
    ImageDecoder decoder(1);
    auto missing = decoder.enqueue((files.path() / "none.png").string());
    EXPECT_EQ(decoder.take(missing), nullptr);
    for (int i = 0; i < 20; ++i) decoder.abandon(decoder.enqueue((files.path() / "ok.png").string()));
    auto kept = decoder.enqueue((files.path() / "ok.png").string());
    SDL_Surface* s = decoder.take(kept);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(kept->opaque);
    SDL_FreeSurface(s);
}

TEST(ImageDecoder, StoppingWithWorkQueuedLeavesNothingBehind) {
    ResourceFolder files;
    files.writePng("big.png", 512, 512, 0xff112233);
    std::vector<std::shared_ptr<DecodeJob>> jobs;
    {
        ImageDecoder decoder(1);
        for (int i = 0; i < 10; ++i) jobs.push_back(decoder.enqueue((files.path() / "big.png").string()));
    }
    for (auto& job : jobs) {
        EXPECT_EQ(job->state, DecodeJob::State::Done);
        if (job->surface != nullptr) SDL_FreeSurface(job->surface);  // what a worker finished
    }
}

// A job decodes straight into memory it was handed: once abandoned, its worker must have
// stopped writing before the memory goes (ASan sees any late row).
TEST(ImageDecoder, AnAbandonedJobNoLongerWritesIntoItsTarget) {
    ResourceFolder files;
    files.writePng("big.png", 700, 700, 0xff336699);
    ImageDecoder decoder(2);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::unique_ptr<uint32_t[]>> targets;
        std::vector<std::shared_ptr<DecodeJob>> jobs;
        for (int i = 0; i < 4; ++i) {
            targets.push_back(std::make_unique<uint32_t[]>(700 * 700));
            jobs.push_back(decoder.enqueue((files.path() / "big.png").string(), {targets.back().get(), 700 * 4, 700, 700},
                                           {}));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round));  // some under way, some queued
        for (size_t i = 0; i < jobs.size(); ++i) {
            decoder.abandon(jobs[i]);
            EXPECT_EQ(jobs[i]->state, DecodeJob::State::Done);
            targets[i].reset();
        }
    }
    // A job finished normally wrote every pixel.
    std::vector<uint32_t> whole(700 * 700, 0);
    auto job = decoder.enqueue((files.path() / "big.png").string(), {whole.data(), 700 * 4, 700, 700}, {});
    ASSERT_TRUE(decoder.finish(job));
    EXPECT_TRUE(job->opaque);
    EXPECT_EQ(whole.front(), 0xff336699u);
    EXPECT_EQ(whole.back(), 0xff336699u);
}

class LazyPictures : public PixelTest {
protected:
    ResourceFolder files;
};

TEST_F(LazyPictures, SizesAreKnownAtOnceAndPixelsWhenFirstDrawn) {
    files.writePng("green.png", 20, 10, 0xff00ff00);
    auto sprite = Sprite::create("green.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setScale(10.0f);
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).g, 255);
}

// Pictures reach their textures in whatever byte order the file gave: with alpha
// (RGBA), without it (RGB), see-through or not, each colour channel must land where it
// belongs, and an opaque picture stays opaque.
TEST_F(LazyPictures, EveryFileLayoutDrawsItsOwnColours) {
    struct Case {
        const char* name;
        Uint32 format;
        Uint8 r, g, b, a;
    };
    const Case cases[] = {
        {"rgba.png", SDL_PIXELFORMAT_ABGR8888, 200, 40, 10, 255},
        {"rgba_half.png", SDL_PIXELFORMAT_ABGR8888, 200, 40, 10, 128},
        {"rgb.png", SDL_PIXELFORMAT_RGB24, 10, 90, 220, 255},
        {"argb.png", SDL_PIXELFORMAT_ARGB8888, 60, 200, 120, 255},
    };
    float x = 200;
    std::vector<std::pair<Case, float>> placed;
    for (const Case& c : cases) {
        const auto file = files.path() / c.name;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, c.format);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_TRUE(savePng(s, file.string().c_str())) << SDL_GetError();
        SDL_FreeSurface(s);
        auto sprite = Sprite::create(c.name);
        sprite->setScale(10.0f);
        sprite->setPosition(x, 540);
        scene->addChild(sprite);
        placed.emplace_back(c, x);
        x += 200;
    }
    director.render();
    for (const auto& [c, at] : placed) {
        SCOPED_TRACE(c.name);
        const SDL_Color seen = pixelAtDesign(at, 540);
        // Over the black screen a see-through picture shows its colour times its alpha.
        auto expected = [&](Uint8 v) { return static_cast<int>(v) * c.a / 255; };
        EXPECT_NEAR(seen.r, expected(c.r), 2);
        EXPECT_NEAR(seen.g, expected(c.g), 2);
        EXPECT_NEAR(seen.b, expected(c.b), 2);
        auto texture = director.getTextureCache().getTextureForKey(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isOpaque(), c.a == 255);
    }
}

TEST_F(LazyPictures, APictureWithAPngHeaderButBrokenDataKeepsItsSizeAndDrawsNothing) {
    // A real header cut off after the first chunk.
    files.writePng("whole.png", 16, 16, 0xffff0000);
    std::string bytes;
    {
        std::ifstream in(files.path() / "whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    files.writeText("broken.png", bytes.substr(0, 40));
    log::setCapture(true);
    auto sprite = Sprite::create("broken.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setScale(10.0f);
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).r, 0);
    bool said = false;
    for (const auto& line : log::captured()) said = said || line.find("broken.png") != std::string::npos;
    EXPECT_TRUE(said);
    log::setCapture(false);
}

TEST(LazyPicturesLifetime, PicturesDroppedOrOutlivingTheRendererMidDecodeAreClean) {
    ResourceFolder files;
    files.writePng("big.png", 600, 600, 0xff445566);
    std::vector<std::shared_ptr<Texture>> outliving;
    {
        auto renderer = HeadlessRenderer::create(32, 32);
        ASSERT_NE(renderer, nullptr);
        for (int i = 0; i < 8; ++i) renderer->loadTexture((files.path() / "big.png").string());  // dropped at once
        for (int i = 0; i < 8; ++i) outliving.push_back(renderer->loadTexture((files.path() / "big.png").string()));
    }
    for (auto& t : outliving) {
        EXPECT_EQ(t->width(), 600);
        EXPECT_EQ(t->sdlTexture(), nullptr);
    }
}

}  // namespace
}  // namespace velmora
