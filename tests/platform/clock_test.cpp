// The system clock's calendar in a zone with daylight-saving time, its "%c" text, and the
// settable clock the game's tests use.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/manual_clock.h"
#include "platform/system_clock.h"
#include "temp_folder.h"

namespace velmora {
namespace {

// Central European time written out as a POSIX rule, so the test needs no zone database:
// UTC+1, and UTC+2 from the last Sunday of March 02:00 to the last Sunday of October 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class SystemClockInZone : public ::testing::Test {
protected:
    SystemClockInZone() : tz_("TZ", kCentralEurope) { tzset(); }
    ~SystemClockInZone() override { tzset(); }
    test::ScopedEnv tz_;
};

struct CalendarCase {
    int64_t utcSeconds;
    LocalTime expected;
};

TEST_F(SystemClockInZone, LocalCalendarFollowsDaylightSavingAcrossBothChanges) {
    const CalendarCase cases[] = {
        {1768478400, {2026, 1, 15, 13, 0, 0, 4, false}},   // winter noon UTC
        {1783166400, {2026, 7, 4, 14, 0, 0, 6, true}},     // summer noon UTC
        {1774745999, {2026, 3, 29, 1, 59, 59, 0, false}},  // last second of winter time
        {1774746000, {2026, 3, 29, 3, 0, 0, 0, true}},     // clocks jump from 02:00 to 03:00
        {1792889999, {2026, 10, 25, 2, 59, 59, 0, true}},  // last second of summer time
        {1792890000, {2026, 10, 25, 2, 0, 0, 0, false}},   // 03:00 falls back to 02:00
        {0, {1970, 1, 1, 1, 0, 0, 4, false}},
    };
    SystemClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utcSeconds);
        LocalTime t = clock.localTime(c.utcSeconds);
        EXPECT_EQ(t.year, c.expected.year);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        EXPECT_EQ(t.weekday, c.expected.weekday);
        EXPECT_EQ(t.isDst, c.expected.isDst);
    }
}

TEST_F(SystemClockInZone, DateTimeTextIsTheCLocaleFormOfLocalTime) {
    SystemClock clock;
    EXPECT_EQ(clock.dateTimeText(1783166400), "Sat Jul  4 14:00:00 2026");
    EXPECT_EQ(clock.dateTimeText(1768478400), "Thu Jan 15 13:00:00 2026");
}

// The precise real-time clock, in whole seconds. Not time(): glibc reads that from the
// coarse clock, which lags the precise one by up to a scheduler tick, so just past a second
// boundary time() taken after nowSeconds() can still show the second before.
int64_t realTimeSeconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec);
}

TEST(SystemClock, NowIsTheSystemTimeInWholeSeconds) {
    SystemClock clock;
    int64_t before = realTimeSeconds();
    int64_t now = clock.nowSeconds();
    int64_t after = realTimeSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(ManualClock, ShowsTheUtcCalendarShiftedByItsOffsetAndMovesOnlyWhenTold) {
    ManualClock clock(1783166400, 8 * 3600);
    EXPECT_EQ(clock.nowSeconds(), 1783166400);
    clock.advance(30);
    EXPECT_EQ(clock.nowSeconds(), 1783166430);
    LocalTime t = clock.localTime(clock.nowSeconds());
    EXPECT_EQ(t.hour, 20);
    EXPECT_EQ(t.second, 30);
    EXPECT_FALSE(t.isDst);
    EXPECT_EQ(clock.dateTimeText(clock.nowSeconds()), "Sat Jul  4 20:00:30 2026");
    clock.setUtcOffset(-13 * 3600);  // back past midnight: the date changes too
    t = clock.localTime(clock.nowSeconds());
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.hour, 23);
    clock.setDst(true);
    EXPECT_TRUE(clock.localTime(0).isDst);
}

}  // namespace
}  // namespace velmora
