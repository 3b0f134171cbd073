/*
 * Converts between ISO date-time text and epoch seconds. The parser walks the text once with a
 * shared position: the small readers advance it on success, and the first mismatch ends the parse
 * with nothing. The fields are range-checked before the C library sees them, and whatever follows
 * the time decides between local time, UTC and an offset.
 */
#include "shell/iso_date_time.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace velmora::shell {
namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kMaxOffsetHours = 14;  // the widest offset any zone uses

// Reads exactly `digits` decimal digits at text[pos], moving pos past them.
bool readDigits(const std::string& text, size_t& pos, int digits, int& out) {
    // On failure pos stays where it was, but out may already hold part of a number, so callers
    // must give up rather than use it.
    if (pos + static_cast<size_t>(digits) > text.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + static_cast<size_t>(i)];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    pos += static_cast<size_t>(digits);
    return true;
}

bool expect(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<int64_t> parseIsoDateTime(const std::string& text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, pos, 4, year) || !expect(text, pos, '-') || !readDigits(text, pos, 2, month) ||
        !expect(text, pos, '-') || !readDigits(text, pos, 2, day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!readDigits(text, pos, 2, hour) || !expect(text, pos, ':') || !readDigits(text, pos, 2, minute))
        return std::nullopt;
    // The comma steps over the colon before two digits are demanded, so "08:00:" is refused.
    // Without a colon second stays 0.
    if (pos < text.size() && text[pos] == ':' && (++pos, !readDigits(text, pos, 2, second))) return std::nullopt;
    // mktime and timegm would roll 30 February over into March, so bad dates must be refused here.
    // The month test has to come before daysInMonth, which indexes its table with month - 1.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    if (pos == text.size()) {
        // No zone: the machine's local time, its daylight-saving rule included.
        tm.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&tm));
    }
    const int64_t utc = static_cast<int64_t>(timegm(&tm));
    if ((text[pos] == 'Z' || text[pos] == 'z') && pos + 1 == text.size()) return utc;
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    // 10:00-05:30 has sign -1, so its 19800 seconds are added and give 15:30 UTC.
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int offsetHours = 0, offsetMinutes = 0;
    if (!readDigits(text, pos, 2, offsetHours)) return std::nullopt;
    // "+02" ends here with zero minutes; once anything follows the hours, two minute digits are
    // required.
    if (pos < text.size()) {
        if (text[pos] == ':') ++pos;
        if (!readDigits(text, pos, 2, offsetMinutes)) return std::nullopt;
    }
    if (pos != text.size() || offsetHours > kMaxOffsetHours || offsetMinutes > 59) return std::nullopt;
    // 10:00+02:00 is 08:00 UTC.
    return utc - sign * (offsetHours * kSecondsPerHour + offsetMinutes * kSecondsPerMinute);
}

// Seconds before the epoch give a year such as 1969, which parseIsoDateTime refuses.
std::string formatIsoDateTimeUtc(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Six ints of up to 11 characters, six separators and the terminator take 73 bytes, so even
    // extreme values fit.
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

}  // namespace velmora::shell
