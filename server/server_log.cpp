/*
 * Builds each log line, filters it and hands it to one destination. write puts the level in front,
 * has token values hidden and control bytes escaped, then delivers the line under a mutex that
 * setSink also takes, so lines from several threads do not mix and the sink cannot change halfway
 * through one.
 */
#include "server/server_log.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <utility>

namespace velmora::server {
namespace {

constexpr std::string_view kHidden = "<hidden>";

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

// Built on first use, so logging works even while other statics are being initialized.
ServerLog::Sink& currentSink() {
    static ServerLog::Sink sink;
    return sink;
}

const char* levelName(ServerLog::Level level) {
    switch (level) {
        case ServerLog::Level::Info: return "info";
        case ServerLog::Level::Warning: return "warning";
        case ServerLog::Level::Error: return "error";
    }
    return "info";
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the value after a token name starts, or npos when this mention is not a token
// pair: query form token=VALUE, or JSON form "token": "VALUE".
size_t valueStart(std::string_view text, size_t nameAt, size_t nameEnd, bool& quoted) {
    // The name must stand alone: in mytoken=5 the y before it makes this mention no match.
    if (nameAt > 0 && isNameChar(text[nameAt - 1])) return std::string_view::npos;
    size_t at = nameEnd;
    quoted = false;
    if (at < text.size() && text[at] == '=') return at + 1;
    if (at < text.size() && text[at] == '"') ++at;  // closing quote of a JSON member name
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != ':') return std::string_view::npos;
    ++at;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] == '"') {
        quoted = true;
        return at + 1;
    }
    return std::string_view::npos;
}

// Control bytes from a request (ESC, NUL, line breaks) would let a client forge or garble
// log lines; they are written as \xNN instead.
std::string escapeControlBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned matters here: where char is signed, UTF-8 bytes from 0x80 up would be negative,
    // pass the < 0x20 test and be escaped.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string ServerLog::scrubSecrets(std::string_view text) {
    constexpr std::string_view kName = "token";
    std::string out;
    out.reserve(text.size());
    // copied marks how much of text is already handled, searchFrom where the next search begins.
    // For uid=7&token=abc&x=1 the value spans 12 to 15, so out gets uid=7&token=, then <hidden>,
    // and copying resumes at &x=1.
    size_t copied = 0;
    size_t searchFrom = 0;
    while (true) {
        size_t nameAt = text.find(kName, searchFrom);
        if (nameAt == std::string_view::npos) break;
        size_t nameEnd = nameAt + kName.size();
        bool quoted = false;
        size_t start = valueStart(text, nameAt, nameEnd, quoted);
        if (start == std::string_view::npos) {
            searchFrom = nameEnd;
            continue;
        }
        size_t end = start;
        if (quoted) {
            while (end < text.size() && text[end] != '"') end += (text[end] == '\\') ? 2 : 1;
            // A text cut off right after a backslash leaves end one past its size, and substr
            // would throw on that position.
            end = std::min(end, text.size());
        } else {
            while (end < text.size() && text[end] != '&' && text[end] != ' ' && text[end] != '\n') ++end;
        }
        out.append(text.substr(copied, start - copied));
        out.append(kHidden);
        copied = end;
        searchFrom = end;
    }
    out.append(text.substr(copied));
    return out;
}

void ServerLog::write(Level level, std::string_view message) {
    std::string line = "velmora-server ";
    line += levelName(level);
    line += ": ";
    // Scrubbing comes first because it ends an unquoted value at a real line break, which escaping
    // would have replaced.
    line += escapeControlBytes(scrubSecrets(message));
    std::lock_guard<std::mutex> lock(logMutex());
    if (currentSink()) {
        // Runs with the mutex held, so a sink that itself logs or calls setSink would deadlock.
        currentSink()(line);
    } else {
        std::cerr << line << '\n';
    }
}

ServerLog::Sink ServerLog::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace velmora::server
