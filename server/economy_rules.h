#pragma once
// What ties the rewards of the economy to play, as far as the requests the game sends allow:
// a battle's rewards need a battle that a stamina spend started and that was not yet
// rewarded; accrued gold is bounded by the time since the last collection; sign-in gold is
// bounded by how often calendar days can pass in any time zone.
#include <cstdint>
#include <vector>

namespace velmora::server {

class EconomyRules {
public:
    // One accrual step of the hub's panel.
    static constexpr int64_t kAccrualStepMs = 5000;
    // The panel adds a step at once each time the hub opens and may round its catch-up
    // either way, so an honest collection can carry up to this many steps per step of time.
    static constexpr int64_t kAccrualSlackFactor = 2;

    // The most accrued gold a collection at nowMs may credit, after one at lastCollectMs.
    static int64_t accrualAllowance(int64_t level, int64_t lastCollectMs, int64_t nowMs);

    // A device's calendar can pass two dates within 24 hours (claiming just before and just
    // after midnight, or after moving across time zones), but no more than eight in seven days.
    static constexpr int kSignInsPerDay = 2;
    static constexpr int kSignInsPerWeek = 8;
    static constexpr int64_t kDayMs = 24LL * 3600 * 1000;
    static constexpr int64_t kWeekMs = 7 * kDayMs;
    // How many past claims an account keeps: enough to judge the weekly bound.
    static constexpr std::size_t kRemembered = kSignInsPerWeek;

    // Whether another sign-in claim at nowMs fits the bounds, given earlier claims.
    static bool signInAllowed(const std::vector<int64_t>& claimsMs, int64_t nowMs);
    // Adds a claim, keeping the most recent kRemembered.
    static void recordSignIn(std::vector<int64_t>& claimsMs, int64_t nowMs);
};

}  // namespace velmora::server
