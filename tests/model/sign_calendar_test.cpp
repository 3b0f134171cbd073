// The seven-day sign-in calendar: counting days passed, bringing the cycle up to today,
// missed days and new cycles.
#include <gtest/gtest.h>

#include "model/profile_keys.h"
#include "model/sign_calendar.h"
#include "model_fixture.h"

namespace velmora {
namespace {

using testing::ModelFixture;
using testing::wallTime;

// Two moments in seconds and the number of days the calendar must count between them.
struct DayPassCase {
    const char* what;
    int64_t earlier;
    int64_t later;
    int days;
};

inline void PrintTo(const DayPassCase& c, std::ostream* os) { *os << c.what; }

class DayPass : public ::testing::TestWithParam<DayPassCase> {};

// The clock is never set, as both moments are passed in and it only turns seconds into local
// dates.
TEST_P(DayPass, CountsOnlyTheDayOfMonth) {
    ManualClock clock;
    const DayPassCase& c = GetParam();
    // The function takes the later moment first, while the cases list the earlier one first.
    EXPECT_EQ(signDayPass(clock, c.later, c.earlier), c.days) << c.what;
}

// Where the later day of the month is the smaller, the length of the earlier month is added: 2 +
// 31 - 30 = 3 for January to February, 1 + 29 - 28 = 2 in a leap year. Whole months are not
// counted, so 5 March to 7 April gives 7 - 5 = 2.
INSTANTIATE_TEST_SUITE_P(
    Dates, DayPass,
    ::testing::Values(DayPassCase{"same day", wallTime(2027, 3, 5, 0, 0), wallTime(2027, 3, 5, 23, 59), 0},
                      DayPassCase{"a minute across midnight", wallTime(2027, 3, 5, 23, 59),
                                  wallTime(2027, 3, 6, 0, 0), 1},
                      DayPassCase{"30 January to 2 February", wallTime(2027, 1, 30, 12, 0),
                                  wallTime(2027, 2, 2, 8, 0), 3},
                      DayPassCase{"5 March to 7 April", wallTime(2027, 3, 5, 9, 0), wallTime(2027, 4, 7, 9, 0), 2},
                      DayPassCase{"28 February to 1 March", wallTime(2027, 2, 28, 9, 0),
                                  wallTime(2027, 3, 1, 9, 0), 1},
                      DayPassCase{"28 February to 1 March, leap year", wallTime(2028, 2, 28, 9, 0),
                                  wallTime(2028, 3, 1, 9, 0), 2},
                      DayPassCase{"31 December to 7 January", wallTime(2026, 12, 31, 9, 0),
                                  wallTime(2027, 1, 7, 9, 0), 7}));

// A clock whose daylight-saving time begins at a given second.
class SummerTimeClock : public Clock {
public:
    explicit SummerTimeClock(int64_t summerFrom) : summerFrom_(summerFrom) {}
    // The tests with this clock pass both moments themselves, so the present time is a fixed 0.
    int64_t nowSeconds() const override { return 0; }
    LocalTime localTime(int64_t s) const override {
        // Standard time is UTC, summer time UTC+1.
        const bool dst = s >= summerFrom_;
        // Summer time is made by asking the inner clock for a moment 3600 seconds later. With the
        // change at 01:00, that second already reads as 02:00.
        LocalTime t = utc_.localTime(s + (dst ? 3600 : 0));
        t.isDst = dst;
        return t;
    }
    std::string dateTimeText(int64_t s) const override { return utc_.dateTimeText(s); }

private:
    // The first second of summer time. There is no end, so every later moment is in summer time
    // too.
    int64_t summerFrom_;
    ManualClock utc_;
};

// Only calendar dates count: the change to summer time (or back) between two dates leaves
// the count as plain days, so no day of the cycle shows on two dates in a row.
TEST(DayPassAcrossSummerTime, TheChangeOfTimeChangesNoCount) {
    // The change falls an hour after midnight, so 28 March begins in standard time and lasts only
    // 23 hours.
    const int64_t change = wallTime(2027, 3, 28, 1, 0);
    SummerTimeClock clock(change);
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 27, 12, 0), wallTime(2027, 3, 25, 12, 0)), 2);
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 4, 2, 12, 0), wallTime(2027, 3, 30, 12, 0)), 3);
    // Between the local midnights of 26 and 30 March lie 95 hours. Cutting that down to whole
    // spans of 24 hours would give 3, not the 4 dates that passed.
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 30, 12, 0), wallTime(2027, 3, 26, 12, 0)), 4);
    // The dates on each side of the change: one day each.
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 28, 11, 0), wallTime(2027, 3, 27, 11, 0)), 1);
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 29, 11, 0), wallTime(2027, 3, 28, 11, 0)), 1);
    // A few minutes after local midnight in summer time is already the next date.
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 29, 23, 5), wallTime(2027, 3, 29, 12, 0)), 1);
}

