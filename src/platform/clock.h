#pragma once
// Wall time and the local calendar. The game never reads the system clock directly:
// it is handed a Clock, so tests can set the time to any second they like.
#include <cstdint>
#include <ctime>
#include <string>

namespace velmora {

struct LocalTime {
    int year = 1970;
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday
    bool isDst = false;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch, whole.
    virtual int64_t nowSeconds() const = 0;
    // Milliseconds since the epoch, for those that count finer than seconds (the game
    // service's refill times). Clocks that only know whole seconds give those.
    virtual int64_t nowMillis() const { return nowSeconds() * 1000; }
    // The local calendar fields of a time in seconds.
    virtual LocalTime localTime(int64_t seconds) const = 0;
    // The locale's date-and-time text ("%c") of a time in seconds.
    virtual std::string dateTimeText(int64_t seconds) const = 0;
};

// The calendar fields of a broken-down time (its daylight-saving flag included).
LocalTime localTimeOf(const std::tm& tm);
// A broken-down time in the C locale's "%c" form, the same on every machine.
std::string cLocaleDateTimeText(const std::tm& tm);

}  // namespace velmora
