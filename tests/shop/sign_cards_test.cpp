// The seven cards of the sign-in screen for a stored calendar and a date: which day is
// today, which are claimed, missed, claimable or still to come — across the end of a
// cycle, a week away, a month end, the change to summer time at midnight, and a clock set
// back.
#include <ctime>
#include <ostream>

#include "engine/label.h"
#include "model/process_state.h"
#include "shop/sign_day_item.h"
#include "shop/sign_layer.h"
#include "sign_stage.h"

namespace velmora::testing {
namespace {

int64_t at(int year, int month, int day, int hour, int minute, int utcOffset = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return static_cast<int64_t>(timegm(&tm)) - utcOffset;
}

struct CardCase {
    const char* name;
    int64_t cycleStart;   // 0: no cycle stored yet (nothing was ever claimed)
    int storedToday;      // "curSignDay" as the last claim saved it
    const char* claimed;  // the seven stored states, '1' claimed, '2' missed, '0' not
    int64_t today;
    int utcOffset;        // of the player's time zone today
    bool summerTime;
    int wantToday;
    const char* wantCards;  // C claimed, M missed, T claimable today, W to come
};
std::ostream& operator<<(std::ostream& out, const CardCase& c) { return out << c.name; }

constexpr int kCet = 3600, kCest = 7200;

const CardCase kCases[] = {
    {"first start: day 1 of a fresh cycle", 0, 1, "0000000", at(2027, 6, 1, 9, 0), 0, false, 1, "TWWWWWW"},
    {"day 4 with days 1 and 3 claimed", at(2027, 6, 1, 9, 0), 3, "1010000", at(2027, 6, 4, 20, 0), 0, false, 4,
     "CMCTWWW"},
    {"day 7 after six claims: the chest is due", at(2027, 6, 1, 9, 0), 6, "1111110", at(2027, 6, 7, 23, 59), 0, false,
     7, "CCCCCCT"},
    {"day 7 claimed", at(2027, 6, 1, 9, 0), 7, "1111111", at(2027, 6, 7, 23, 0), 0, false, 7, "CCCCCCC"},
    {"the day after day 7 begins a new cycle", at(2027, 6, 1, 9, 0), 7, "1111111", at(2027, 6, 8, 0, 1), 0, false, 1,
     "TWWWWWW"},
    {"a week missed begins a new cycle", at(2027, 6, 1, 9, 0), 1, "1000000", at(2027, 6, 15, 12, 0), 0, false, 1,
     "TWWWWWW"},
    {"30 January to 2 February across the month end", at(2027, 1, 30, 9, 0), 1, "1000000", at(2027, 2, 2, 9, 0), 0,
     false, 4, "CMMTWWW"},
    {"summer time began on the way: four dates on, day 5, just after midnight", at(2027, 3, 26, 12, 0, kCet), 1,
     "1000000", at(2027, 3, 30, 0, 30, kCest), kCest, true, 5, "CMMMTWW"},
    {"one minute before midnight is still the same date", at(2027, 6, 1, 0, 5), 1, "1000000", at(2027, 6, 1, 23, 59),
     0, false, 1, "CWWWWWW"},
    {"clock set back a day within the cycle: no claimed day opens again", at(2027, 6, 1, 9, 0), 3, "1110000",
     at(2027, 6, 2, 9, 0), 0, false, 3, "CCCWWWW"},
    {"clock set back before the cycle began: the cycle is kept", at(2027, 6, 10, 9, 0), 2, "1100000",
     at(2027, 6, 9, 9, 0), 0, false, 2, "CCWWWWW"},
};

class SignCards : public ShopStage, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SignCards, ShowTheCalendarOfToday) {
    const CardCase& c = GetParam();
    env_.start();
    env_.advance(GameTestEnv::kPastSplash);
    // The stored calendar, as the last claim (or nothing) left it.
    if (c.cycleStart != 0) {
        env_.store().setInt("signStartDay", c.cycleStart);
        env_.store().setInt("curSignDay", c.storedToday);
        for (int day = 1; day <= 7; ++day) env_.store().setInt("day_" + std::to_string(day), c.claimed[day - 1] - '0');
    }
    env_.clock().setUtcOffset(c.utcOffset);
    env_.clock().setDst(c.summerTime);
    env_.clock().set(c.today);
    auto sign = env_.showLayer(SignLayer::createLayer({}));

