#include "platform/system_clock.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace velmora {
namespace {

std::tm brokenDown(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

SystemClock::SystemClock() { tzset(); }

int64_t SystemClock::nowSeconds() const {
    using namespace std::chrono;
    // Whole seconds, rounded down, also for times before the epoch.
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

LocalTime SystemClock::localTime(int64_t seconds) const {
    std::tm tm = brokenDown(seconds);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    t.isDst = tm.tm_isdst > 0;
    return t;
}

std::string SystemClock::dateTimeText(int64_t seconds) const {
    std::tm tm = brokenDown(seconds);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&tm, "%c");
    return out.str();
}

}  // namespace velmora
