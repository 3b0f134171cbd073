#pragma once
// The game's lookup tables as plain functions of a kind and, where the figure follows the
// level, of that level. GlobalData answers the same questions for the level it holds.
#include <optional>

#include "model/rules.h"

namespace velmora::rules {

// Main-gun damage per hit, the same for all five planes.
int mweaponAtkByLevel(int level);

// A plane's record at the given level; an unknown kind gives an empty record.
MWeaponProp mweaponProp(int planeKind, int level);
// A sub-weapon's record; an unknown kind gives an empty record.
SWeaponProp sweaponProp(int subWeaponKind);
// A bullet kind's record; an unknown kind gives none.
std::optional<BulletProp> bulletProp(int bulletKind);

// Full seconds of an item effect; kind 0 (and anything outside 1..IK_MAX) has none.
std::optional<double> maxDurationByKind(int itemKind);

// Nominal size of an alien kind; an unknown kind gives 0 by 0.
Size2 alienSizeByType(int alienKind);
int alienMoveTypeByType(int alienKind);

// A sub-weapon's price at a given level of the profile; SK_DEFAULT and unknown kinds have none.
std::optional<int> weaponCost(int subWeaponKind, int profileLevel);

// How many planes beyond the first the level unlocks: the whole part of level / 10.
int planeMaxLevel(int level);

}  // namespace velmora::rules
