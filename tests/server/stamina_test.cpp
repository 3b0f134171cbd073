// Stamina refill: one point every 300 s up to 60, from stored times, so it also comes
// while nothing asks; spending 5 per game and the 400 answer when fewer are left.
#include "server/stamina_refill.h"

#include <vector>

#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

constexpr int64_t kMinute = 60'000;
constexpr int64_t kInterval = 300'000;

struct RefillCase {
    const char* name;
    int64_t stored;
    int64_t sinceMs;  // now minus the stored refill time
    int64_t power;
    int64_t nextPointMs;
};

TEST(StaminaRefill, PointsAndTimeToTheNext) {
    const std::vector<RefillCase> cases = {
        {"just spent", 55, 0, 55, kInterval},
        {"one millisecond short of a point", 55, kInterval - 1, 55, 1},
        {"exactly one point", 55, kInterval, 56, kInterval},
        {"two and a half points", 50, 2 * kInterval + kInterval / 2, 52, kInterval / 2},
        {"reaches the cap", 58, 2 * kInterval, 60, kInterval},
        {"a day away stops at the cap", 0, 24 * 60 * kMinute, 60, kInterval},
        {"above the cap by a purchase", 80, 10 * kInterval, 80, kInterval},
        {"clock set back", 40, -5 * kInterval, 40, kInterval},
    };
    const int64_t now = kStartMillis;
    for (const RefillCase& c : cases) {
        StaminaView view = StaminaRefill::at(c.stored, now - c.sinceMs, now);
        EXPECT_EQ(view.power, c.power) << c.name;
        EXPECT_EQ(view.nextPointMs, c.nextPointMs) << c.name;
    }
}

TEST(StaminaRefill, RefillClockKeepsTheUnfinishedPart) {
    // 2.5 intervals after the clock started, two points are counted and half an interval stays.
    StaminaView view = StaminaRefill::at(50, 0, 2 * kInterval + kInterval / 2);
    EXPECT_EQ(view.powerTimeMs, 2 * kInterval);
}

using StaminaOverTime = ServerFixture;

TEST_F(StaminaOverTime, RefillsWhileNobodyAsks) {
    Session s = login("sleeper");
    for (int game = 0; game < 3; ++game) ASSERT_EQ(subPower(s).code(), 200);
    EXPECT_EQ(powerOf(s), 45);

    clock->advance(kInterval - 1000);
    Reply early = userInfo(s);
    EXPECT_EQ(early.data()["power"], 45);
    EXPECT_EQ(early.data()["nextUpdatePower"], 1000);

    clock->advance(1000);
    EXPECT_EQ(powerOf(s), 46);

    // A spend now writes the refilled figure and keeps the part of the next interval.
    clock->advance(kInterval / 2);
    Reply spent = subPower(s);
    EXPECT_EQ(spent.data(), 41);
    EXPECT_EQ(userInfo(s).data()["nextUpdatePower"], kInterval / 2);

    clock->advance(10 * 60 * kMinute);
    Reply full = userInfo(s);
    EXPECT_EQ(full.data()["power"], 60);
    EXPECT_EQ(full.data()["nextUpdatePower"], kInterval);
}

TEST_F(StaminaOverTime, TimeSpentAtTheCapEarnsNothing) {
    Session s = login("full");
    clock->advance(60 * kMinute);
    ASSERT_EQ(subPower(s).data(), 55);
    clock->advance(kInterval - 1);
    EXPECT_EQ(powerOf(s), 55) << "the first point comes a full interval after leaving the cap";
    clock->advance(1);
    EXPECT_EQ(powerOf(s), 56);
}

TEST_F(StaminaOverTime, FewerThanFiveIsRefusedAndKept) {
    Session s = login("tired");
    for (int game = 0; game < 11; ++game) ASSERT_EQ(subPower(s).code(), 200) << game;
    clock->advance(4 * kInterval);  // 5 + 4 = 9 points
    ASSERT_EQ(subPower(s).data(), 4);
    Reply refused = subPower(s);
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(refused.code(), 400);
    EXPECT_TRUE(refused.data().is_null());
    EXPECT_EQ(powerOf(s), 4);
    clock->advance(kInterval);
    EXPECT_EQ(subPower(s).data(), 0) << "five points again after one more refill";
}

}  // namespace
}  // namespace velmora::server::testing
