// The level's 25 aliens: life split exactly and within its limits, kinds and speeds by
// level band, rising aliens from level 41, and the order of the random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "model/level_generator.h"
#include "model/rule_tables.h"
#include "model_fixture.h"

namespace velmora {
namespace {

using testing::kScreen;
using testing::ModelFixture;

// Hands out scripted answers (1 when the script has run dry) and notes every draw's range.
class ScriptedRandom : public RandomSource {
public:
    void seed(uint64_t value) override { seeds.push_back(value); }
    int wholeFromOneTo(int n) override {
        ranges.push_back(n);
        if (script.empty()) return 1;
        int v = script.front();
        script.pop_front();
        return v;
    }
    double realZeroToOne() override { return 0; }

    std::deque<int> script;
    std::vector<int> ranges;
    std::vector<uint64_t> seeds;
};

std::vector<AlienData> generate(int level, int64_t now, SeededRandom& random) {
    ManualClock clock(now);
    LevelGenerator generator(random, clock, kScreen);
    return generator.createAlienVector(level, level * 100 + 100);
}

// Upper bound of the first four values of each part, in units of m = S / 100.
constexpr int kFirstFourTop[] = {2, 4, 4, 4, 6};
constexpr int kFifthBottom[] = {2, 4, 4, 4, 6};
constexpr int kFifthTop[] = {6, 16, 16, 16, 26};

struct BandCase {
    int level;
    int maxKind;
    int speedTop;  // before doubling
};

inline void PrintTo(const BandCase& c, std::ostream* os) { *os << "level " << c.level; }

class GeneratedLevel : public ::testing::TestWithParam<BandCase> {};

// Many seconds of each level: every list keeps every rule of the generator.
TEST_P(GeneratedLevel, KeepsLifeKindSpeedAndEntryRules) {
    const BandCase c = GetParam();
    const int sum = c.level * 100 + 100;
    const int m = sum / 100;
    SeededRandom random;
    for (int64_t second = 1'700'000'000; second < 1'700'000'000 + 150; ++second) {
        const auto aliens = generate(c.level, second, random);
        ASSERT_EQ(aliens.size(), 25u);
        double total = 0;
        for (int i = 0; i < 25; ++i) {
            const AlienData& a = aliens[i];
            const int part = i / 5;
            SCOPED_TRACE(::testing::Message() << "level " << c.level << " second " << second << " alien " << i + 1);
            EXPECT_EQ(a.aIndex, i + 1);
            EXPECT_EQ(a.aLifePoint, std::floor(a.aLifePoint));
            if (i % 5 < 4) {
                EXPECT_GE(a.aLifePoint, m);
                EXPECT_LE(a.aLifePoint, kFirstFourTop[part] * m);
            } else {
                EXPECT_GE(a.aLifePoint, kFifthBottom[part] * m);
                EXPECT_LE(a.aLifePoint, kFifthTop[part] * m);
            }
            EXPECT_LE(a.aLifePoint, sum * 30 / 100);
            total += a.aLifePoint;

            EXPECT_GE(a.aKind, AK_NORMAL);
            EXPECT_LE(a.aKind, c.maxKind);
            const double factor = a.aKind == AK_SPEED ? 2 : 1;
            EXPECT_GE(a.speed, 81 * factor);
            EXPECT_LE(a.speed, c.speedTop * factor);
            EXPECT_EQ(a.speed, std::floor(a.speed));
            EXPECT_GE(a.aPosition.x, 1);
            EXPECT_LE(a.aPosition.x, kScreen.width);
            EXPECT_EQ(a.aSize, rules::alienSizeByType(a.aKind));
            if (a.aKind == AK_RISE) {
                EXPECT_EQ(a.aMoveType, AMK_RISE);
                EXPECT_EQ(a.aPosition.y, 0);
                EXPECT_EQ(a.aDirector, (Point2{1, -1}));
            } else {
                EXPECT_EQ(a.aMoveType, AMK_DEFAULT);
                EXPECT_EQ(a.aPosition.y, kScreen.height);
                EXPECT_EQ(a.aDirector, (Point2{1, 1}));
            }
        }
        EXPECT_EQ(total, sum);
        // Parts 1 and 5 hold 10% and 30% of the level total.
        double first = 0, last = 0;
        for (int i = 0; i < 5; ++i) first += aliens[i].aLifePoint;
        for (int i = 20; i < 25; ++i) last += aliens[i].aLifePoint;
        EXPECT_EQ(first, sum / 10);
        EXPECT_EQ(last, sum * 3 / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, GeneratedLevel,
                         ::testing::Values(BandCase{1, 2, 120}, BandCase{2, 2, 120}, BandCase{10, 2, 120},
                                           BandCase{11, 3, 140}, BandCase{20, 3, 140}, BandCase{21, 4, 180},
                                           BandCase{30, 4, 180}, BandCase{31, 5, 200}, BandCase{40, 5, 200},
                                           BandCase{41, 6, 230}, BandCase{50, 6, 230}, BandCase{99, 6, 230}));

// The first level of each band can reach what the band adds: a band edge one level off
// would never show the new kind or the new top speed there.
TEST(LevelBands, TheFirstLevelOfABandReachesItsNewKindAndTopSpeed) {
    const BandCase firsts[] = {{1, 2, 120}, {11, 3, 140}, {21, 4, 180}, {31, 5, 200}, {41, 6, 230}};
    SeededRandom random;
    for (const BandCase& c : firsts) {
        bool newKind = false, topSpeed = false, bottomSpeed = false;
        for (int64_t second = 1000; second < 1300; ++second) {
            for (const AlienData& a : generate(c.level, second, random)) {
                const double base = a.aKind == AK_SPEED ? a.speed / 2 : a.speed;
                newKind |= a.aKind == c.maxKind;
                topSpeed |= base == c.speedTop;
                bottomSpeed |= base == 81;
            }
        }
        EXPECT_TRUE(newKind) << "level " << c.level;
        EXPECT_TRUE(topSpeed) << "level " << c.level;
        EXPECT_TRUE(bottomSpeed) << "level " << c.level;
    }
}

// The limits of the parts are reached at level 1, where each range is small: a draw range
// one short at either end would never show them.
TEST(LifeSplit, ReachesBothEndsOfEveryPartsRanges) {
    SeededRandom random;
    std::set<double> firstFour[5], fifth[5];
    for (int64_t second = 0; second < 3000; ++second) {
        const auto aliens = generate(1, second, random);
        for (int i = 0; i < 25; ++i) (i % 5 < 4 ? firstFour : fifth)[i / 5].insert(aliens[i].aLifePoint);
    }
    for (int part = 0; part < 5; ++part) {
        EXPECT_EQ(*firstFour[part].begin(), 2) << "part " << part + 1;
        EXPECT_EQ(*firstFour[part].rbegin(), kFirstFourTop[part] * 2) << "part " << part + 1;
    }
    // The fifth value's ends need all four draws at one end; in part 1 (three values per
    // draw) that comes once in 81 lists, often enough to see both.
    EXPECT_EQ(*fifth[0].begin(), kFifthBottom[0] * 2);
    EXPECT_EQ(*fifth[0].rbegin(), kFifthTop[0] * 2);
}

TEST(LevelGeneratorSeeding, SameSecondSameListAnotherSecondAnotherList) {
    SeededRandom random;
    auto same = [](const std::vector<AlienData>& a, const std::vector<AlienData>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].aKind != b[i].aKind || a[i].aPosition != b[i].aPosition || a[i].speed != b[i].speed ||
                a[i].aLifePoint != b[i].aLifePoint)
                return false;
        }
        return true;
    };
    const auto a = generate(45, 1'800'000'000, random);
    random.seed(12345);  // whatever the source did before, the call seeds it again
    const auto b = generate(45, 1'800'000'000, random);
    const auto c = generate(45, 1'800'000'001, random);
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(a, c));
}

// Every draw in its place: all life draws first, then per alien kind, x, speed and the two
// direction draws; each value lands in the field its draw is for.
TEST(LevelGeneratorDraws, LifeFirstThenFiveDrawsPerAlienInOrder) {
    const int level = 45;  // band: kinds 1..6, speed width 150
    const int sum = level * 100 + 100;
    ScriptedRandom random;
    ManualClock clock(1'234'567);
    // Life: part p draws up to T/5 four times; script the lowest allowed value each time.
    const int m = sum / 100;
    for (int i = 0; i < 20; ++i) random.script.push_back(m);
    // Aliens: kind, x, speed, 1, 1 — distinct values per alien so misplaced draws show.
    for (int i = 0; i < 25; ++i) {
        random.script.insert(random.script.end(), {i % 6 + 1, 100 + i, 10 + i, 1, 1});
    }
    LevelGenerator generator(random, clock, kScreen);
    const auto aliens = generator.createAlienVector(level, sum);

    ASSERT_EQ(random.seeds, std::vector<uint64_t>{1'234'567});
    ASSERT_EQ(random.ranges.size(), 20u + 125u);
    const int partTop[] = {sum / 10 / 5, sum / 5 / 5, sum / 5 / 5, sum / 5 / 5, sum * 3 / 10 / 5};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.ranges[i], partTop[i / 4]) << "life draw " << i;
    for (int i = 0; i < 25; ++i) {
        const int* r = &random.ranges[20 + 5 * i];
        EXPECT_EQ(r[0], 6) << "kind draw of alien " << i + 1;
        EXPECT_EQ(r[1], 1920) << "x draw of alien " << i + 1;
        EXPECT_EQ(r[2], 150) << "speed draw of alien " << i + 1;
        EXPECT_EQ(r[3], 1);
        EXPECT_EQ(r[4], 1);

        const AlienData& a = aliens[i];
        EXPECT_EQ(a.aKind, i % 6 + 1);
        EXPECT_EQ(a.aPosition.x, 100 + i);
        EXPECT_EQ(a.speed, (10 + i + 80) * (a.aKind == AK_SPEED ? 2 : 1));
    }
    // Four slots of m per part, the fifth the rest of the part.
    const int partTotal[] = {sum / 10, sum / 5, sum / 5, sum / 5, sum * 3 / 10};
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(aliens[i].aLifePoint, i % 5 < 4 ? m : partTotal[i / 5] - 4 * m) << "alien " << i + 1;
    }
}

TEST(LevelGeneratorDraws, ADrawUnderTheLowerBoundIsDrawnAgain) {
    const int sum = 1000;  // level 9: lower bound 10, part 1 draws from 1 to 20
    ScriptedRandom random;
    random.script = {3, 9, 10, 1, 20, 15, 12};
    ManualClock clock(0);
    LevelGenerator generator(random, clock, kScreen);
    const auto values = generator.partLifePoints(sum, 1);
    EXPECT_EQ(values, (std::vector<int>{10, 20, 15, 12, 100 - 57}));
    EXPECT_EQ(random.ranges.size(), 7u);
}

TEST(LifeBounds, FollowTheCurrentLevelWhateverLevelIsAsked) {
    ModelFixture f;
    GlobalData& g = f.start();
    g.setCurLevel(9);
    EXPECT_EQ(g.getMinLifePointByLevel(40), 10);
    EXPECT_EQ(g.getMaxLifePointByLevel(40), 300);
    EXPECT_TRUE(g.checkLifePoint(10));
    EXPECT_TRUE(g.checkLifePoint(300));
    EXPECT_FALSE(g.checkLifePoint(9));
    EXPECT_FALSE(g.checkLifePoint(301));
    // The part draw also uses the current level's total: part 5 of level 9 sums to 300.
    int partSum = 0;
    for (int v : g.getAlienPartLifePoint(40, 5)) partSum += v;
    EXPECT_EQ(partSum, 300);
}

// The game service's passed level is taken as it comes. Far beyond level 50 the bounds
// and the part totals still hold exactly (30% of such a total does not fit an int), and
// the list is made: a bound gone negative would redraw every life value for ever.
TEST(LifeBounds, HoldForAPassedLevelFarBeyondTheLastOne) {
    const int level = 1'000'000;
    const int sum = level * 100 + 100;
    ASSERT_EQ(LevelGenerator::minLifePoint(sum), 1'000'001);
    ASSERT_EQ(LevelGenerator::maxLifePoint(sum), 30'000'030);
    SeededRandom random;
    ManualClock clock(1'700'000'000);
    LevelGenerator generator(random, clock, kScreen);
    int64_t partFive = 0;
    for (int v : generator.partLifePoints(sum, 5)) partFive += v;
    EXPECT_EQ(partFive, 30'000'030);
    int64_t total = 0;
    for (const AlienData& a : generator.createAlienVector(level, sum)) {
        EXPECT_GE(a.aLifePoint, 1'000'001);
        total += static_cast<int64_t>(a.aLifePoint);
    }
    EXPECT_EQ(total, sum);
}

TEST(LevelTotal, IsOneHundredTimesTheLevelPlusOneHundred) {
    ModelFixture f;
    GlobalData& g = f.start();
    EXPECT_EQ(g.getSumLifePoint(), 200);
    g.setCurLevel(2);
    EXPECT_EQ(g.getSumLifePoint(), 300);
    g.setCurLevel(50);
    EXPECT_EQ(g.getSumLifePoint(), 5100);
    // The profile's generator uses the current level's total and the screen it was given.
    double total = 0;
    for (const AlienData& a : g.createAlienVector(50)) {
        total += a.aLifePoint;
        EXPECT_LE(a.aPosition.x, kScreen.width);
    }
    EXPECT_EQ(total, 5100);
}

}  // namespace
}  // namespace velmora
