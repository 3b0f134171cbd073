#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/system_clock.h"

namespace velmora::log {
namespace {

constexpr const char* kMask = "***";

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::vector<std::string> secrets;  // each with its encoded forms
    bool capture = false;
    bool echo = true;
    std::vector<std::string> capturedLines;
    const Clock* clock = nullptr;
};

// Never destroyed: the service's worker threads may still log while the process exits.
State& state() {
    static State* s = new State;
    return *s;
}

const Clock& defaultClock() {
    static const SystemClock* clock = new SystemClock;
    return *clock;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "DEBUG";
        case Level::Info: return "INFO";
        case Level::Warn: return "WARN";
        case Level::Error: return "ERROR";
    }
    return "INFO";
}

// A token travels in URLs too, so its percent-encoded forms are secrets as well.
std::string percentEncoded(const std::string& text, bool upperHex) {
    const char* digits = upperHex ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

// Every byte covered by any occurrence of any secret is hidden; a run of hidden bytes
// becomes one mask, so overlapping or adjacent secrets leave no fragment behind.
std::string masked(const std::string& line, const std::vector<std::string>& secrets) {
    if (secrets.empty()) return line;
    std::vector<bool> hidden(line.size(), false);
    bool any = false;
    for (const auto& secret : secrets) {
        for (size_t pos = line.find(secret); pos != std::string::npos; pos = line.find(secret, pos + 1)) {
            std::fill(hidden.begin() + pos, hidden.begin() + pos + secret.size(), true);
            any = true;
        }
    }
    if (!any) return line;
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (!hidden[i]) {
            out += line[i];
        } else if (i == 0 || !hidden[i - 1]) {
            out += kMask;
        }
    }
    return out;
}

// One call is one line: a line break inside a message (a multi-line answer body) is
// written as an escape, so no message can pass itself off as a line of its own.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 && c != '\t') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string stamp(const Clock& clock) {
    LocalTime t = clock.localTime(clock.nowSeconds());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

}  // namespace

void info(const std::string& line) { write(Level::Info, line); }
void warn(const std::string& line) { write(Level::Warn, line); }
void error(const std::string& line) { write(Level::Error, line); }

void write(Level level, const std::string& line) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::string text = oneLine(masked(line, s.secrets));
    std::string full = stamp(s.clock ? *s.clock : defaultClock()) + " " + levelName(level) + " " + text + "\n";
    if (s.echo) {
        std::fwrite(full.data(), 1, full.size(), stderr);
    }
    if (s.file) {
        std::fwrite(full.data(), 1, full.size(), s.file);
        // Each line reaches the file at once, so a crash keeps the lines that led to it.
        std::fflush(s.file);
    }
    if (s.capture) s.capturedLines.push_back(std::move(text));
}

bool openFile(const std::string& path) {
    namespace fs = std::filesystem;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    std::error_code ec;
    if (fs::file_size(path, ec) > kMaxFileBytes && !ec) fs::rename(path, path + ".1", ec);
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        std::fprintf(stderr, "log: cannot open %s, logging to stderr only\n", path.c_str());
        return false;
    }
    return true;
}

void closeFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void addSecret(const std::string& secret) {
    if (secret.empty()) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& form : {secret, percentEncoded(secret, true), percentEncoded(secret, false)}) {
        if (std::find(s.secrets.begin(), s.secrets.end(), form) == s.secrets.end()) s.secrets.push_back(form);
    }
}

void clearSecrets() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.secrets.clear();
}

void setCapture(bool on) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (on) s.capturedLines.clear();
    s.capture = on;
}

std::vector<std::string> captured() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.capturedLines;
}

void clearCaptured() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.capturedLines.clear();
}

void setEchoToStderr(bool on) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void setClock(const Clock* clock) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.clock = clock;
}

}  // namespace velmora::log
