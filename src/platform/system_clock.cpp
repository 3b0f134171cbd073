/*
 * Reads wall time in whole seconds and breaks seconds down into local calendar time, through one
 * helper for both the fields and the text.
 */
#include "platform/system_clock.h"

#include <chrono>
#include <ctime>

namespace velmora {
namespace {

std::tm brokenDown(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

// localtime_r, unlike localtime, is not required to read the zone setting itself.
SystemClock::SystemClock() { tzset(); }

int64_t SystemClock::nowSeconds() const {
    using namespace std::chrono;
    // Whole seconds, rounded down, also for times before the epoch.
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

LocalTime SystemClock::localTime(int64_t seconds) const {
    return localTimeOf(brokenDown(seconds));
}

std::string SystemClock::dateTimeText(int64_t seconds) const {
    return cLocaleDateTimeText(brokenDown(seconds));
}

}  // namespace velmora