TEST(DayPassAcrossSummerTime, ADateThatBeginsAtOneInSummerTimeCountsPlainDays) {
    // With the change at midnight itself, the local clock goes from 23:59 to 01:00 and 28 March
    // has no 00:00.
    SummerTimeClock clock(wallTime(2027, 3, 28, 0, 0));
    const int64_t dateBegins = wallTime(2027, 3, 28, 0, 0);
    // These two checks secure the set-up: the date has to begin at the change, at hour 1, or the
    // counts below would not test that case.
    ASSERT_EQ(localMidnight(clock, wallTime(2027, 3, 28, 11, 0)), dateBegins);
    ASSERT_EQ(clock.localTime(dateBegins).hour, 1);
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 28, 11, 0), wallTime(2027, 3, 25, 12, 0)), 3);
    EXPECT_EQ(signDayPass(clock, wallTime(2027, 3, 29, 11, 0), wallTime(2027, 3, 25, 12, 0)), 4);
}

TEST(SignInCalendar, FirstStartBeginsACycleToday) {
    ModelFixture f;
    f.start();
    EXPECT_EQ(g_curSignDay, 1);
    // The start day keeps the exact second of the start and is not cut back to midnight.
    EXPECT_EQ(g_signStartDay, f.clock.nowSeconds());
    for (int state : g_signDays) EXPECT_EQ(state, SIGN_STATE_UNSIGNED);
}

TEST(SignInCalendar, AClaimIsSavedAndTwoDaysLaterTheMissedDayIsMarked) {
    ModelFixture f(wallTime(2027, 5, 10, 20, 0));
    GlobalData& g = f.start();
    // The first claim is what puts the cycle into the store: the start day, the day number and the
    // day marks.
    g.signCurDay();
    EXPECT_EQ(f.store.getInt("day_1"), SIGN_STATE_SIGNED);
    EXPECT_EQ(f.store.getInt(profile_keys::kSignStartDay), wallTime(2027, 5, 10, 20, 0));
    EXPECT_EQ(f.store.getInt(profile_keys::kCurSignDay), 1);

    f.clock.set(wallTime(2027, 5, 12, 8, 0));
    // This stands in for ending the app. The fixture keeps its store and clock, so the next start
    // has to rebuild the calendar from what was saved.
    resetProcessState();
    f.start();
    // Two dates have passed since the 10th, and day numbers begin at 1, so this is day 3. The
    // marks are indexed from 0: g_signDays[1] is day 2, stored as "day_2".
    EXPECT_EQ(g_curSignDay, 3);
    EXPECT_EQ(g_signDays[0], SIGN_STATE_SIGNED);
    EXPECT_EQ(g_signDays[1], SIGN_STATE_LOST);
    EXPECT_EQ(g_signDays[2], SIGN_STATE_UNSIGNED);
    // The missed mark stays in memory until the next save of the calendar.
    EXPECT_EQ(f.store.getInt("day_2"), SIGN_STATE_UNSIGNED);
    EXPECT_EQ(f.store.getInt(profile_keys::kCurSignDay), 1);
    // The claim goes through the fixture's current profile, since g was obtained before the reset.
    // One claim writes the whole calendar: the missed mark of day 2, the claim of day 3 and the
    // day number.
    f.profile->signCurDay();
    EXPECT_EQ(f.store.getInt("day_2"), SIGN_STATE_LOST);
    EXPECT_EQ(f.store.getInt("day_3"), SIGN_STATE_SIGNED);
    EXPECT_EQ(f.store.getInt(profile_keys::kCurSignDay), 3);
}

TEST(SignInCalendar, ResumedAcrossAMonthEndMissesTheUnclaimedDays) {
    ModelFixture f(wallTime(2027, 1, 30, 9, 0));
    f.start().signCurDay();
    f.clock.set(wallTime(2027, 2, 2, 9, 0));
    resetProcessState();
    f.start();
    // From 30 January to 2 February three dates pass, so it is day 4, and days 2 and 3 are lost.
    EXPECT_EQ(g_curSignDay, 4);
    EXPECT_EQ(g_signDays[0], SIGN_STATE_SIGNED);
    EXPECT_EQ(g_signDays[1], SIGN_STATE_LOST);
    EXPECT_EQ(g_signDays[2], SIGN_STATE_LOST);
    EXPECT_EQ(g_signDays[3], SIGN_STATE_UNSIGNED);
}

