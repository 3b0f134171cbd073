/*
 * Computes prices, gold limits and accrual figures from an item name or a level, and tests gold
 * amounts against fixed lists. All of it is stateless. The level formulas pass the stored level
 * through effectiveLevel first, so a level of 0 is priced as level 1 and not as free. The limits
 * build on one another: battleGoldLimit on levelLifeTotal, accrualCollectLimit on accrualCap and
 * accrualStep.
 */
#include "server/game_rules.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmora::server {
namespace {

// Sub-weapon prices per level, for kinds 1, 2 and 3.
constexpr std::array<int64_t, 3> kLootPricePerLevel = {200, 300, 250};
// Same order as kLootPricePerLevel: an item's position here picks its price there.
constexpr std::array<std::string_view, 3> kLootItems = {"weapon01", "weapon02", "weapon03"};
constexpr std::string_view kStaminaItem = "体力";
constexpr std::string_view kReviveItem = "复活";
// Stamina costs a flat price up to this level, then a price per level.
constexpr int64_t kStaminaFlatUpToLevel = 10;
constexpr int64_t kStaminaFlatPrice = 1000;
constexpr int64_t kStaminaPricePerLevel = 120;
constexpr int64_t kRevivePricePerLevel = 50;
constexpr int64_t kLifePerLevel = 100;
constexpr int64_t kLifeBase = 100;
// The gold item doubles what a destroyed alien pays.
constexpr int64_t kGoldItemFactor = 2;
constexpr int64_t kAccrualCapPerLevel = 200;
constexpr int64_t kAccrualLevelsPerStep = 10;
constexpr int64_t kAccrualMaxStep = 5;
constexpr std::array<int64_t, 7> kSignInGold = {800, 1200, 2000, 4800, 5600, 6800, 12888};
constexpr std::array<int64_t, 3> kPackageGold = {7000, 15000, 28888};

}  // namespace

int64_t GameRules::effectiveLevel(int64_t storedLevel) { return std::max(storedLevel, kMinLevel); }

// The kind is the array position plus one, which leaves 0 free to mean no match.
int GameRules::lootKindOf(std::string_view item) {
    for (size_t i = 0; i < kLootItems.size(); ++i) {
        if (item == kLootItems[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool GameRules::isStaminaItem(std::string_view item) { return item == kStaminaItem; }

std::optional<int64_t> GameRules::itemPrice(std::string_view item, int64_t level) {
    int64_t l = effectiveLevel(level);
    // Kinds start at 1, so one is taken off for the index: weapon02 at level 3 is kind 2, 300 * 3
    // = 900.
    if (int kind = lootKindOf(item); kind != 0) return kLootPricePerLevel[kind - 1] * l;
    if (item == kStaminaItem) {
        // Level 10 still pays the flat 1000; level 11 pays 120 * 11 = 1320.
        return l <= kStaminaFlatUpToLevel ? kStaminaFlatPrice : kStaminaPricePerLevel * l;
    }
    if (item == kReviveItem) return kRevivePricePerLevel * l;
    return std::nullopt;
}

int64_t GameRules::levelLifeTotal(int64_t level) { return kLifePerLevel * effectiveLevel(level) + kLifeBase; }

int64_t GameRules::battleGoldLimit(int64_t level) { return kGoldItemFactor * levelLifeTotal(level); }

int64_t GameRules::accrualStep(int64_t level) {
    // 1 gold up to level 10, 2 for 11 to 20, ... 5 above 40.
    int64_t band = (effectiveLevel(level) - 1) / kAccrualLevelsPerStep + 1;
    // Without this bound level 51 would give 50 / 10 + 1 = 6.
    return std::min(band, kAccrualMaxStep);
}

int64_t GameRules::accrualCap(int64_t level) { return kAccrualCapPerLevel * effectiveLevel(level); }

// At level 12 this is 2400 + 2 = 2402.
int64_t GameRules::accrualCollectLimit(int64_t level) { return accrualCap(level) + accrualStep(level); }

bool GameRules::isSignInAmount(int64_t amount) {
    return std::find(kSignInGold.begin(), kSignInGold.end(), amount) != kSignInGold.end();
}

bool GameRules::isGoldPackage(int64_t amount) {
    return std::find(kPackageGold.begin(), kPackageGold.end(), amount) != kPackageGold.end();
}

}  // namespace velmora::server
