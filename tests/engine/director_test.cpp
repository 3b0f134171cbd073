// The director: the design-resolution policy, queued scene changes, and input converted
// from frame fractions to design points.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;

// A frame in pixels with the policy and the visible design area it should lead to.
struct PolicyCase {
    int w, h;
    ResolutionPolicy policy;
    Size visible;
};

void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class Policy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(Policy, FitsTheWidthFrom056To16By9AndTheHeightOutsideThat) {
    const PolicyCase& c = GetParam();
    const DesignResolution r = DesignResolution::forFrame(c.w, c.h);
    // Fitting the width keeps 1920 and lets the height follow: 1024x768 gives 1920 x 768 / 1024 =
    // 1440. Fitting the height keeps 1080 and lets the width follow: 1600x600 gives 1080 x 1600 /
    // 600 = 2880.
    EXPECT_EQ(r.policy, c.policy) << c.w << "x" << c.h;
    EXPECT_NEAR(r.visibleSize.width, c.visible.width, 0.01f);
    EXPECT_NEAR(r.visibleSize.height, c.visible.height, 0.01f);
}

// Two pairs sit on the limits: 1920x1080 is exactly 16:9 and still fits the width while 1921x1080
// does not, and 560x1000 is exactly 0.56 while 559x1000 falls below it.
INSTANTIATE_TEST_SUITE_P(
    Frames, Policy,
    ::testing::Values(PolicyCase{1920, 1080, ResolutionPolicy::FitWidth, {1920, 1080}},
                      PolicyCase{1280, 720, ResolutionPolicy::FitWidth, {1920, 1080}},
                      PolicyCase{1024, 768, ResolutionPolicy::FitWidth, {1920, 1440}},
                      PolicyCase{1921, 1080, ResolutionPolicy::FitHeight, {1921, 1080}},
                      PolicyCase{2560, 1080, ResolutionPolicy::FitHeight, {2560, 1080}},
                      PolicyCase{3840, 1080, ResolutionPolicy::FitHeight, {3840, 1080}},
                      PolicyCase{1600, 600, ResolutionPolicy::FitHeight, {2880, 1080}},
                      PolicyCase{900, 900, ResolutionPolicy::FitWidth, {1920, 1920}},
                      PolicyCase{560, 1000, ResolutionPolicy::FitWidth, {1920, 1920 * 1000 / 560.0f}},
                      PolicyCase{559, 1000, ResolutionPolicy::FitHeight, {1080 * 559 / 1000.0f, 1080}},
                      PolicyCase{500, 1000, ResolutionPolicy::FitHeight, {540, 1080}}));

TEST(Policy, DesignPointsMapOntoTheWholeFrame) {
    const DesignResolution r = DesignResolution::forFrame(960, 540);
    // Design points count upwards from the bottom and frame rows count downwards from the top, so
    // y is turned over as well as scaled by a half.
    const AffineTransform t = r.designToFrame();
    EXPECT_EQ(t.apply({0, 0}), Vec2(0, 540));      // bottom left is the frame's last row
    EXPECT_EQ(t.apply({1920, 1080}), Vec2(960, 0));  // top right
    // Fractions are measured from the top left: a quarter of the way down is three quarters of the
    // way up, 0.75 x 1080 = 810.
    EXPECT_EQ(r.frameFractionToDesign(0.5f, 0.25f), Vec2(960, 810));
}

// A resize keeps the layout the game started with; the picture is scaled evenly into the
// new frame and centred, with bars where the shapes differ.
struct RefitCase {
    // The new frame size, then the whole-pixel area the picture should fill in it.
    int w, h;
    PixelRect viewport;
};

