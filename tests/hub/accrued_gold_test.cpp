// Accrued gold: the amount by level and time (also the time the game was closed), held at
// the cap; a wall clock set back, a stored time in the future and a clock jumped by years
// never give negative, huge or doubled gold; the panel's countdown, texts and focus; every
// change is stored at once, so a run killed at any frame starts again with what it showed.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "hub/auto_add_gold_node.h"
#include "hub/gold_accrual.h"
#include "hub_pieces_stage.h"
#include "model/process_state.h"

namespace velmora::hubtest {
namespace {

using hub::AutoAddGoldNode;
using hub::GoldAccrual;

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kTenYears = 3652 * kDay;

TEST(GoldAccrualRules, RateAndCapByLevel) {
    struct Case {
        int level;
        int64_t perStep;
        int64_t cap;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 200},   {10, 1, 2000},  {11, 2, 2200}, {20, 2, 4000},
                                           {21, 3, 4200}, {31, 4, 6200},  {40, 4, 8000}, {41, 5, 8200},
                                           {50, 5, 10000}, {0, 1, 200}}) {
        EXPECT_EQ(GoldAccrual::goldPerStep(c.level), c.perStep) << c.level;
        EXPECT_EQ(GoldAccrual::cap(c.level), c.cap) << c.level;
    }
}

TEST(GoldAccrualRules, ShortNumbers) {
    EXPECT_EQ(GoldAccrual::count2str(0), "0");
    EXPECT_EQ(GoldAccrual::count2str(999), "999");
    EXPECT_EQ(GoldAccrual::count2str(1000), "1.0k");
    EXPECT_EQ(GoldAccrual::count2str(1250), "1.2k");
    EXPECT_EQ(GoldAccrual::count2str(28888), "28.8k");
}

TEST(GoldAccrualRules, CatchUpCountsWholeStepsAndDropsTheRest) {
    const int64_t t = 1'800'000'000;
    // 1 hour at level 15 with 100 gathered: 720 steps of 2 gold.
    GoldAccrual::State s = GoldAccrual::catchUp({t, 100}, t + kHour, 15);
    EXPECT_EQ(s.gotCount, 1540);
    EXPECT_EQ(s.addTime, t + kHour);
    // 14 s: two steps; the 4 s left over are dropped with the time moved to now.
    s = GoldAccrual::catchUp({t, 0}, t + 14, 1);
    EXPECT_EQ(s, (GoldAccrual::State{t + 14, 2}));
}

