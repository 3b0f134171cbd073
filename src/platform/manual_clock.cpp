/*
 * Reads a shifted time as UTC to get local fields or text: with an offset of 3600, second 0 reads
 * as 01:00.
 */
#include "platform/manual_clock.h"

#include <ctime>

namespace velmora {

LocalTime ManualClock::localTime(int64_t seconds) const {
    std::time_t shifted = static_cast<std::time_t>(seconds + offset_);
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    LocalTime t = localTimeOf(tm);
    // Only marks the result; no hour moves.
    t.isDst = dst_;
    return t;
}

std::string ManualClock::dateTimeText(int64_t seconds) const {
    std::time_t shifted = static_cast<std::time_t>(seconds + offset_);
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    return cLocaleDateTimeText(tm);
}

}  // namespace velmora
