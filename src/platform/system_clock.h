#pragma once
// The machine's clock: wall time from the system, the calendar of the player's time zone
// (TZ or /etc/localtime) with its daylight-saving flag. The "%c" text is written in the C
// locale ("Wed Dec 23 08:16:48 2026") whatever locale the process runs in, so the dates the
// game reports to its services read the same on every machine.
#include "platform/clock.h"

namespace velmora {

class SystemClock : public Clock {
public:
    // Reads the time-zone setting once; a change of TZ later needs a new clock.
    SystemClock();

    int64_t nowSeconds() const override;
    LocalTime localTime(int64_t seconds) const override;
    std::string dateTimeText(int64_t seconds) const override;
};

}  // namespace velmora
