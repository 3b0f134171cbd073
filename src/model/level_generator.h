#pragma once
// Builds a level's 25 alien records. The random source is seeded with the current time in
// whole seconds, all life values are drawn first (parts 1 to 5, five values each), then
// every alien takes exactly five draws: kind, x, speed, direction x, direction y. So the
// same second and level always give the same list.
#include <cstdint>
#include <vector>

#include "model/rules.h"
#include "platform/clock.h"
#include "platform/random_source.h"

namespace velmora {

// What a level allows: the highest alien kind drawn and the width of the speed draw.
struct LevelBand {
    int maxKind = 0;
    int speedWidth = 0;
};

class LevelGenerator {
public:
    // Every speed draw lies above this.
    static constexpr int kSpeedBase = 80;
    static constexpr int kPartCount = 5;
    static constexpr int kAliensPerPart = 5;

    LevelGenerator(RandomSource& random, const Clock& clock, Size2 screen);

    static LevelBand bandForLevel(int level);
    // The share of the level total held by each part, in percent: 10, 20, 20, 20, 30.
    static int partPercent(int part);
    // Shares are worked out in 64 bits: a passed level the game service reports is taken as
    // it comes, and 30 times a large level total does not fit an int.
    static int percentOf(int sumLife, int percent) {
        return static_cast<int>(static_cast<int64_t>(sumLife) * percent / 100);
    }
    static int minLifePoint(int sumLife) { return percentOf(sumLife, 1); }   // 1% of the total
    static int maxLifePoint(int sumLife) { return percentOf(sumLife, 30); }  // 30% of the total
    static bool checkLifePoint(int value, int sumLife);

    // The list for a level whose kinds and speeds follow `level` and whose life adds up to
    // sumLife (a multiple of 100).
    std::vector<AlienData> createAlienVector(int level, int sumLife);
    // Five values summing to the part's total (no seeding: draws from where the source is).
    std::vector<int> partLifePoints(int sumLife, int part);
    // Appends the five values of a part with the given total to `values`.
    void drawPartValues(std::vector<int>& values, int partTotal, int sumLife);

private:
    RandomSource& random_;
    const Clock& clock_;
    Size2 screen_;
};

}  // namespace velmora
