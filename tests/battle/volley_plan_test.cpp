// The volleys of every plane at both fire levels, the support wing's, and the rings.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/volley_plan.h"
#include "model/rules.h"

namespace velmora::battle {
namespace {

// Checks the bullets VolleyPlan lays out for a plane: how many there are, where they start and
// which way the spread shots fly. Craft and wing volleys are built from the one origin below,
// while the ring test calls addRing directly with its own list. The expected places are worked out
// by hand from that origin: 440 is 500 - 60, 250 is 300 - 50 and 496 is 500 - 16 / 4. Changing a
// number here means working those places out again.
const VolleyOrigin kAt{500, 300, 60, 50, 16};

struct VolleyCase {
    int plane;
    int fireLevel;
    bool support;
    size_t craftBullets;
    size_t wingBullets;
};

class VolleyCount : public ::testing::TestWithParam<VolleyCase> {};

TEST_P(VolleyCount, EachPlaneFiresItsTableAtEitherLevel) {
    const VolleyCase& c = GetParam();
    EXPECT_EQ(VolleyPlan::craftVolley(c.plane, c.fireLevel, kAt).size(), c.craftBullets);
    // The wing call takes no fire level, so both rows of a plane expect the same wing count. A row
    // with support off leaves its wingBullets unread.
    if (c.support) {
        EXPECT_EQ(VolleyPlan::supportVolley(c.plane, kAt).size(), c.wingBullets);
    }
}

// Plane 9 is passed as a bare number and still expects to fire: one bullet at level 1, two at
// level 2.
INSTANTIATE_TEST_SUITE_P(Planes, VolleyCount,
                         ::testing::Values(VolleyCase{MK_WEAPON01, 1, true, 2, 2}, VolleyCase{MK_WEAPON01, 2, true, 4, 2},
                                           VolleyCase{MK_WEAPON02, 1, true, 3, 3}, VolleyCase{MK_WEAPON02, 2, true, 5, 3},
                                           VolleyCase{MK_WEAPON03, 1, true, 3, 2}, VolleyCase{MK_WEAPON03, 2, true, 5, 2},
                                           VolleyCase{MK_WEAPON04, 1, true, 5, 5}, VolleyCase{MK_WEAPON04, 2, true, 7, 5},
                                           VolleyCase{MK_WEAPON05, 1, true, 6, 5}, VolleyCase{MK_WEAPON05, 2, true, 9, 5},
                                           VolleyCase{9, 1, true, 1, 1}, VolleyCase{9, 2, false, 2, 0}));

TEST(Volley, PlaneOneSpreadsByQuartersOfTheBulletWidth) {
    const auto shots = VolleyPlan::craftVolley(MK_WEAPON01, 2, kAt);
    ASSERT_EQ(shots.size(), 4u);
    // Inner pair first, then the outer one: 16 / 4 = 4 to each side, then 16 / 2 = 8. Shots are
    // compared by index, so their order counts too.
    const double expected[] = {496, 504, 488, 512};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_DOUBLE_EQ(shots[i].x, expected[i]);
        EXPECT_DOUBLE_EQ(shots[i].y, 300);
        EXPECT_TRUE(shots[i].planeRecord);
    }
}

TEST(Volley, PlaneThreeRearGunsSitBehindTheCraft) {
    const auto shots = VolleyPlan::craftVolley(MK_WEAPON03, 2, kAt);
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_DOUBLE_EQ(shots[1].x, 500 - 48);
    EXPECT_DOUBLE_EQ(shots[1].y, 250);
    EXPECT_DOUBLE_EQ(shots[2].x, 500 + 48);
    EXPECT_DOUBLE_EQ(shots[3].x, 500 - 24);
    // Shot 1 sits a full height of 50 back, this one only half of it: 300 - 25.
    EXPECT_DOUBLE_EQ(shots[3].y, 275);
    const auto wing = VolleyPlan::supportVolley(MK_WEAPON03, kAt);
    EXPECT_DOUBLE_EQ(wing[0].x, 500 - 90);
    EXPECT_DOUBLE_EQ(wing[1].x, 500 - 30);
    EXPECT_DOUBLE_EQ(wing[1].y, 250);
}

TEST(Volley, PlaneTwoSpreadRecordsAreNotOfUnitLength) {
    const auto shots = VolleyPlan::craftVolley(MK_WEAPON02, 2, kAt);
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_TRUE(shots[0].planeRecord);
    const double angles[] = {330, 30, 315, 45};
    for (int i = 0; i < 4; ++i) {
        const SpreadShot& s = shots[i + 1].spread;
        EXPECT_FALSE(shots[i + 1].planeRecord);
        EXPECT_DOUBLE_EQ(s.angle, angles[i]);
        EXPECT_DOUBLE_EQ(s.moveSpeed, 1000);
        EXPECT_DOUBLE_EQ(s.dirY, 1);
    }
    // With dirY fixed at 1, dirX is the tangent of the angle: 30 degrees gives 0.577 and a length
    // of 1.155, 45 degrees gives 1.
    EXPECT_NEAR(std::hypot(shots[1].spread.dirX, 1), 1.155, 0.001);
    EXPECT_DOUBLE_EQ(shots[3].spread.dirX, -1);
    EXPECT_DOUBLE_EQ(shots[4].spread.dirX, 1);
}

TEST(Volley, PlaneFourRingGoesRightDownLeftAndTwiceUp) {
    const auto shots = VolleyPlan::craftVolley(MK_WEAPON04, 1, kAt);
    ASSERT_EQ(shots.size(), 5u);
    const double dx[] = {0, 1, 0, -1, 0};
    const double dy[] = {1, 0, -1, 0, 1};
    for (size_t i = 0; i < shots.size(); ++i) {
        // A computed direction may miss 0 by a tiny remainder, so these two need a fixed
        // tolerance.
        EXPECT_NEAR(shots[i].spread.dirX, dx[i], 1e-9) << i;
        EXPECT_NEAR(shots[i].spread.dirY, dy[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(shots[i].spread.angle, 90.0 * i);
        EXPECT_DOUBLE_EQ(shots[i].spread.moveSpeed, 1500);
    }
}

TEST(Volley, EveryRingEndsAtThreeHundredSixtyDegrees) {
    for (double step : {90.0, 72.0, 60.0, 45.0}) {
        std::vector<ShotPlan> ring;
        VolleyPlan::addRing(ring, 0, 0, step);
        ASSERT_FALSE(ring.empty());
        EXPECT_DOUBLE_EQ(ring.front().spread.angle, 0);
        // Both 0 and 360 belong to the ring, so steps of 72 give 0, 72, 144, 216, 288 and 360: six
        // shots in five directions.
        EXPECT_DOUBLE_EQ(ring.back().spread.angle, 360) << step;
        EXPECT_NEAR(ring.back().spread.dirY, 1, 1e-9);
    }
}

TEST(Volley, SupportWingFiresOneCraftWidthToTheLeft) {
    const auto ring = VolleyPlan::supportVolley(MK_WEAPON05, kAt);
    ASSERT_EQ(ring.size(), 5u);
    for (const ShotPlan& s : ring) EXPECT_DOUBLE_EQ(s.x, 440);
    const auto one = VolleyPlan::supportVolley(MK_WEAPON01, kAt);
    EXPECT_DOUBLE_EQ(one[0].x, 436);
    EXPECT_DOUBLE_EQ(one[1].x, 444);
}

}  // namespace
}  // namespace velmora::battle
