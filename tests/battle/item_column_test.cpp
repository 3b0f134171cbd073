// The item column: entries join at the end, take their place at the next refresh, and
// close up when effects end, several at once included.
#include <gtest/gtest.h>

#include <map>

#include "battle/item_column.h"

namespace velmora::battle {
namespace {

// The defaults mark an entry that was never placed: reading placed[kind] for a missing kind
// creates one with percent -1, which no check here expects.
struct Placed {
    double x = 0, y = 0;
    int percent = -1;
};

// Logs what the column asks of its view. made and dropped grow in call order, so repeats stay
// visible; placed keeps just the latest place of a kind, and dropEntry erases it, so a kind found
// there is still on view.
struct RecordingView : ItemColumnView {
    std::vector<int> made, dropped;
    std::map<int, Placed> placed;
    void makeEntry(int kind) override { made.push_back(kind); }
    void placeEntry(int kind, double x, double y, int percent) override { placed[kind] = {x, y, percent}; }
    void dropEntry(int kind) override {
        dropped.push_back(kind);
        placed.erase(kind);
    }
};

// A kind that isn't running is still listed, with a duration of zero; that zero is what keeps it
// out of the column or makes its entry leave.
std::vector<PropEntry> goodList(double support, double fire, double weaken, double gold, double shield) {
    return {{IK_SUPPORT, support}, {IK_ADDFIRE, fire}, {IK_WEAKENALIEN, weaken}, {IK_GOLD, gold}, {IK_SHIELD, shield}};
}
std::vector<PropEntry> badList(double strength, double gunShot) {
    return {{IK_STRENGTHENALIEN, strength}, {IK_GUNSHOTRAIN, gunShot}};
}

// With these sizes an entry's x is 1920 - 10 - 40 = 1870, the 40 being half the ring's width, and
// row n lies at 980 - n * 78.
constexpr Size2 kScreen{1920, 1080};
constexpr Size2 kRing{80, 60};  // a row is 78 points high

TEST(ItemColumn, NewEntryWaitsOneRefreshThenStandsInItsRow) {
    ItemColumn column(kScreen, kRing);
    RecordingView view;
    column.refresh(goodList(8, 0, 0, 0, 0), badList(0, 0), view);
    EXPECT_EQ(view.made, std::vector<int>{IK_SUPPORT});
    EXPECT_TRUE(view.placed.empty());
    column.refresh(goodList(7.9, 0, 0, 0, 0), badList(0, 0), view);
    ASSERT_EQ(view.placed.count(IK_SUPPORT), 1u);
    EXPECT_DOUBLE_EQ(view.placed[IK_SUPPORT].x, 1920 - 10 - 40);
    EXPECT_DOUBLE_EQ(view.placed[IK_SUPPORT].y, 1080 - 100 - 78);
    EXPECT_EQ(view.placed[IK_SUPPORT].percent, 98);  // 7.9 of 8, cut
}

// The good list is passed first, yet the bad entry must stand ahead of the good one.
TEST(ItemColumn, BadEffectsJoinBeforeGoodOnesInTheSameRefresh) {
    ItemColumn column(kScreen, kRing);
    RecordingView view;
    column.refresh(goodList(0, 8, 0, 0, 0), badList(0, 8), view);
    EXPECT_EQ(column.order(), (std::vector<int>{IK_GUNSHOTRAIN, IK_ADDFIRE}));
}

TEST(ItemColumn, TwoEndingTogetherBothLeaveAndTheRestCloseUp) {
    ItemColumn column(kScreen, kRing);
    RecordingView view;
    // One effect starts per refresh, which fixes the order. Gold, made in the fourth refresh, gets
    // its first place only in the fifth, the same one that drops support and weaken.
    column.refresh(goodList(8, 0, 0, 0, 0), badList(0, 0), view);
    column.refresh(goodList(8, 8, 0, 0, 0), badList(0, 0), view);
    column.refresh(goodList(8, 8, 8, 0, 0), badList(0, 0), view);
    column.refresh(goodList(8, 8, 8, 8, 0), badList(0, 0), view);
    ASSERT_EQ(column.order(), (std::vector<int>{IK_SUPPORT, IK_ADDFIRE, IK_WEAKENALIEN, IK_GOLD}));
    // Support and weaken end within the same tick.
    column.refresh(goodList(0, 5, 0, 5, 0), badList(0, 0), view);
    // The two aren't neighbours: once support leaves, weaken's index slips from 2 to 1, so a
    // removal using indexes taken beforehand would hit gold instead.
    EXPECT_EQ(view.dropped, (std::vector<int>{IK_SUPPORT, IK_WEAKENALIEN}));
    EXPECT_EQ(column.order(), (std::vector<int>{IK_ADDFIRE, IK_GOLD}));
    // Rows count from 1, so 0 means out of the column; pMinY returns to 1080 - 100, the height
    // before any row is taken off.
    EXPECT_EQ(column.entry(IK_SUPPORT).listPos, 0);
    EXPECT_DOUBLE_EQ(column.entry(IK_SUPPORT).pMinY, 980);
    // Until the next refresh they keep their old rows; then they close up.
    EXPECT_DOUBLE_EQ(view.placed[IK_GOLD].y, 980 - 4 * 78);
    column.refresh(goodList(0, 4.9, 0, 4.9, 0), badList(0, 0), view);
    EXPECT_DOUBLE_EQ(view.placed[IK_ADDFIRE].y, 980 - 1 * 78);
    EXPECT_DOUBLE_EQ(view.placed[IK_GOLD].y, 980 - 2 * 78);
    EXPECT_EQ(column.entry(IK_GOLD).listPos, 2);
}

TEST(ItemColumn, ReviveShieldRingMeasuresAgainstEightSeconds) {
    ItemColumn column(kScreen, kRing);
    RecordingView view;
    column.refresh(goodList(0, 0, 0, 0, 3), badList(0, 0), view);
    column.refresh(goodList(0, 0, 0, 0, 2.99), badList(0, 0), view);
    // 2.99 / 8 is 37.375 %, cut to 37. Measured against its own start of 3 seconds the ring would
    // show 99.
    EXPECT_EQ(view.placed[IK_SHIELD].percent, 37);
}

TEST(ItemColumn, EffectThatStartsAgainAfterLeavingGoesToTheEnd) {
    ItemColumn column(kScreen, kRing);
    RecordingView view;
    column.refresh(goodList(8, 8, 0, 0, 0), badList(0, 0), view);
    column.refresh(goodList(0, 8, 0, 0, 0), badList(0, 0), view);
    column.refresh(goodList(8, 8, 0, 0, 0), badList(0, 0), view);
    // Support left at the second refresh, so its old place is not kept and a second makeEntry is
    // needed.
    EXPECT_EQ(column.order(), (std::vector<int>{IK_ADDFIRE, IK_SUPPORT}));
    EXPECT_EQ(view.made, (std::vector<int>{IK_SUPPORT, IK_ADDFIRE, IK_SUPPORT}));
}

}  // namespace
}  // namespace velmora::battle