void PrintTo(const RefitCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class Refit : public ::testing::TestWithParam<RefitCase> {};

TEST_P(Refit, KeepsTheStartLayoutScaledEvenlyWithBars) {
    const RefitCase& c = GetParam();
    const DesignResolution start = DesignResolution::forFrame(1920, 1080);
    const DesignResolution r = start.refitTo(c.w, c.h);
    EXPECT_EQ(r.visibleSize, start.visibleSize);
    EXPECT_EQ(r.policy, start.policy);
    // The smaller of the two ratios sets the scale. For 900x900 that is 900 / 1920 = 0.46875, so
    // the height is 506.25, kept as 506, and the bars take (900 - 506) / 2 = 197 each.
    EXPECT_EQ(r.viewport, c.viewport);
    // The visible area's corners land on the viewport's corners, and a touch there maps back.
    const AffineTransform t = r.designToFrame();
    const Vec2 topLeft = t.apply({0, 1080}), bottomRight = t.apply({1920, 0});
    // Half a pixel of room, as the viewport is rounded to whole pixels and the exact edge can fall
    // between two.
    EXPECT_NEAR(topLeft.x, c.viewport.x, 0.5f);
    EXPECT_NEAR(topLeft.y, c.viewport.y, 0.5f);
    EXPECT_NEAR(bottomRight.x, c.viewport.x + c.viewport.width, 0.5f);
    EXPECT_NEAR(bottomRight.y, c.viewport.y + c.viewport.height, 0.5f);
    const Vec2 centre = r.frameFractionToDesign(0.5f, 0.5f);
    // Within a pixel: the viewport sits on whole pixels.
    EXPECT_NEAR(centre.x, 960, 1.0f / r.scale);
    EXPECT_NEAR(centre.y, 540, 1.0f / r.scale);
}

INSTANTIATE_TEST_SUITE_P(Frames, Refit,
                         ::testing::Values(RefitCase{1920, 1080, {0, 0, 1920, 1080}},
                                           RefitCase{1280, 720, {0, 0, 1280, 720}},
                                           RefitCase{900, 900, {0, 197, 900, 506}},
                                           RefitCase{1600, 600, {266, 0, 1067, 600}},
                                           RefitCase{2560, 1080, {320, 0, 1920, 1080}},
                                           RefitCase{3840, 1080, {960, 0, 1920, 1080}}));

TEST_F(EngineTest, AResizeKeepsTheLayoutAndTouchesOnTheBarsMissTheScreen) {
    EXPECT_EQ(director.getVisibleSize(), Size(1920, 1080));
    // The event below is sent with its kind alone, so the renderer must have the new size before
    // the director handles it.
    renderer.setOutputSize(800, 1000);
    InputEvent resize;
    resize.kind = InputEvent::Kind::Resized;
    director.handleInput(resize);
    EXPECT_EQ(director.resolution().policy, ResolutionPolicy::FitWidth);
    EXPECT_EQ(director.getVisibleSize(), Size(1920, 1080));
    // The width sets the scale: 800 / 1920 x 1080 = 450 rows, with (1000 - 450) / 2 = 275 left
    // above and below.
    EXPECT_EQ(director.resolution().viewport, (PixelRect{0, 275, 800, 450}));
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1920, 1080));
    // The top bar lies above the screen; the picture's top row is the design's top.
    const Vec2 onBar = director.resolution().frameFractionToDesign(0.5f, 0.1f);
    // A tenth of the way down is row 100, inside the upper bar of 275 rows. The point is not
    // clamped to the screen's edge, which is how a touch there misses everything.
    EXPECT_GT(onBar.y, 1080.0f);
    const Vec2 top = director.resolution().frameFractionToDesign(0.0f, 0.275f);
    EXPECT_NEAR(top.x, 0.0f, 0.01f);
    EXPECT_NEAR(top.y, 1080.0f, 0.01f);
    // Choosing the layout anew (as at start-up) follows the frame's shape again.
    director.chooseLayout(500, 1000);
    EXPECT_EQ(director.resolution().policy, ResolutionPolicy::FitHeight);
    EXPECT_EQ(director.getVisibleSize(), Size(540, 1080));
}

