#include "model/sign_calendar.h"

namespace velmora {
namespace {

constexpr int64_t kSecondsPerHour = 3600;
constexpr int kHoursPerDay = 24;

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int64_t localMidnight(const Clock& clock, int64_t seconds) {
    const LocalTime t = clock.localTime(seconds);
    int64_t midnight = seconds - (t.hour * kSecondsPerHour + t.minute * 60 + t.second);
    // A daylight-saving change between midnight and the time shifts the guess by an hour.
    const LocalTime m = clock.localTime(midnight);
    if (m.hour == kHoursPerDay - 1) midnight += kSecondsPerHour;
    else if (m.hour == 1) midnight -= kSecondsPerHour;
    return midnight;
}

bool sameLocalDate(const Clock& clock, int64_t a, int64_t b) {
    const LocalTime x = clock.localTime(a);
    const LocalTime y = clock.localTime(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

bool localDateBefore(const Clock& clock, int64_t a, int64_t b) {
    const LocalTime x = clock.localTime(a);
    const LocalTime y = clock.localTime(b);
    if (x.year != y.year) return x.year < y.year;
    if (x.month != y.month) return x.month < y.month;
    return x.day < y.day;
}

int signDayPass(const Clock& clock, int64_t later, int64_t earlier) {
    // The dates alone: hours never borrow, so the midnight of a date in summer time (an
    // hour off the standard-time midnight before it) cannot take a day off the count.
    const LocalTime late = clock.localTime(later);
    const LocalTime early = clock.localTime(earlier);
    int days = late.day - early.day;
    if (days < 0) days += daysInMonth(early.year, early.month);
    return days;
}

}  // namespace velmora
