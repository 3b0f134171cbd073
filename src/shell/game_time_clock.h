#pragma once
// Wall time that moves with the game's own time: a run stepped by --fixed-dt sees the
// seconds pass exactly as its frames do, however fast the machine plays them, so a
// scripted run sees the same stamina ticks and dates every time. The calendar (local
// fields, "%c") comes from the clock it wraps.
#include <cstdint>

#include "platform/clock.h"

namespace velmora::shell {

class GameTimeClock : public Clock {
public:
    GameTimeClock(const Clock& calendar, int64_t startSeconds) : calendar_(calendar), start_(startSeconds) {}

    // The game has run this long since start.
    void setGameTime(double seconds) { gameTime_ = seconds; }
    double gameTime() const { return gameTime_; }

    int64_t nowSeconds() const override { return start_ + static_cast<int64_t>(gameTime_); }
    LocalTime localTime(int64_t seconds) const override { return calendar_.localTime(seconds); }
    std::string dateTimeText(int64_t seconds) const override { return calendar_.dateTimeText(seconds); }

private:
    const Clock& calendar_;
    int64_t start_;
    double gameTime_ = 0;
};

}  // namespace velmora::shell
