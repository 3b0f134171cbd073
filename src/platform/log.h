#pragma once
// The release log: one line per call to stderr and to a file in the data folder.
// Secrets registered with addSecret never appear in a line; they are written as "***".
#include <string>
#include <vector>

namespace velmora::log {

enum class Level { Debug, Info, Warn, Error };

void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);
void write(Level level, const std::string& line);

// Opens (appends to) the log file; before this, lines go to stderr only.
void openFile(const std::string& path);
void closeFile();
// Registers a value (the player's token) that must never be written. Empty values are ignored.
void addSecret(const std::string& secret);
void clearSecrets();
// Lines written to stderr are also kept in memory while capture is on, so tests can read them.
void setCapture(bool on);
std::vector<std::string> captured();
void setEchoToStderr(bool on);

}  // namespace velmora::log
