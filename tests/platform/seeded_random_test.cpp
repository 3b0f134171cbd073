// The seeded random source: a seed fixes every later draw, and draws stay in their ranges.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/seeded_random.h"

namespace velmora {
namespace {

// Takes whole numbers at even places and reals at odd ones, all stored as double, so a single
// comparison covers both kinds of draw and their order.
std::vector<double> draws(SeededRandom& random, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(i % 2 ? random.realZeroToOne() : random.wholeFromOneTo(1000));
    return out;
}

TEST(SeededRandom, TheSameSeedGivesTheSameDrawsAndReseedingStartsThemOver) {
    SeededRandom a(42), b(42), c(43);
    auto first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    a.seed(42);
    EXPECT_EQ(draws(a, 50), first);
}

TEST(SeededRandom, WholeNumbersCoverOneToNAndRealsStayBelowOne) {
    SeededRandom random(7);
    for (int n : {2, 3, 7, 100}) {
        SCOPED_TRACE(n);
        std::set<int> seen;
        // About 200 draws fall on each value, so a missing one means a wrong range rather than bad
        // luck, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 200 * n; ++i) {
            int v = random.wholeFromOneTo(n);
            ASSERT_GE(v, 1);
            ASSERT_LE(v, n);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), n);
    }
    for (int i = 0; i < 10000; ++i) {
        double r = random.realZeroToOne();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(SeededRandom, ADrawFromOneToOneStillUsesUpADraw) {
    SeededRandom a(9), b(9);
    EXPECT_EQ(a.wholeFromOneTo(1), 1);
    // An upper bound of 0 also gives 1. These two calls must advance the source by two draws,
    // matching the two reals taken from b, or the final comparison fails.
    EXPECT_EQ(a.wholeFromOneTo(0), 1);
    b.realZeroToOne();
    b.realZeroToOne();
    EXPECT_EQ(a.realZeroToOne(), b.realZeroToOne());
}

}  // namespace
}  // namespace velmora