TEST(GoldAccrualRules, ClockFaultsNeverMakeNegativeHugeOrDoubledGold) {
    const int64_t t = 1'800'000'000;
    // Set back an hour: nothing counted, nothing taken, the stored time waited for.
    EXPECT_EQ(GoldAccrual::catchUp({t, 300}, t - kHour, 15), (GoldAccrual::State{t, 300}));
    EXPECT_EQ(GoldAccrual::step({t, 300}, t - kHour, 15), (GoldAccrual::State{t, 300}));
    // Once the clock is past the stored time again, only the time after it counts.
    EXPECT_EQ(GoldAccrual::catchUp({t, 300}, t + 10, 15).gotCount, 304);
    // A stored time years ahead is taken as damaged: moved to now, the gold kept.
    EXPECT_EQ(GoldAccrual::catchUp({t + kTenYears, 300}, t, 15), (GoldAccrual::State{t, 300}));
    // Forward by years, or by more seconds than any amount could hold: the cap.
    EXPECT_EQ(GoldAccrual::catchUp({t, 0}, t + kTenYears, 45).gotCount, 9000);
    EXPECT_EQ(GoldAccrual::catchUp({0, 0}, INT64_MAX / 2, 50).gotCount, 10000);
    // Damaged amounts come back into 0 to the cap.
    EXPECT_EQ(GoldAccrual::catchUp({t, -5000}, t, 3).gotCount, 0);
    EXPECT_EQ(GoldAccrual::catchUp({t, 1'000'000'000}, t, 3).gotCount, 600);
}

// ---- the panel on a stage

class AccruedGoldPanel : public HubPiecesStage {
protected:
    AccruedGoldPanel() : HubPiecesStage(false) {}

    std::shared_ptr<AutoAddGoldNode> showPanel() {
        auto panel = AutoAddGoldNode::create();
        stage_->addChild(panel, 5);
        return panel;
    }
    // What a restart would read back.
    int64_t storedCount() { return env_.store().getInt("g_goldGotCount", -1); }
    int64_t storedTime() { return env_.store().getInt("g_goldAddTime", -1); }
    void setAccrual(int64_t addTime, int64_t count) {
        g_goldAddTime = addTime;
        g_goldGotCount = count;
        globalData->savePlayerData();
    }
};

struct ClosedCase {
    int64_t closed;
    int level;
    int64_t expected;  // after the catch-up and the panel's first step
};
std::ostream& operator<<(std::ostream& out, const ClosedCase& c) {
    return out << c.closed << " s closed at level " << c.level;
}

class ClosedFor : public AccruedGoldPanel, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedFor, TheTimeClosedCountsUpToTheCapExactly) {
    const ClosedCase& c = GetParam();
    setAccrual(env_.clock().nowSeconds(), 0);
    // The player quits, the time passes, the game starts again and the hub shows the panel.
    env_.clock().advance(c.closed);
    restartGame();
    globalData->setCurLevel(c.level);
    auto panel = showPanel();
    frame();
    EXPECT_EQ(g_goldGotCount, c.expected);
    EXPECT_EQ(storedCount(), c.expected);
    EXPECT_EQ(panel->goldGotLabel()->getString(), GoldAccrual::count2str(c.expected));
    // Three more minutes on the hub: 36 more steps, never past the cap.
    for (int i = 0; i < 10 * 180; ++i) frame(0.1);
    const int64_t cap = GoldAccrual::cap(c.level);
    const int64_t rate = GoldAccrual::goldPerStep(c.level);
    if (c.expected == cap) {
        EXPECT_EQ(g_goldGotCount, cap);
    } else {
        EXPECT_NEAR(g_goldGotCount, std::min(cap, c.expected + 36 * rate), rate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HourDayTenYears, ClosedFor,
    ::testing::Values(
        // An hour is 720 steps: past the cap at level 1, short of it at 15 and 45; the first
        // frame of the panel adds one more step.
        ClosedCase{kHour, 1, 200}, ClosedCase{kHour, 15, 1440 + 2}, ClosedCase{kHour, 45, 3600 + 5},
        ClosedCase{kDay, 1, 200}, ClosedCase{kDay, 15, 3000}, ClosedCase{kDay, 45, 9000},
        ClosedCase{kTenYears, 1, 200}, ClosedCase{kTenYears, 15, 3000}, ClosedCase{kTenYears, 45, 9000}));

TEST_F(AccruedGoldPanel, FirstFrameAddsAStepThenOneEveryFiveSeconds) {
    globalData->setCurLevel(41);
    setAccrual(env_.clock().nowSeconds(), 0);
    auto panel = showPanel();
    EXPECT_EQ(panel->maxCountLabel()->getString(), "Max:8.2k");
    EXPECT_FLOAT_EQ(panel->timeBar()->getPercentage(), 0);
    frame();
    EXPECT_EQ(g_goldGotCount, 5);
    EXPECT_NEAR(panel->timeBar()->getPercentage(), 100, 1);
    // Half way to the next step the bar is half full.
    env_.advance(2.5);
    serverClock_->set(env_.clock().nowSeconds() * 1000);
    EXPECT_NEAR(panel->timeBar()->getPercentage(), 50, 1);
    EXPECT_EQ(g_goldGotCount, 5);
    env_.advance(60);
    EXPECT_EQ(g_goldGotCount, 5 + 12 * 5);
    EXPECT_EQ(panel->goldGotLabel()->getString(), "65");
}

TEST_F(AccruedGoldPanel, ClockSetBackAnHourAccruesNothingAndLosesNothing) {
    globalData->setCurLevel(15);
    const int64_t stored = env_.clock().nowSeconds();
    setAccrual(stored, 300);
    env_.clock().set(stored - kHour);
    restartGame();
    globalData->setCurLevel(15);
    auto panel = showPanel();
    // Ten minutes of the hub on show while the clock stands an hour back.
    env_.advance(600);
    EXPECT_EQ(g_goldGotCount, 300);
    EXPECT_EQ(storedCount(), 300);
    EXPECT_EQ(storedTime(), stored);
    EXPECT_EQ(panel->goldGotLabel()->getString(), "300");
    // The clock is put right again: only the time after the stored one counts, once.
    env_.clock().set(stored + 20);
    frame();
    EXPECT_EQ(g_goldGotCount, 300 + 4 * 2);
    env_.advance(5.1);
    EXPECT_EQ(g_goldGotCount, 300 + 5 * 2);
}

TEST_F(AccruedGoldPanel, StoredTimeYearsAheadIsMovedToNowWithTheGoldKept) {
    globalData->setCurLevel(1);
    setAccrual(env_.clock().nowSeconds() + kTenYears, 50);
    auto panel = showPanel();
    frame();
    EXPECT_EQ(g_goldAddTime, env_.clock().nowSeconds());
    EXPECT_EQ(storedTime(), g_goldAddTime);
    env_.advance(10.1);
    EXPECT_GE(g_goldGotCount, 51);
    EXPECT_LE(g_goldGotCount, 53);
}

TEST_F(AccruedGoldPanel, ClockJumpingYearsWhileShownStopsAtTheCap) {
    globalData->setCurLevel(45);
    setAccrual(env_.clock().nowSeconds(), 10);
    auto panel = showPanel();
    frames(3);
    env_.clock().advance(kTenYears);
    frames(3);
    EXPECT_EQ(g_goldGotCount, 9000);
    EXPECT_EQ(panel->goldGotLabel()->getString(), "9.0k");
    EXPECT_FLOAT_EQ(panel->timeBar()->getPercentage(), 100);
    // At the cap the time of the last step stands still.
    const int64_t held = g_goldAddTime;
    env_.advance(30);
    EXPECT_EQ(g_goldAddTime, held);
    EXPECT_EQ(g_goldGotCount, 9000);
}

TEST_F(AccruedGoldPanel, EveryChangeIsStoredTheFrameItHappens) {
    globalData->setCurLevel(20);
    setAccrual(env_.clock().nowSeconds() - 40, 0);
    auto panel = showPanel();
    // A kill after any frame starts the next run from exactly what the panel showed.
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        ASSERT_EQ(storedCount(), g_goldGotCount) << "frame " << i;
        ASSERT_EQ(storedTime(), g_goldAddTime) << "frame " << i;
    }
    const int64_t shown = g_goldGotCount;
    restartGame();
    EXPECT_EQ(g_goldGotCount, shown);
}

TEST_F(AccruedGoldPanel, FocusFrameAndTouchRectangle) {
    globalData->setCurLevel(3);
    auto panel = showPanel();
    const Rect box = panel->getBoundSize();
    const Size visible = env_.director().getVisibleSize();
    // At the right edge, 10 points in, centred in height.
    EXPECT_NEAR(box.getMaxX(), visible.width - AutoAddGoldNode::kEdgeGap, 0.5);
    EXPECT_NEAR(box.getMidY(), visible.height / 2, 0.5);
    EXPECT_TRUE(panel->background()->isFrameDisplayed("coin_backgroung.png"));
    panel->setFocus(true);
    EXPECT_TRUE(panel->hasFocus());
    EXPECT_TRUE(panel->background()->isFrameDisplayed("coin_backgroung_fc.png"));
    panel->setFocus(false);
    EXPECT_TRUE(panel->background()->isFrameDisplayed("coin_backgroung.png"));
}

}  // namespace
}  // namespace velmora::hubtest
