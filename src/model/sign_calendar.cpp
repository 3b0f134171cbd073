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

int signDayPass(const Clock& clock, int64_t later, int64_t earlier) {
    const LocalTime late = clock.localTime(localMidnight(clock, later));
    const LocalTime early = clock.localTime(localMidnight(clock, earlier));
    // Both are midnights, so minutes and seconds are zero. The hour is too, except on a date
    // whose summer time begins at midnight: its first hour is 01:00.
    int hour = late.hour - early.hour;
    if (late.isDst) hour -= 1;
    if (early.isDst) hour += 1;
    int borrow = 0;
    if (hour < 0) borrow = 1;
    int days = late.day - early.day - borrow;
    if (days < 0) days += daysInMonth(early.year, early.month);
    return days;
}

}  // namespace velmora
