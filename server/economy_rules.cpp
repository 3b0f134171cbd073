#include "server/economy_rules.h"

#include <algorithm>

#include "server/game_rules.h"

namespace velmora::server {

int64_t EconomyRules::accrualAllowance(int64_t level, int64_t lastCollectMs, int64_t nowMs) {
    int64_t elapsed = std::max<int64_t>(0, nowMs - lastCollectMs);
    // Counted in whole steps, so a burst of collections a moment apart credits nothing.
    int64_t steps = elapsed * kAccrualSlackFactor / kAccrualStepMs;
    int64_t limit = GameRules::accrualCollectLimit(level);
    int64_t step = GameRules::accrualStep(level);
    if (steps >= limit / step + 1) return limit;
    return std::min(limit, steps * step);
}

bool EconomyRules::signInAllowed(const std::vector<int64_t>& claimsMs, int64_t nowMs) {
    int inDay = 0;
    int inWeek = 0;
    for (int64_t claim : claimsMs) {
        // A claim stamped after now (the clock went back) counts as recent.
        int64_t age = nowMs - claim;
        if (age < kDayMs) ++inDay;
        if (age < kWeekMs) ++inWeek;
    }
    return inDay < kSignInsPerDay && inWeek < kSignInsPerWeek;
}

void EconomyRules::recordSignIn(std::vector<int64_t>& claimsMs, int64_t nowMs) {
    claimsMs.push_back(nowMs);
    if (claimsMs.size() > kRemembered) claimsMs.erase(claimsMs.begin(), claimsMs.end() - kRemembered);
}

}  // namespace velmora::server
