/*
 * Converts an already broken-down time into the game's calendar fields or fixed-form text, reading
 * neither the system clock nor the user's locale.
 */
#include "platform/clock.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace velmora {

LocalTime localTimeOf(const std::tm& tm) {
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    // tm_isdst is negative when unknown, which counts here as no daylight saving.
    t.isDst = tm.tm_isdst > 0;
    return t;
}

std::string cLocaleDateTimeText(const std::tm& tm) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&tm, "%c");
    return out.str();
}

}  // namespace velmora