class Tracker : public Scene {
public:
    // Shared: the director outlives the test body and says goodbye to its scene at the end.
    std::shared_ptr<std::vector<std::string>> log;
    std::string name;
    void onEnter() override {
        // The base class goes first here and in onExit, so an entry means the change has been
        // carried out.
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(name + " exit");
    }
};

TEST_F(EngineTest, AReplacedSceneChangesBetweenTicksAndTheOldOneIsReleased) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto first = std::make_shared<Tracker>();
    first->log = log;
    first->name = "first";
    director.replaceScene(first);
    EXPECT_EQ(director.getRunningScene(), scene);  // queued
    step();
    EXPECT_EQ(director.getRunningScene(), first);

    auto second = std::make_shared<Tracker>();
    second->log = log;
    second->name = "second";
    // Watches the scene without holding it, to show later that the director let it go.
    std::weak_ptr<Tracker> firstWatch = first;
    // Asked for from a timer of the running scene: applied when that tick ends.
    first->scheduleOnce([&](float) { director.replaceScene(second); }, 0.0f, "go");
    // Gives up the test's own hold before the step; otherwise the scene would outlive its
    // replacement and the last check would fail.
    first.reset();
    step();
    EXPECT_EQ(director.getRunningScene(), second);
    // The old scene leaves before the new one enters. The second has no exit yet, as it is still
    // running.
    EXPECT_EQ(*log, (std::vector<std::string>{"first enter", "first exit", "second enter"}));
    EXPECT_TRUE(firstWatch.expired());
}

TEST_F(EngineTest, TheOldScenesActionsAndTimersStopWithIt) {
    int ticks = 0;
    auto node = Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++ticks; }, 0.0f, "t");
    director.replaceScene(Scene::create());
    step(3);
    // Not even one tick reaches the old scene's timer: the queued change is applied before the
    // timers of the first step run.
    EXPECT_EQ(ticks, 0);
}

TEST_F(EngineTest, TouchesFromThePlatformArriveInDesignPoints) {
    renderer.setOutputSize(960, 540);
    director.setFrameSize(960, 540);
    auto node = Node::create();
    scene->addChild(node);
    auto listener = std::make_shared<TouchListener>();
    std::vector<Vec2> points;
    listener->onTouchBegan = [&](const Touch& t) {
        points.push_back(t.getLocation());
        return true;
    };
    listener->onTouchEnded = [&](const Touch& t) { points.push_back(t.getLocation()); };
    node->addEventListener(listener);
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    down.x = 0.25f;
    down.y = 0.75f;  // a quarter from the left, three quarters down
    director.handleInput(down);
    // Copied from the press, so the release differs only in the kind and the place set below.
    InputEvent up = down;
    up.kind = InputEvent::Kind::TouchUp;
    up.x = 1.0f;
    up.y = 0.0f;
    director.handleInput(up);
    ASSERT_EQ(points.size(), 2u);
    // A quarter of 1920 is 480, and three quarters down leaves a quarter of 1080, which is 270.
    // The frame's 960 by 540 pixels do not enter into the result.
    EXPECT_EQ(points[0], Vec2(480, 270));
    EXPECT_EQ(points[1], Vec2(1920, 1080));
}

TEST_F(EngineTest, EndIsARequestTheShellReads) {
    EXPECT_FALSE(director.isEnding());
    director.end();
    // Asking to end only raises a flag here; the test goes on using the director afterwards.
    EXPECT_TRUE(director.isEnding());
}

TEST_F(EngineTest, RenderingChangesNothing) {
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "t");
    const double before = director.getTotalTime();
    // Only step() moves time on. Drawing five times must not fire even a timer with an interval of
    // zero.
    for (int i = 0; i < 5; ++i) director.render();
    EXPECT_EQ(ticks, 0);
    // Compared exactly, since a time that nobody touched has no rounding to allow for.
    EXPECT_EQ(director.getTotalTime(), before);
}

}  // namespace
}  // namespace velmora
