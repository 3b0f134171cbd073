/*
 * Derives the current stamina by integer division of the elapsed time and stores nothing itself,
 * so a caller must save power and powerTimeMs together.
 */
#include "server/stamina_refill.h"

#include <algorithm>

#include "server/game_rules.h"

namespace velmora::server {

StaminaView StaminaRefill::at(int64_t storedPower, int64_t powerTimeMs, int64_t nowMs) {
    constexpr int64_t interval = GameRules::kPowerRefillMs;
    constexpr int64_t cap = GameRules::kPowerRefillCap;
    StaminaView view;
    // An amount above the cap is kept, not trimmed.
    if (storedPower >= cap) {
        view.power = storedPower;
        view.powerTimeMs = nowMs;
        view.nextPointMs = interval;
        return view;
    }
    // A clock set back must not push the next point further away than one interval.
    int64_t start = std::min(powerTimeMs, nowMs);
    int64_t elapsed = nowMs - start;
    int64_t points = elapsed / interval;
    if (storedPower + points >= cap) {
        view.power = cap;
        view.powerTimeMs = nowMs;
        view.nextPointMs = interval;
        return view;
    }
    view.power = storedPower + points;
    // Moves by whole intervals only, keeping the remainder: with a 300000 ms interval, 720000 ms
    // elapsed gives 2 points, moves the clock 600000 and leaves 180000 to wait.
    view.powerTimeMs = start + points * interval;
    view.nextPointMs = interval - (elapsed - points * interval);
    return view;
}

}  // namespace velmora::server
