/*
 * Answers questions about planes, sub-weapons, bullets, aliens and prices from constant tables,
 * keeping no state between calls. Records are found by searching for the kind, while alien sizes
 * and prices are indexed by the kind's offset after a range check. Only the plane record mixes in
 * a computed figure, the damage for the level.
 */
#include "model/rule_tables.h"

#include <array>

namespace velmora::rules {
namespace {

constexpr Point2 kMWeaponStart{100, 200};
constexpr double kItemEffectSeconds = 8;

// Holds no damage column, because mweaponProp works that out from the level.
struct PlaneRow {
    int kind, index;
    double speed;
    int bulletKind;
};
constexpr std::array<PlaneRow, 5> kPlanes{{
    {MK_WEAPON01, 1, 1000, BK_MTYPE01},
    {MK_WEAPON02, 2, 2000, BK_MTYPE02},
    {MK_WEAPON03, 3, 2000, BK_MTYPE03},
    {MK_WEAPON04, 4, 2000, BK_MTYPE04},
    {MK_WEAPON05, 5, 2000, BK_MTYPE05},
}};

// The first row's bullet kind 0 is also BK_MTYPE01, so sKind, not sBType, tells whether there is a
// sub-weapon.
constexpr std::array<SWeaponProp, 4> kSubWeapons{{
    {SK_DEFAULT, 0, 0, 0},
    {SK_WEAPON01, 1, 5, BK_STYPE01},
    {SK_WEAPON02, 2, 2, BK_STYPE02},
    {SK_WEAPON03, 3, 10, BK_STYPE03},
}};

constexpr Point2 kUp{0, 1};
// Rows fill BulletProp by position, so reordering its fields silently shifts these figures.
constexpr std::array<BulletProp, 8> kBullets{{
    {BK_MTYPE01, 1, BM_TYPE01, 1000, kUp, 0, 0.15, 0, 5},
    {BK_MTYPE02, 1, BM_TYPE01, 1000, kUp, 0, 0.15, 0, 10},
    {BK_MTYPE03, 1, BM_TYPE01, 1000, kUp, 0, 0.15, 0, 10},
    {BK_MTYPE04, 1, BM_TYPE01, 1000, kUp, 0, 0.2, 0, 10},
    {BK_MTYPE05, 1, BM_TYPE01, 1000, kUp, 0, 0.2, 0, 4},
    {BK_STYPE01, 2, BM_TYPE01, 800, kUp, 0, 2, 0, 40},
    {BK_STYPE02, 3, BM_TYPE02, 0, kUp, 0, 8, 5, 0},
    {BK_STYPE03, 4, BM_TYPE03, 200, kUp, 0, 2, 0, 5},
}};

// Indexed by kind minus AK_NORMAL. Raising AK_MAX needs a new row here, or alienSizeByType reads
// past the end.
constexpr std::array<Size2, 6> kAlienSizes{{
    {84, 74}, {80, 72}, {77, 80}, {84, 60}, {58, 80}, {62, 80},
}};

// Gold per level of the profile for sub-weapons 1 to 3.
constexpr std::array<int, 3> kWeaponPricePerLevel{200, 300, 250};

constexpr int kAtkTableFirstLevel = 1;
constexpr int kAtkTableLastLevel = 100;

}  // namespace

int mweaponAtkByLevel(int level) {
    // The table ends at 1 and 100. A level the game service reports beyond it (or below it)
    // takes the nearest band: 2 below level 1, 10 above level 100.
    if (level < kAtkTableFirstLevel) level = kAtkTableFirstLevel;
    if (level > kAtkTableLastLevel) level = kAtkTableLastLevel;
    if (level < 20) return 2;  // 1-9 and 10-19 both hit for 2
    if (level >= 90) return 10;  // the last band runs 90 to 100
    // Levels 20 to 89 land here: 20 gives 3 and 89 gives 9. Without the two checks above, level 5
    // would give 1 and level 100 would give 11.
    return level / 10 + 1;
}

MWeaponProp mweaponProp(int planeKind, int level) {
    for (const PlaneRow& row : kPlanes) {
        if (row.kind == planeKind) {
            return MWeaponProp{row.kind, row.index, mweaponAtkByLevel(level), row.speed, row.bulletKind,
                               kMWeaponStart};
        }
    }
    // The kind in this record is 0, which no plane uses, so mKind shows that the lookup failed.
    return MWeaponProp{};
}

SWeaponProp sweaponProp(int subWeaponKind) {
    for (const SWeaponProp& row : kSubWeapons) {
        if (row.sKind == subWeaponKind) return row;
    }
    // Equal to the SK_DEFAULT row, so an unknown kind reads as no sub-weapon.
    return SWeaponProp{};
}

// Optional because an empty record would carry bKind 0, which is the real kind BK_MTYPE01.
std::optional<BulletProp> bulletProp(int bulletKind) {
    for (const BulletProp& row : kBullets) {
        if (row.bKind == bulletKind) return row;
    }
    return std::nullopt;
}

std::optional<double> maxDurationByKind(int itemKind) {
    if (itemKind >= IK_SUPPORT && itemKind <= IK_MAX) return kItemEffectSeconds;
    return std::nullopt;
}

Size2 alienSizeByType(int alienKind) {
    if (alienKind >= AK_NORMAL && alienKind <= AK_MAX) return kAlienSizes[alienKind - AK_NORMAL];
    return Size2{};
}

int alienMoveTypeByType(int alienKind) { return alienKind == AK_RISE ? AMK_RISE : AMK_DEFAULT; }

std::optional<int> weaponCost(int subWeaponKind, int profileLevel) {
    if (subWeaponKind < SK_WEAPON01 || subWeaponKind > SK_WEAPON03) return std::nullopt;
    // Sub-weapon 2 at level 10 costs 300 * 10 = 3000. The level is not checked, so level 0 gives a
    // price of 0.
    return kWeaponPricePerLevel[subWeaponKind - SK_WEAPON01] * profileLevel;
}

// Integer division: level 9 gives 0, level 10 gives 1.
int planeMaxLevel(int level) { return level / 10; }

}  // namespace velmora::rules
