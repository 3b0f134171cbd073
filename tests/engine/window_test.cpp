// The game's window, on SDL's dummy video driver: resizable, drawn through its renderer,
// F11's fullscreen toggle flips the window's state, and a resize reaches the director.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include <chrono>

#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "platform/input_mapper.h"
#include "platform/sdl_window.h"

namespace velmora {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        window = SdlWindow::create(options);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<SdlWindow> window;
};

TEST_F(WindowTest, OpensResizableAtItsSizeAndDraws) {
    EXPECT_NE(SDL_GetWindowFlags(window->sdl()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(window->width(), 640);
    EXPECT_EQ(window->height(), 360);
    EXPECT_EQ(window->renderer().outputWidth(), 640);
    Director director(window->renderer());
    EXPECT_EQ(director.getVisibleSize(), Size(1920, 1080));
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director.runWithScene(scene);
    director.render();
    EXPECT_EQ(window->renderer().lastFrameStats().triangles, 2);
}

TEST_F(WindowTest, AnExposedWindowIsDrawnAgainThoughNothingChanged) {
    Director director(window->renderer());
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director.runWithScene(scene);
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    ASSERT_TRUE(director.render());
    ASSERT_FALSE(director.render());
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = window->windowId() + 1;  // another window's
    SDL_PushEvent(&exposed);
    EXPECT_FALSE(director.render());
    exposed.window.windowID = window->windowId();
    SDL_PushEvent(&exposed);
    EXPECT_TRUE(director.render());
    EXPECT_FALSE(director.render());
}

TEST_F(WindowTest, FullscreenTogglesBackAndForth) {
    EXPECT_FALSE(window->isFullscreen());
    window->toggleFullscreen();
    EXPECT_TRUE(window->isFullscreen());
    window->toggleFullscreen();
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(WindowTest, AResizeOfTheWindowKeepsTheLayoutAndLetterboxesIt) {
    Director director(window->renderer());
    InputMapper mapper;
    SDL_SetWindowSize(window->sdl(), 400, 800);
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) mapper.map(e, events);
    bool resized = false;
    for (const auto& ev : events) {
        resized = resized || ev.kind == InputEvent::Kind::Resized;
        director.handleInput(ev);
    }
    ASSERT_TRUE(resized);
    // Laid out for 640x360 at start; 400 wide shows the whole 16:9 picture 225 high, centred.
    EXPECT_EQ(director.resolution().policy, ResolutionPolicy::FitWidth);
    EXPECT_EQ(director.getVisibleSize(), Size(1920, 1080));
    EXPECT_EQ(director.resolution().viewport, (PixelRect{0, 287, 400, 225}));
}

// Where vsync does not hold presents back (the dummy driver here, a virtual X server for a
// player), the window still shows at most one frame per refresh, drawn or idle: a changing
// screen presents no faster than the display could show it.
TEST_F(WindowTest, FramesArePacedToOneARefreshWithoutVsync) {
    auto& sdl = static_cast<SdlRenderer&>(window->renderer());
    ASSERT_GT(sdl.refreshPeriod(), 0.0);
    sdl.setRefreshPeriod(1.0 / 60.0);
    Director director(window->renderer());
    auto scene = Scene::create();
    auto colour = LayerColor::create(Color4B(255, 0, 0, 255));
    scene->addChild(colour);
    director.runWithScene(scene);
    director.render();
    constexpr int kFrames = 12;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        colour->setOpacity(static_cast<uint8_t>(100 + i));  // a new picture every frame
        ASSERT_TRUE(director.render());
        ASSERT_FALSE(director.render());  // an idle frame waits its refresh too
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Two frames a round, a sixtieth of a second each, less a refresh of slack for the first.
    EXPECT_GE(seconds, (2 * kFrames - 1) / 60.0);
}

// A software window redraws and shows only what changed; what it shows is the same picture
// a whole redraw gives, however things move, appear or go.
class DamageTest : public WindowTest {
protected:
    std::vector<Uint32> shown() const {
        SDL_Surface* s = SDL_GetWindowSurface(window->sdl());
        std::vector<Uint32> out;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        SDL_UnlockSurface(s);
        return out;
    }
    // Draws the frame whole (as after an expose) and says whether it looks the same.
    bool sameAsWholeRedraw(Director& director) {
        const std::vector<Uint32> partial = shown();
        static_cast<SdlRenderer&>(window->renderer()).markOutputDamaged();
        EXPECT_TRUE(director.render());
        EXPECT_FALSE(window->renderer().lastFrameStats().partial);
        return shown() == partial;
    }
};

TEST_F(DamageTest, OnlyTheChangedPartIsDrawnAndItLooksAsAWholeFrameWould) {
    Director director(window->renderer());
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 160, 255)));
    auto still = LayerColor::create(Color4B(0, 200, 0, 255), 600, 300);
    still->setPosition(100, 100);
    scene->addChild(still);
    auto mover = LayerColor::create(Color4B(255, 255, 0, 200), 90, 90);
    mover->setPosition(900, 500);
    scene->addChild(mover);
    director.runWithScene(scene);
    ASSERT_TRUE(director.render());
    EXPECT_FALSE(window->renderer().lastFrameStats().partial) << "the first frame is whole";

    const long long whole = 640LL * 360;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    std::vector<std::shared_ptr<LayerColor>> added;
    const Change changes[] = {
        {"moved a little", [&] { mover->setPosition(930, 520); }},
        {"moved over the still one", [&] { mover->setPosition(650, 350); }},
        {"faded", [&] { mover->setOpacity(90); }},
        {"a new one on top",
         [&] {
             auto extra = LayerColor::create(Color4B(255, 0, 255, 255), 60, 60);
             extra->setPosition(1500, 200);
             scene->addChild(extra);
             added.push_back(extra);
         }},
        {"one gone", [&] { mover->removeFromParent(); }},
    };
    for (const Change& change : changes) {
        change.apply();
        ASSERT_TRUE(director.render()) << change.what;
        const RenderStats stats = window->renderer().lastFrameStats();
        EXPECT_TRUE(stats.partial) << change.what;
        EXPECT_LT(stats.redrawnPixels * 5, whole) << change.what;
        EXPECT_TRUE(sameAsWholeRedraw(director)) << change.what;
    }
    // Most of the screen changing is drawn whole.
    scene->addChild(LayerColor::create(Color4B(10, 10, 10, 128)));
    ASSERT_TRUE(director.render());
    EXPECT_FALSE(window->renderer().lastFrameStats().partial);
}

