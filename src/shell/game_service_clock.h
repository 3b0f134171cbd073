#pragma once
// The embedded game service's clock is the game's own: with --start-time or --fixed-dt the
// service's refills and ledger times follow the game's time, not the machine's, so a
// scripted run meets the same stamina and gold every time.
#include "platform/clock.h"
#include "server/server_clock.h"

namespace velmora::shell {

class GameServiceClock : public server::ServerClock {
public:
    // The clock must outlive the service (the runtime stops the service first).
    explicit GameServiceClock(const Clock& clock) : clock_(clock) {}
    int64_t nowMillis() const override { return clock_.nowMillis(); }

private:
    const Clock& clock_;
};

}  // namespace velmora::shell
