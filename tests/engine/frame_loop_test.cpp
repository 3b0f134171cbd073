// The frame loop: whole ticks of 1/60 s from real time, a cap on catch-up, and a fixed-dt
// mode that makes a run the same every time.
#include <gtest/gtest.h>

#include "engine/frame_loop.h"

namespace velmora {
namespace {

TEST(FrameLoop, RealTimeBecomesWholeTicksAndTheRestWaits) {
    std::vector<double> ticks;
    FrameLoop loop([&](double dt) { ticks.push_back(dt); });
    EXPECT_EQ(loop.frame(0.010), 0);  // less than a tick
    EXPECT_EQ(loop.frame(0.010), 1);  // 20 ms: one tick, 3.3 ms kept
    EXPECT_EQ(loop.frame(0.030), 2);  // 33.3 ms: two ticks
    for (double dt : ticks) EXPECT_DOUBLE_EQ(dt, FrameLoop::kTickSeconds);
    EXPECT_NEAR(loop.gameTime(), 3 * FrameLoop::kTickSeconds, 1e-12);
}

TEST(FrameLoop, ExactlyOneTickOfRealTimeIsOneTick) {
    int ticks = 0;
    FrameLoop loop([&](double) { ++ticks; });
    for (int i = 0; i < 600; ++i) loop.frame(1.0 / 60.0);
    EXPECT_EQ(ticks, 600);
}

TEST(FrameLoop, AStallRunsAFewTicksAndDropsTheRest) {
    int ticks = 0;
    FrameLoop loop([&](double) { ++ticks; });
    EXPECT_EQ(loop.frame(2.0), FrameLoop::kMaxCatchUpTicks);
    EXPECT_EQ(ticks, FrameLoop::kMaxCatchUpTicks);
    EXPECT_GT(loop.droppedSeconds(), 1.9);
    EXPECT_EQ(loop.frame(0.0), 0);  // nothing saved up for a burst later
}

TEST(FrameLoop, FixedDtRunsOneTickPerFrameWhateverTheRealTime) {
    std::vector<double> ticks;
    FrameLoop loop([&](double dt) { ticks.push_back(dt); });
    loop.setFixedDt(0.05);
    loop.frame(0.0);
    loop.frame(3.0);
    loop.frame(0.001);
    EXPECT_EQ(ticks, (std::vector<double>{0.05, 0.05, 0.05}));
    EXPECT_NEAR(loop.gameTime(), 0.15, 1e-12);
}

TEST(FrameLoop, NegativeRealTimeIsIgnored) {
    int ticks = 0;
    FrameLoop loop([&](double) { ++ticks; });
    loop.frame(-5.0);
    EXPECT_EQ(loop.frame(1.0 / 60.0), 1);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace velmora
