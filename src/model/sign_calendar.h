#pragma once
// The calendar sums behind the seven-day sign-in.
#include <cstdint>

#include "platform/clock.h"

namespace velmora {

// Days passed from the local date of `earlier` to the local date of `later`, as the sign-in
// counts them: the days of month are subtracted, borrowing the earlier date's month when
// negative, so whole months do not count (5 March to 7 April is 2). Only calendar dates
// count, so a change of summer time between the two changes nothing. Never negative: a
// later date before the earlier one is for the caller to notice (localDateBefore).
int signDayPass(const Clock& clock, int64_t later, int64_t earlier);

// True when the local calendar date of `a` comes before that of `b` (a clock set back).
bool localDateBefore(const Clock& clock, int64_t a, int64_t b);

// Seconds of the local midnight that begins the date of `seconds`.
int64_t localMidnight(const Clock& clock, int64_t seconds);

// Days of a month of a year in the Gregorian calendar.
int daysInMonth(int year, int month);

// True when two times fall on the same local calendar date.
bool sameLocalDate(const Clock& clock, int64_t a, int64_t b);

}  // namespace velmora