TEST_F(DamageTest, AChangeUnderAnOpaqueBoxThatStaysIsNotDrawnAgain) {
    // The box a plain opaque shape, or a picture opaque inside a clear rim.
    SDL_Surface* panel = SDL_CreateRGBSurfaceWithFormat(0, 300, 168, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(panel, nullptr);
    SDL_FillRect(panel, nullptr, 0);
    const SDL_Rect inside{6, 6, 288, 156};
    SDL_FillRect(panel, &inside, 0xff00c800u);
    auto picture = window->renderer().createBlankTexture(300, 168, "panel");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(window->renderer().updateTexture(*picture, {0, 0, 300, 168}, panel));
    SDL_FreeSurface(panel);
    const std::function<std::shared_ptr<Node>()> boxes[] = {
        [] { return LayerColor::create(Color4B(0, 200, 0, 255), 900, 500); },
        [&] {
            auto sprite = Sprite::createWithSpriteFrame(SpriteFrame::ofTexture(picture, "panel"));
            sprite->setAnchorPoint(Vec2(0, 0));
            sprite->setScale(3.0f);  // 900 x 504 points
            return sprite;
        },
    };
    for (const auto& makeBox : boxes) {
        Director director(window->renderer());
        auto scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 160, 255)));
        auto mover = LayerColor::create(Color4B(255, 255, 0, 255), 90, 90);
        mover->setPosition(600, 400);
        scene->addChild(mover);
        // A box over the middle of the screen, drawn after the mover.
        std::shared_ptr<Node> box = makeBox();
        box->setPosition(500, 300);
        scene->addChild(box);
        director.runWithScene(scene);
        ASSERT_TRUE(director.render());
        const long long moverPixels = 30LL * 30;  // 90 x 90 points in a window a third of the design size

        mover->setPosition(700, 450);  // hidden before and after
        ASSERT_TRUE(director.render());
        EXPECT_TRUE(window->renderer().lastFrameStats().partial);
        EXPECT_EQ(window->renderer().lastFrameStats().redrawnPixels, 0);
        EXPECT_TRUE(sameAsWholeRedraw(director));

        mover->setPosition(700, 250);  // a third of it out under the box
        ASSERT_TRUE(director.render());
        const RenderStats stats = window->renderer().lastFrameStats();
        EXPECT_TRUE(stats.partial);
        EXPECT_GT(stats.redrawnPixels, 0);
        EXPECT_LT(stats.redrawnPixels, moverPixels);
        EXPECT_TRUE(sameAsWholeRedraw(director));

        // What is drawn over the box is not hidden by it, though something under it changes too.
        auto above = LayerColor::create(Color4B(255, 0, 255, 255), 60, 60);
        above->setPosition(800, 500);
        scene->addChild(above);
        ASSERT_TRUE(director.render());
        above->setPosition(860, 520);
        mover->setPosition(700, 450);
        ASSERT_TRUE(director.render());
        EXPECT_TRUE(window->renderer().lastFrameStats().partial);
        EXPECT_TRUE(sameAsWholeRedraw(director));

        // A see-through box hides nothing: the mover's whole box is drawn again.
        box->setOpacity(200);
        ASSERT_TRUE(director.render());
        mover->setPosition(720, 460);
        ASSERT_TRUE(director.render());
        EXPECT_GE(window->renderer().lastFrameStats().redrawnPixels, moverPixels);
        EXPECT_TRUE(sameAsWholeRedraw(director));
    }
}