    EXPECT_EQ(g_curSignDay, c.wantToday);
    std::string shown;
    for (const auto& card : sign->cards()) {
        switch (card->mark()) {
            case SignDayItem::Mark::Claimed: shown += 'C'; break;
            case SignDayItem::Mark::Missed: shown += 'M'; break;
            case SignDayItem::Mark::ClaimToday: shown += 'T'; break;
            case SignDayItem::Mark::Waiting: shown += 'W'; break;
        }
        EXPECT_EQ(card->isToday(), card->day() == c.wantToday) << "day " << card->day();
    }
    EXPECT_EQ(shown, c.wantCards);
    // The stored cycle is replaced only by a new one: a clock set back keeps it.
    if (c.cycleStart != 0) {
        const bool newCycle = std::string(c.wantCards) == "TWWWWWW";
        EXPECT_EQ(env_.store().getInt("signStartDay") == c.cycleStart, !newCycle);
    }
}

INSTANTIATE_TEST_SUITE_P(Calendar, SignCards, ::testing::ValuesIn(kCases));

TEST_F(ShopStage, CardPicturesFollowTheDayAndItsState) {
    env_.start();
    env_.advance(GameTestEnv::kPastSplash);
    env_.store().setInt("signStartDay", env_.clock().nowSeconds() - 6 * 86400);
    env_.store().setInt("curSignDay", 6);
    for (int day = 1; day <= 7; ++day) env_.store().setInt("day_" + std::to_string(day), day == 6 ? 1 : 0);
    auto sign = env_.showLayer(SignLayer::createLayer({}));
    ASSERT_EQ(g_curSignDay, 7);
    const auto& cards = sign->cards();
    // Day 7 today: the tall card in its focus picture, the chest and its text, no amount.
    EXPECT_EQ(cards[6]->backgroundFrame(), "sign_day7_bg_fc.png");
    EXPECT_EQ(cards[6]->cornerFrame(), "sign_today.png");
    EXPECT_EQ(cards[6]->amountLabel(), nullptr);
    ASSERT_NE(cards[6]->chestLabel(), nullptr);
    EXPECT_EQ(cards[6]->chestLabel()->getString(), "惊喜金币宝箱");
    EXPECT_EQ(cards[6]->mark(), SignDayItem::Mark::ClaimToday);
    // Earlier days: plain pictures, their number in the corner, their gold.
    EXPECT_EQ(cards[0]->backgroundFrame(), "sign_bg.png");
    EXPECT_EQ(cards[0]->cornerFrame(), "day_1.png");
    EXPECT_EQ(cards[3]->amountLabel()->getString(), "X 4800");
    EXPECT_EQ(cards[5]->mark(), SignDayItem::Mark::Claimed);
    EXPECT_EQ(cards[4]->mark(), SignDayItem::Mark::Missed);
    // Day 7 sits right of the others, between their two rows; days 1-3 above 4-6.
    EXPECT_GT(cards[6]->getPositionX(), cards[2]->getPositionX());
    EXPECT_NEAR(cards[6]->getPositionY(), (cards[0]->getPositionY() + cards[3]->getPositionY()) / 2, 1.0f);
    EXPECT_GT(cards[0]->getPositionY(), cards[3]->getPositionY());
    EXPECT_FLOAT_EQ(cards[0]->getPositionX(), cards[3]->getPositionX());
    // Every card lies inside the frame.
    const Rect frame = sign->getBoundSize();
    for (const auto& card : cards) EXPECT_TRUE(frame.containsPoint(card->getPosition())) << card->day();
}

}  // namespace
}  // namespace velmora::testing
