#include "model/level_generator.h"

#include <array>

#include "model/rule_tables.h"

namespace velmora {
namespace {

struct BandRow {
    int lastLevel;  // the band holds levels up to this one
    LevelBand band;
};
// Level 41 and above draw from every kind, rising aliens included.
constexpr std::array<BandRow, 4> kBands{{
    {10, {AK_FISSION, 40}},
    {20, {AK_EXPAND, 60}},
    {30, {AK_SPEED, 100}},
    {40, {AK_DRAG, 120}},
}};
constexpr LevelBand kTopBand{AK_RISE, 150};

constexpr std::array<int, LevelGenerator::kPartCount> kPartPercent{10, 20, 20, 20, 30};
constexpr int kSpeedAlienFactor = 2;

}  // namespace

LevelGenerator::LevelGenerator(RandomSource& random, const Clock& clock, Size2 screen)
    : random_(random), clock_(clock), screen_(screen) {}

LevelBand LevelGenerator::bandForLevel(int level) {
    for (const BandRow& row : kBands) {
        if (level <= row.lastLevel) return row.band;
    }
    return kTopBand;
}

int LevelGenerator::partPercent(int part) {
    if (part < 1 || part > kPartCount) return 0;
    return kPartPercent[part - 1];
}

bool LevelGenerator::checkLifePoint(int value, int sumLife) {
    return value >= minLifePoint(sumLife) && value <= maxLifePoint(sumLife);
}

void LevelGenerator::drawPartValues(std::vector<int>& values, int partTotal, int sumLife) {
    int remainder = partTotal;
    // The first four slots draw up to a fifth of the part; a draw under the lower bound is
    // thrown away and drawn again. The fifth slot takes what is left, so the part is exact.
    const int drawTop = partTotal / kAliensPerPart;
    for (int slot = 1; slot < kAliensPerPart; ++slot) {
        int d = random_.wholeFromOneTo(drawTop);
        while (!checkLifePoint(d, sumLife)) d = random_.wholeFromOneTo(drawTop);
        values.push_back(d);
        remainder -= d;
    }
    values.push_back(remainder);
}

std::vector<int> LevelGenerator::partLifePoints(int sumLife, int part) {
    std::vector<int> values;
    values.reserve(kAliensPerPart);
    drawPartValues(values, percentOf(sumLife, partPercent(part)), sumLife);
    return values;
}

std::vector<AlienData> LevelGenerator::createAlienVector(int level, int sumLife) {
    std::vector<AlienData> aliens(ALIEN_MAX);
    for (int i = 0; i < ALIEN_MAX; ++i) aliens[i].aIndex = i + 1;

    random_.seed(static_cast<uint64_t>(clock_.nowSeconds()));

    std::vector<int> life;
    life.reserve(ALIEN_MAX);
    for (int part = 1; part <= kPartCount; ++part) {
        drawPartValues(life, percentOf(sumLife, partPercent(part)), sumLife);
    }

    const LevelBand band = bandForLevel(level);
    const int width = static_cast<int>(screen_.width);
    for (int i = 0; i < ALIEN_MAX; ++i) {
        AlienData& a = aliens[i];
        a.aKind = random_.wholeFromOneTo(band.maxKind);
        const int x = random_.wholeFromOneTo(width);
        a.aPosition = Point2{static_cast<double>(x), screen_.height};
        a.aSize = rules::alienSizeByType(a.aKind);
        a.aMoveType = rules::alienMoveTypeByType(a.aKind);
        a.speed = random_.wholeFromOneTo(band.speedWidth) + kSpeedBase;
        // Two draws that can only give 1: they keep every alien at five draws.
        const int dx = random_.wholeFromOneTo(1);
        const int dy = random_.wholeFromOneTo(1);
        if (a.aMoveType == AMK_RISE) {
            a.aDirector = Point2{static_cast<double>(dx), static_cast<double>(-dy)};
            a.aPosition.y = 0;  // rising aliens enter at the bottom edge
        } else {
            a.aDirector = Point2{static_cast<double>(dx), static_cast<double>(dy)};
        }
        if (a.aKind == AK_SPEED) a.speed *= kSpeedAlienFactor;
        a.aLifePoint = life[i];
    }
    return aliens;
}

}  // namespace velmora
