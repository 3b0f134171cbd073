#pragma once
// Stamina refills by one point every five minutes up to 60, computed from the stored
// amount and the time its refill clock started; nothing ticks, so the refill also happens
// while the service is down.
#include <cstdint>

namespace velmora::server {

struct StaminaView {
    int64_t power = 0;
    // Where the refill clock stands afterwards.
    int64_t powerTimeMs = 0;
    // Milliseconds until the next point; a full interval while at or above the cap.
    int64_t nextPointMs = 0;
};

class StaminaRefill {
public:
    // The stamina at a moment, from what was stored. At or above the cap the clock is held
    // at now, so the first point after a spend comes a full interval after the spend.
    static StaminaView at(int64_t storedPower, int64_t powerTimeMs, int64_t nowMs);
};

}  // namespace velmora::server
