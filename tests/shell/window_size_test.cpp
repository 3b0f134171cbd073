// Resizing during play keeps the layout the game started with: the picture is scaled evenly
// into the new frame with bars, the battle's display stays in its corners, the game goes on
// exactly as it would have, and a touch lands on the design point under it, bars included.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "headless_run.h"

namespace velmora::shell {
namespace {

using test::HeadlessRun;
using test::Picture;

struct FrameCase {
    const char* name;
    int width, height;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

LaunchOptions battleAt1080() {
    LaunchOptions o;
    o.battleLevel = 5;
    o.fixedDt = FrameLoop::kTickSeconds;
    o.seed = 5;
    o.width = 1920;
    o.height = 1080;
    o.sizeGiven = true;
    return o;
}

// The battle laid out for 1920x1080 and never resized, shared by every case.
const Picture& unresized() {
    static const Picture picture = [] {
        HeadlessRun run(test::freshFolder("size_unresized"), battleAt1080());
        run.play("2 screenshot shot\n2 quit\n", LaunchOptions::kFixedDtStartTime);
        return run.shot("shot");
    }();
    return picture;
}

// Design rectangles (x0, y0, x1, y1; origin bottom left) the checks compare.
struct Area {
    const char* name;
    float x0, y0, x1, y1;
};
constexpr Area kAreas[] = {
    {"life bar, top left", 10, 1020, 460, 1075},
    {"level badge, top right", 1780, 985, 1905, 1075},
    {"the craft's column", 860, 100, 1060, 500},
    {"the whole screen", 0, 0, 1920, 1080},
};

class ResizeDuringPlay : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ResizeDuringPlay, TheDisplayKeepsItsCornersInTheScaledPictureWithBars) {
    const FrameCase c = GetParam();
    HeadlessRun run(test::freshFolder(std::string("size_") + c.name), battleAt1080());
    const std::string script = "1 resize " + std::to_string(c.width) + " " + std::to_string(c.height) +
                               "\n2 screenshot shot\n2 quit\n";
    ASSERT_EQ(run.play(script, LaunchOptions::kFixedDtStartTime), 0) << run.error();
    const Picture shot = run.shot("shot");
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    const Picture& plain = unresized();
    ASSERT_EQ(plain.width, 1920);

    // Where the 1920x1080 picture must land: scaled evenly, centred.
    const DesignResolution layout = DesignResolution::forFrame(1920, 1080).refitTo(c.width, c.height);
    const PixelRect v = layout.viewport;
    const float s = layout.scale;
    EXPECT_NEAR(v.width, 1920 * s, 1.0f);
    EXPECT_NEAR(v.height, 1080 * s, 1.0f);
    EXPECT_NEAR(v.x, (c.width - v.width) / 2, 1);
    EXPECT_NEAR(v.y, (c.height - v.height) / 2, 1);

    // The same moment of the same battle, only smaller or larger: each area shows the same
    // colours on average (scaling blurs single pixels, not an area's mean).
    for (const Area& a : kAreas) {
        const auto want = plain.mean(int(a.x0), int(1080 - a.y1), int(a.x1), int(1080 - a.y0));
        const auto got = shot.mean(v.x + int(a.x0 * s), v.y + int((1080 - a.y1) * s), v.x + int(a.x1 * s),
                                   v.y + int((1080 - a.y0) * s));
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 6.0) << a.name << ", channel " << ch;
    }
    // The bars are black, and nothing of the game spills into them.
    if (v.x > 0) {
        EXPECT_EQ(shot.brightest(0, 0, v.x, c.height), 0) << "left bar";
        EXPECT_EQ(shot.brightest(v.x + v.width, 0, c.width, c.height), 0) << "right bar";
    }
    if (v.y > 0) {
        EXPECT_EQ(shot.brightest(0, 0, c.width, v.y), 0) << "top bar";
        EXPECT_EQ(shot.brightest(0, v.y + v.height, c.width, c.height), 0) << "bottom bar";
    }
    EXPECT_GT(shot.brightest(v.x, v.y, v.x + v.width, v.y + v.height), 0) << "the picture itself is there";
}

// A touch through the machine's mouse lands on the design point under it, also after a
// resize; one on a bar lies outside the screen and reaches nothing there.
TEST_P(ResizeDuringPlay, ATouchLandsOnTheDesignPointUnderIt) {
    const FrameCase c = GetParam();
    resetProcessState();
    LaunchOptions launch = battleAt1080();
    launch.headless = true;
    launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
    RecordingAudioOutput audio;
    RuntimeOverrides overrides;
    overrides.services.audio = &audio;
    overrides.embeddedServer = false;
    overrides.drawPixels = false;
    {
        GameRuntime runtime(launch, overrides);
        std::string error;
        ASSERT_TRUE(runtime.init(error)) << error;
        runtime.start();
        for (int i = 0; i < 10; ++i) runtime.frame(FrameLoop::kTickSeconds);
        runtime.resizeFrame(c.width, c.height);
        runtime.frame(FrameLoop::kTickSeconds);

        // Heard first, claims nothing: the battle below still gets the touch.
        std::vector<Vec2> heard;
        auto ear = Node::create();
        auto listener = std::make_shared<TouchListener>();
        listener->onTouchBegan = [&](const Touch& t) {
            heard.push_back(t.getLocation());
            return false;
        };
        ear->addEventListener(listener);
        runtime.director().getRunningScene()->addChild(ear, 1 << 20);
        runtime.frame(FrameLoop::kTickSeconds);

        const DesignResolution& r = runtime.director().resolution();
        const AffineTransform toFrame = r.designToFrame();
        const Vec2 points[] = {{960, 540}, {40, 1040}, {1880, 40}};
        for (Vec2 p : points) {
            const Vec2 pixel = toFrame.apply(p);
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(pixel.x);
                e.button.y = static_cast<int>(pixel.y);
                SDL_PushEvent(&e);
            }
            runtime.frame(FrameLoop::kTickSeconds);
            ASSERT_FALSE(heard.empty()) << "no touch arrived for " << p.x << "," << p.y;
            // Within a pixel of the frame (the mouse reports whole pixels).
            EXPECT_NEAR(heard.back().x, p.x, 1.0f / r.scale + 0.01f);
            EXPECT_NEAR(heard.back().y, p.y, 1.0f / r.scale + 0.01f);
        }
        if (r.viewport.y > 0 || r.viewport.x > 0) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = r.viewport.x / 2;
            e.button.y = r.viewport.y / 2;
            SDL_PushEvent(&e);
            runtime.frame(FrameLoop::kTickSeconds);
            ASSERT_FALSE(heard.empty());
            const Vec2 onBar = heard.back();
            EXPECT_TRUE(onBar.x < 0 || onBar.y > 1080) << onBar.x << "," << onBar.y << " is not off the screen";
        }
    }
    resetProcessState();
}

INSTANTIATE_TEST_SUITE_P(Frames, ResizeDuringPlay,
                         ::testing::Values(FrameCase{"s1920x1080", 1920, 1080}, FrameCase{"s1280x720", 1280, 720},
                                           FrameCase{"s900x900", 900, 900}, FrameCase{"s1600x600", 1600, 600},
                                           FrameCase{"s2560x1080", 2560, 1080},
                                           FrameCase{"s3840x1080", 3840, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::shell
