#pragma once
// What the service holds for one player, and what a change of it looks like. The rules of
// the game operations work on this plain record; the store loads it, lets a rule change it,
// and writes back the record together with one ledger row per balance that moved.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/presented_token.h"

namespace velmora::server {

inline constexpr int kLootKinds = 3;

struct AccountState {
    int64_t uid = 0;
    int64_t coin = 0;
    int64_t power = 0;
    // The moment from which the next refill point is counted.
    int64_t powerTimeMs = 0;
    int64_t level = 1;
    std::array<int64_t, kLootKinds> loot{};
    // Stamina purchases paid for with gold whose 20 points have not been granted yet.
    int64_t powerCredits = 0;
    // Where the account's battle stands (BattleFlags bits): a battle's rewards are paid
    // only for a battle that a stamina spend started, once each.
    int64_t battleFlags = 0;
    // When accrued gold was last collected (the account's opening before the first time).
    int64_t collectTimeMs = 0;
    // The most recent sign-in claims, oldest first, at most EconomyRules::kRemembered.
    std::vector<int64_t> signInTimesMs;
};

// Bits of AccountState::battleFlags.
struct BattleFlags {
    static constexpr int64_t kPlaying = 1;        // stamina spent, gold not yet paid
    static constexpr int64_t kWinPowerDue = 2;    // a won battle's 5 stamina not yet granted
    static constexpr int64_t kWinLevelDue = 4;    // a won battle's level rise not yet saved
};

// An answer of the service: the HTTP status and the JSON body.
struct ApiAnswer {
    int status = 200;
    nlohmann::json body;
};

// What a rule decides for a change: apply it (the record as changed is written and the
// answer is remembered under the request id) or refuse it (nothing is written).
struct RuleOutcome {
    bool apply = false;
    ApiAnswer answer;
};

using AccountRule = std::function<RuleOutcome(AccountState& state)>;

struct ChangeRequest {
    int64_t uid = 0;
    std::string path;
    // The remark written into the ledger rows of this change.
    std::string remark;
    // Empty when the client sent no X-Request-Id.
    std::string requestId;
    int64_t nowMs = 0;
    // The change runs only for the holder of the account's token; any other gets 401.
    PresentedToken token;
};

}  // namespace velmora::server
