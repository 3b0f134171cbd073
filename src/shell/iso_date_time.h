#pragma once
// ISO 8601 dates and times as the command line and recordings give them:
//   2026-12-23T08:00:00Z        UTC
//   2026-12-23T10:00:00+02:00   with the zone's offset (also +0200, +02)
//   2026-12-23T08:00:00         the machine's local time
//   2026-12-23 08:00            a space instead of the T; the seconds may be left out
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::shell {

// Seconds since the epoch, or nothing when the text is not such a date and time (or names a
// day that does not exist, such as 2026-02-30).
std::optional<int64_t> parseIsoDateTime(const std::string& text);
// "2026-12-23T08:00:00Z": the UTC form, which reads back the same on every machine.
std::string formatIsoDateTimeUtc(int64_t seconds);

}  // namespace velmora::shell
