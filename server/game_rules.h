#pragma once
// The game's own prices and amounts, as the client computes them, so the service can tell
// an honest request from a made-up one. Every level formula uses the account's passed
// level, raised to at least 1 as the game does.
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::server {

class GameRules {
public:
    static constexpr int64_t kMinLevel = 1;
    static constexpr int64_t kMaxLevel = 50;
    static constexpr int64_t kStartCoin = 60;
    static constexpr int64_t kStartPower = 60;
    static constexpr int64_t kPowerRefillCap = 60;
    static constexpr int64_t kPowerRefillMs = 300'000;
    static constexpr int64_t kGameCost = 5;
    static constexpr int64_t kGamePassPower = 5;
    static constexpr int64_t kBoughtPower = 20;
    // Largest whole-number amount any request may carry; anything above is bad input.
    static constexpr int64_t kMaxAmount = 1'000'000'000;
    static constexpr int64_t kMaxLootStock = 1'000'000;

    static int64_t effectiveLevel(int64_t storedLevel);

    // Gold price of one piece of a shop item at a level, or nothing for an unknown item.
    static std::optional<int64_t> itemPrice(std::string_view item, int64_t level);
    // The sub-weapon kind (1 to 3) an item name buys, or 0 for items that are not sub-weapons.
    static int lootKindOf(std::string_view item);
    static bool isStaminaItem(std::string_view item);

    // Life of all 25 aliens of a level: what a battle can pay, twice over under the gold item.
    static int64_t levelLifeTotal(int64_t level);
    static int64_t battleGoldLimit(int64_t level);
    // Accrued gold: per 5-second step, and the cap the panel holds.
    static int64_t accrualStep(int64_t level);
    static int64_t accrualCap(int64_t level);
    // The most an honest collect can carry: the cap plus the one step a frame may add past it.
    static int64_t accrualCollectLimit(int64_t level);
    static bool isSignInAmount(int64_t amount);
    static bool isGoldPackage(int64_t amount);
};

}  // namespace velmora::server
