// The prices and reward bounds the service checks, against the figures the game shows.
#include "server/game_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::server {
namespace {

// The tests here compare the price and reward functions of GameRules with fixed figures. The
// functions are called directly, with no server or database, and tables put the cases at the edges
// of level bands and just beside permitted amounts. A price that is nullopt stands for an item
// with no price.
struct PriceCase {
    std::string item;
    int64_t level;
    std::optional<int64_t> price;
};

TEST(GameRules, ItemPricesPerLevel) {
    // Weapon prices grow evenly, as 200 x 50 = 10000 for weapon01. 体力 stays at 1000 up to level
    // 10, then costs 120 per level: 11 x 120 = 1320. Near misses such as "weapon1" get no price.
    const std::vector<PriceCase> cases = {
        {"weapon01", 1, 200},    {"weapon02", 3, 900},   {"weapon03", 4, 1000}, {"weapon01", 50, 10000},
        {"体力", 1, 1000},       {"体力", 10, 1000},     {"体力", 11, 1320},    {"体力", 20, 2400},
        {"体力", 50, 6000},      {"复活", 12, 600},      {"复活", 1, 50},
        // A stored level of 0 prices like level 1, as the game plays it.
        {"weapon02", 0, 300},    {"体力", 0, 1000},
        {"weapon04", 1, std::nullopt}, {"weapon1", 1, std::nullopt}, {"", 1, std::nullopt},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(GameRules::itemPrice(c.item, c.level), c.price) << c.item << " at level " << c.level;
    }
}

TEST(GameRules, BattleGoldIsBoundByTwiceTheLevelsLife) {
    EXPECT_EQ(GameRules::levelLifeTotal(1), 200);
    EXPECT_EQ(GameRules::levelLifeTotal(50), 5100);
    // Level 7 has a life total of 100 x (7 + 1) = 800, and twice that is 1600.
    EXPECT_EQ(GameRules::battleGoldLimit(7), 1600);
}

TEST(GameRules, AccrualStepAndCapByLevelBand) {
    struct Band {
        int64_t level, step, cap;
    };
    // The step rises by one after every ten levels, hence the pairs 10 and 11, 20 and 21, 40 and
    // 41. The cap is 200 per level, and level 0 counts as level 1.
    const std::vector<Band> bands = {{1, 1, 200},    {10, 1, 2000},  {11, 2, 2200},  {15, 2, 3000},
                                     {20, 2, 4000},  {21, 3, 4200},  {31, 4, 6200},  {40, 4, 8000},
                                     {41, 5, 8200},  {50, 5, 10000}, {0, 1, 200}};
    for (const Band& b : bands) {
        EXPECT_EQ(GameRules::accrualStep(b.level), b.step) << b.level;
        EXPECT_EQ(GameRules::accrualCap(b.level), b.cap) << b.level;
        // A collection may exceed the cap by one step: 10000 + 5 = 10005 at level 50.
        EXPECT_EQ(GameRules::accrualCollectLimit(b.level), b.cap + b.step) << b.level;
    }
}

TEST(GameRules, SignInDaysAndPackagesAreExactAmounts) {
    for (int64_t amount : {800, 1200, 2000, 4800, 5600, 6800, 12888}) EXPECT_TRUE(GameRules::isSignInAmount(amount));
    // The two sets stay apart: 7000 is a package but no sign-in amount, and 800 is the reverse.
    for (int64_t amount : {0, 799, 1000, 12889, 7000}) EXPECT_FALSE(GameRules::isSignInAmount(amount)) << amount;
    for (int64_t amount : {7000, 15000, 28888}) EXPECT_TRUE(GameRules::isGoldPackage(amount));
    for (int64_t amount : {0, 6999, 28887, 800}) EXPECT_FALSE(GameRules::isGoldPackage(amount)) << amount;
}

}  // namespace
}  // namespace velmora::server
