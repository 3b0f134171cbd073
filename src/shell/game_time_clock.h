#pragma once
// Wall time that moves with the game's own time from a chosen start: a run stepped by
// --fixed-dt sees the seconds pass exactly as its frames do, however fast the machine plays
// them, so a scripted run sees the same stamina ticks, dates and battle seeds every time.
// The calendar (local fields, "%c") comes from the clock it wraps. The embedded game
// service reads it from its own threads while the main thread moves it.
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/clock.h"

namespace velmora::shell {

class GameTimeClock : public Clock {
public:
    GameTimeClock(const Clock& calendar, int64_t startSeconds) : calendar_(calendar), start_(startSeconds) {}

    // The game has run this long since start.
    void setGameTime(double seconds) { gameTime_.store(seconds); }
    double gameTime() const { return gameTime_.load(); }
    int64_t startSeconds() const { return start_; }

    int64_t nowSeconds() const override { return start_ + static_cast<int64_t>(std::floor(gameTime())); }
    int64_t nowMillis() const override {
        return start_ * 1000 + static_cast<int64_t>(std::floor(gameTime() * 1000.0));
    }
    LocalTime localTime(int64_t seconds) const override { return calendar_.localTime(seconds); }
    std::string dateTimeText(int64_t seconds) const override { return calendar_.dateTimeText(seconds); }

private:
    const Clock& calendar_;
    int64_t start_;
    std::atomic<double> gameTime_{0.0};
};

}  // namespace velmora::shell
