#pragma once
// The release log: one line per call to stderr and to a file in the data folder, each
// stamped with the local time and the level ("2026-12-23 08:16:48 INFO text").
// Secrets registered with addSecret never appear in a line; they are written as "***".
// Every function may be called from any thread (the service's workers log too).
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
class Clock;
}

namespace velmora::log {

enum class Level { Debug, Info, Warn, Error };

void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);
void write(Level level, const std::string& line);

// Opens (appends to) the log file; before this, lines go to stderr only. A file that has
// grown past kMaxFileBytes is first moved to "<path>.1" (replacing an older one), so the
// log of many runs never fills the player's disk. Returns false (and says why on stderr)
// when the file cannot be opened; lines then keep going to stderr.
inline constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
bool openFile(const std::string& path);
void closeFile();

// Registers a value (the player's token) that must never be written: it is replaced
// wherever it occurs in a line, also in its URL-encoded form. Empty values are ignored.
void addSecret(const std::string& secret);
void clearSecrets();

// While capture is on, the text of every line (masked, without stamp and level) is also
// kept in memory so tests can read it. Turning capture on starts an empty capture.
void setCapture(bool on);
std::vector<std::string> captured();
void clearCaptured();
void setEchoToStderr(bool on);

// The clock that stamps lines; nullptr (the default) means the system clock. The clock
// must outlive its use here.
void setClock(const Clock* clock);

}  // namespace velmora::log
