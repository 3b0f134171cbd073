#pragma once
// The calendar sums behind the seven-day sign-in.
#include <cstdint>

#include "platform/clock.h"

namespace velmora {

// Days passed from the date of `earlier` to the date of `later`, as the sign-in counts them:
// both are taken to local midnight and their fields are subtracted with borrows, so only
// the day of month counts (5 March to 7 April is 2) and a later midnight in daylight-saving
// time counts an hour less. Never negative.
int signDayPass(const Clock& clock, int64_t later, int64_t earlier);

// Seconds of the local midnight that begins the date of `seconds`.
int64_t localMidnight(const Clock& clock, int64_t seconds);

// Days of a month of a year in the Gregorian calendar.
int daysInMonth(int year, int month);

// True when two times fall on the same local calendar date.
bool sameLocalDate(const Clock& clock, int64_t a, int64_t b);

}  // namespace velmora