TEST(SignInCalendar, SevenDaysOnANewCycleBeginsAndIsSaved) {
    ModelFixture f(wallTime(2027, 6, 1, 9, 0));
    f.start().signCurDay();
    // Only 6 days and about 15 hours have gone by, but the date is seven further on, and that is
    // what ends the cycle.
    f.clock.set(wallTime(2027, 6, 8, 0, 1));
    resetProcessState();
    f.start();
    EXPECT_EQ(g_curSignDay, 1);
    EXPECT_EQ(g_signStartDay, wallTime(2027, 6, 8, 0, 1));
    for (int state : g_signDays) EXPECT_EQ(state, SIGN_STATE_UNSIGNED);
    // Unlike a missed mark, a new cycle is written at the start itself, so the old claim of day 1
    // is gone from the store without a new claim.
    EXPECT_EQ(f.store.getInt(profile_keys::kSignStartDay), wallTime(2027, 6, 8, 0, 1));
    EXPECT_EQ(f.store.getInt("day_1"), SIGN_STATE_UNSIGNED);
}

TEST(SignInCalendar, SixDaysOnIsTheLastDayOfTheCycle) {
    ModelFixture f(wallTime(2027, 6, 1, 9, 0));
    f.start().signCurDay();
    // One minute before the seventh midnight six dates have passed, so the old cycle still holds.
    f.clock.set(wallTime(2027, 6, 7, 23, 59));
    resetProcessState();
    f.start();
    EXPECT_EQ(g_curSignDay, 7);
    EXPECT_EQ(g_signDays[0], SIGN_STATE_SIGNED);
    for (int day = 2; day <= 6; ++day) EXPECT_EQ(g_signDays[day - 1], SIGN_STATE_LOST) << day;
}

TEST(SignInCalendar, UntilTheFirstClaimEveryStartIsDayOneOfAFreshCycle) {
    ModelFixture f(wallTime(2027, 6, 1, 9, 0));
    f.start();
    f.clock.set(wallTime(2027, 6, 3, 9, 0));
    resetProcessState();
    // A start without a claim leaves no cycle to resume. Otherwise 3 June would be day 3 with two
    // days lost.
    f.start();
    EXPECT_EQ(g_curSignDay, 1);
    EXPECT_EQ(g_signStartDay, wallTime(2027, 6, 3, 9, 0));
}

TEST(SignInCalendar, TheGoldOfTheSevenDays) {
    const int gold[] = {800, 1200, 2000, 4800, 5600, 6800, 12888};
    // The gold is indexed from 0, so entry 0 belongs to day 1.
    for (int day = 0; day < 7; ++day) EXPECT_EQ(g_signGoldCount[day], gold[day]);
}

TEST(ItemEffectLists, HoldEveryKindInOrderAndChangeOnlyDurations) {
    ModelFixture f;
    GlobalData& g = f.start();
    // Filling the lists gives each kind a fixed slot. An effect is in force when its slot has time
    // left, not because the slot is there.
    g.initPosPropVector();
    g.initPasPropVector();
    const int good[] = {IK_SUPPORT, IK_ADDFIRE, IK_WEAKENALIEN, IK_GOLD, IK_SHIELD};
    ASSERT_EQ(g.getPosPropVector().size(), 5u);
    ASSERT_EQ(g.getPasPropVector().size(), 2u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.getPosPropVector()[i].iKind, good[i]);
    EXPECT_EQ(g.getPasPropVector()[0].iKind, IK_STRENGTHENALIEN);
    EXPECT_EQ(g.getPasPropVector()[1].iKind, IK_GUNSHOTRAIN);

    // Inserting sets the duration in the slot of that kind and adds no entry, so the size stays at
    // 5.
    g.insertPosPropVector({IK_GOLD, 8});
    g.insertPosPropVector({IK_STRENGTHENALIEN, 8});  // not a good kind: nothing changes
    g.insertPasPropVector({IK_GUNSHOTRAIN, 3});
    EXPECT_TRUE(g.isExistPosPropVector(IK_GOLD));
    EXPECT_FALSE(g.isExistPosPropVector(IK_SHIELD));
    EXPECT_FALSE(g.isExistPosPropVector(IK_STRENGTHENALIEN));
    EXPECT_TRUE(g.isExistPasPropVector(IK_GUNSHOTRAIN));
    EXPECT_EQ(g.getPosPropVector().size(), 5u);

    // Slot 3 is IK_GOLD, by the order checked above.
    g.getPosPropVector()[3].iDuration = -0.01;  // counted down past zero: no longer in force
    EXPECT_FALSE(g.isExistPosPropVector(IK_GOLD));
    // Removing sets the duration to 0 and keeps the slot, so positions in the list stay valid.
    g.removeFromPasPropVector(IK_GUNSHOTRAIN);
    EXPECT_FALSE(g.isExistPasPropVector(IK_GUNSHOTRAIN));
    EXPECT_EQ(g.getPasPropVector()[1].iDuration, 0);

    // Filling a list that is already in use clears the time left in it, so no effect carries over.
    g.insertPosPropVector({IK_SHIELD, 3});
    g.initPosPropVector();
    EXPECT_FALSE(g.isExistPosPropVector(IK_SHIELD));
}

}  // namespace
}  // namespace velmora
