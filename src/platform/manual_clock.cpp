#include "platform/manual_clock.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace velmora {

LocalTime ManualClock::localTime(int64_t seconds) const {
    std::time_t shifted = static_cast<std::time_t>(seconds + offset_);
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    t.isDst = dst_;
    return t;
}

std::string ManualClock::dateTimeText(int64_t seconds) const {
    std::time_t shifted = static_cast<std::time_t>(seconds + offset_);
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    // The C locale's form, as the system clock writes it.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&tm, "%c");
    return out.str();
}

}  // namespace velmora
