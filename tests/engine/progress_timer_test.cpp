// Progress timers: a bar grows from the end its midpoint names; a radial sweep goes
// clockwise from twelve o'clock, or counter-clockwise when reversed.
#include <gtest/gtest.h>

#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::PixelTest;
using testing::ResourceFolder;

// Checks progress timers in two ways: by the shape they compute and by the pixels they draw. The
// shape tests ask for the bar's rectangle or the radial fan directly, on a timer whose sprite has
// no picture and whose size is therefore set by hand; no scene or drawing is involved. The pixel
// tests put a timer with a white picture in the scene, render a frame through the director and
// probe points around its centre. Coordinates have y going up in both.
std::shared_ptr<ProgressTimer> timerOfSize(float w, float h) {
    auto sprite = Sprite::create();
    auto timer = ProgressTimer::create(sprite);
    timer->setContentSize({w, h});
    return timer;
}

struct BarCase {
    const char* what;
    // The point that stays put while the bar grows, as a fraction of the size: 0 is left or
    // bottom, 1 is right or top.
    Vec2 midpoint;
    // How far each axis follows the percentage: with 1 the side shrinks with it, with 0 it keeps
    // its full length.
    Vec2 rate;
    float percent;
    // In the timer's own coordinates, with the origin at its bottom-left corner.
    Rect expected;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.what; }

class Bar : public ::testing::TestWithParam<BarCase> {};

TEST_P(Bar, ShowsThePartOfTheSpriteThePercentageSays) {
    const BarCase& c = GetParam();
    auto timer = timerOfSize(200, 20);
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percent);
    SCOPED_TRACE(c.what);
    const Rect r = timer->barRect();
    EXPECT_NEAR(r.getMinX(), c.expected.getMinX(), 1e-3f);
    EXPECT_NEAR(r.getMinY(), c.expected.getMinY(), 1e-3f);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3f);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3f);
}

// The shown length is the side times the percentage, and the rest is split by the midpoint. From
// the right at 25, the width is 50 and the left edge is (200 - 50) * 1 = 150; from the middle at
// 50, it is (200 - 100) * 0.5 = 50. From the top at 40, the height is 8 and the bottom edge is 20
// - 8 = 12.
INSTANTIATE_TEST_SUITE_P(
    Ends, Bar,
    ::testing::Values(BarCase{"from the left", {0, 0.5f}, {1, 0}, 25, {0, 0, 50, 20}},
                      BarCase{"from the right", {1, 0.5f}, {1, 0}, 25, {150, 0, 50, 20}},
                      BarCase{"from the middle outward", {0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 20}},
                      BarCase{"from the bottom", {0.5f, 0}, {0, 1}, 40, {0, 0, 200, 8}},
                      BarCase{"from the top", {0.5f, 1}, {0, 1}, 40, {0, 12, 200, 8}},
                      BarCase{"empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 20}},
                      BarCase{"full", {1, 0.5f}, {1, 0}, 100, {0, 0, 200, 20}},
                      BarCase{"over 100 counts as full", {0, 0.5f}, {1, 0}, 150, {0, 0, 200, 20}}));

// The sweep's edge point and the corners it has passed, in design units of a 100x100 timer.
TEST(Radial, AQuarterClockwiseCoversTheTopRightQuarter) {
    auto timer = timerOfSize(100, 100);
    timer->setPercentage(25);
    const auto fan = timer->radialPolygon();
    // centre, twelve o'clock, the top-right corner, three o'clock
    ASSERT_EQ(fan.size(), 4u);
    EXPECT_EQ(fan[0], Vec2(50, 50));
    EXPECT_EQ(fan[1], Vec2(50, 100));
    EXPECT_EQ(fan[2], Vec2(100, 100));
    EXPECT_NEAR(fan[3].x, 100.0f, 1e-3f);
    EXPECT_NEAR(fan[3].y, 50.0f, 1e-3f);
}

TEST(Radial, AQuarterReversedCoversTheTopLeftQuarter) {
    auto timer = timerOfSize(100, 100);
    timer->setReverseDirection(true);
    timer->setPercentage(25);
    const auto fan = timer->radialPolygon();
    ASSERT_EQ(fan.size(), 4u);
    // The reversed sweep is the mirror image, so the first corner it passes is the top left.
    EXPECT_EQ(fan[2], Vec2(0, 100));
    EXPECT_NEAR(fan[3].x, 0.0f, 1e-3f);
    EXPECT_NEAR(fan[3].y, 50.0f, 1e-3f);
}

TEST(Radial, ThreeQuartersPassThreeCornersAndFullPassesAll) {
    auto timer = timerOfSize(100, 100);
    timer->setPercentage(75);
    // Two fixed points (centre and twelve o'clock), the corners passed, and the point where the
    // sweep ends. On a square the corners lie at 12.5, 37.5, 62.5 and 87.5 percent, so 75 has
    // passed three.
    EXPECT_EQ(timer->radialPolygon().size(), 2u + 3u + 1u);
    EXPECT_NEAR(timer->radialPolygon().back().x, 0.0f, 1e-3f);  // nine o'clock
    timer->setPercentage(100);
    const auto full = timer->radialPolygon();
    EXPECT_EQ(full.size(), 2u + 4u + 1u);
    // A full sweep ends where it began, which closes the fan on its second point.
    EXPECT_EQ(full.back(), Vec2(50, 100));
    timer->setPercentage(0);
    // At 0 there is no fan at all, not one with zero area.
    EXPECT_TRUE(timer->radialPolygon().empty());
}

class ProgressPixels : public PixelTest {
protected:
    // A 400x400 design-point timer at the centre of a white picture.
    std::shared_ptr<ProgressTimer> whiteTimer() {
        files.writePng("ring.png", 40, 40, 0xffffffff);
        auto timer = ProgressTimer::create(Sprite::create("ring.png"));
        timer->setScale(10.0f);  // 400 design points
        timer->setPosition(960, 540);
        scene->addChild(timer);
        return timer;
    }
    // Red alone is enough to tell, since the picture is white and the background has to stay dark.
    bool lit(float x, float y) const { return pixelAtDesign(x, y).r > 200; }
    ResourceFolder files;
};

TEST_F(ProgressPixels, ARadialSweepLightsOnlyTheQuartersItCovered) {
    auto timer = whiteTimer();
    // No type is set here: a timer is radial until told otherwise.
    timer->setPercentage(25);
    director.render();
    EXPECT_TRUE(lit(960 + 100, 540 + 100));   // top right
    EXPECT_FALSE(lit(960 - 100, 540 + 100));  // top left
    EXPECT_FALSE(lit(960 + 100, 540 - 100));  // bottom right
    // The percentage stays at 25; only the direction changes, and the next render must already
    // follow it.
    timer->setReverseDirection(true);
    director.render();
    EXPECT_TRUE(lit(960 - 100, 540 + 100));
    EXPECT_FALSE(lit(960 + 100, 540 + 100));
}

TEST_F(ProgressPixels, ABarFromTheRightLightsItsRightPart) {
    auto timer = whiteTimer();
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({1, 0.5f});
    timer->setBarChangeRate({1, 0});
    // 30 percent of 400 points is 120, so the lit part runs from x 1040 to 1160. The probe at 1110
    // is inside it, while the centre at 960 and the probe at 810 are not.
    timer->setPercentage(30);
    director.render();
    EXPECT_TRUE(lit(960 + 150, 540));
    EXPECT_FALSE(lit(960 - 150, 540));
    EXPECT_FALSE(lit(960, 540));
}

}  // namespace
}  // namespace velmora