// A scrolling background drawn again in a whole frame leaves the rows the window shows
// already; what the window shows is still what drawing everything afresh gives.
class BackgroundRowsTest : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        window.reset();
        WindowOptions options;
        options.width = 1280;  // a background big enough to be streamed: 2/3 of a pixel a point
        options.height = 720;
        options.vsync = false;
        window = SdlWindow::create(options);
        ASSERT_NE(window, nullptr);
    }
    // An opaque picture whose texels all differ, row from row and column from column.
    std::shared_ptr<Texture> picture(int w, int h, uint32_t seed) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    0xff000000u | ((static_cast<uint32_t>(x) * 4099u + static_cast<uint32_t>(y) + seed) & 0xffffffu);
        auto texture = window->renderer().createTexture(s, "background");
        SDL_FreeSurface(s);
        return texture;
    }
};

TEST_F(BackgroundRowsTest, RowsShowingTheSameTexelsAreLeftAndTheFrameIsAsIfDrawnWhole) {
    // Doubled (a 640 x 360 picture filling the 1280 x 720 window) and at its own size.
    for (const int pictureWidth : {640, 1280}) {
        auto background = picture(pictureWidth, pictureWidth * 9 / 16, 0);
        ASSERT_NE(background, nullptr);
        const float scale = 1920.0f / static_cast<float>(pictureWidth);
        Director director(window->renderer());
        auto scene = Scene::create();
        // Two copies one screen apart, bottom first, as a battle scrolls them: the bottom one
        // shows too little of itself to be streamed, and is drawn before the other.
        std::vector<std::shared_ptr<Sprite>> copies;
        for (int i = 0; i < 2; ++i) {
            auto copy = Sprite::createWithSpriteFrame(SpriteFrame::ofTexture(background, "background"));
            copy->setAnchorPoint(Vec2(0, 0));
            copy->setScale(scale);
            copy->setPosition(0, 1080.0f * static_cast<float>(i) - 800.0f);
            scene->addChild(copy, 1);
            copies.push_back(copy);
        }
        // Under the background now and then: a box, so the frame is cleared before the
        // background is drawn, or a band across the window, painted first instead.
        auto box = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
        auto band = LayerColor::create(Color4B(255, 0, 0, 255), 1920, 200);
        band->setPosition(0, 500);
        auto mover = LayerColor::create(Color4B(255, 255, 0, 160), 120, 90);
        scene->addChild(mover, 2);
        auto solid = LayerColor::create(Color4B(0, 255, 255, 255), 60, 300);
        scene->addChild(solid, 2);
        director.runWithScene(scene);
        ASSERT_TRUE(director.render());

        long long kept = 0;
        for (int step = 0; step < 12; ++step) {
            // The background creeps down a fraction of a pixel most frames; what is over it
            // jumps about, leaving rows the background shows as before.
            if (step % 4 != 3)
                for (auto& copy : copies) copy->setPositionY(copy->getPositionY() - 0.6f);
            mover->setPosition(static_cast<float>((step * 467) % 1800), static_cast<float>((step * 311) % 1000));
            solid->setPosition(static_cast<float>((step * 733) % 1850), static_cast<float>(step % 2) * 700.0f);
            if (step == 6) scene->addChild(box, 0);
            if (step == 7) box->removeFromParent(), scene->addChild(band, 0);
            if (step == 8) band->removeFromParent();
            ASSERT_TRUE(director.render()) << step;
            const RenderStats stats = window->renderer().lastFrameStats();
            kept += stats.keptPixels;
            EXPECT_TRUE(sameAsWholeRedraw(director)) << pictureWidth << " wide, step " << step;
            // Drawn afresh, the next frame finds its rows as that redraw left them.
        }
        EXPECT_GT(kept, 12LL * 1280 * 720 / 10) << pictureWidth << ": rows were left as shown";

        // The picture written anew: no row shows its texels any more.
        SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, background->width(), background->height(), 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(fresh, nullptr, 0xff204060u);
        ASSERT_TRUE(window->renderer().updateTexture(*background, {0, 0, background->width(), background->height()}, fresh));
        SDL_FreeSurface(fresh);
        for (auto& copy : copies) copy->setPositionY(copy->getPositionY() - 0.3f);
        ASSERT_TRUE(director.render());
        EXPECT_EQ(window->renderer().lastFrameStats().keptPixels, 0);
        EXPECT_TRUE(sameAsWholeRedraw(director)) << pictureWidth << " wide, written anew";
    }
}

}  // namespace
}  // namespace velmora
