#include "server/database_check.h"

#include <sqlite3.h>

#include <filesystem>

namespace velmora::server {
namespace {

// Waits this long for another process that holds the file's lock.
constexpr int kCheckBusyTimeoutMs = 2000;

bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// SQLite's verdict runs over many lines; a message keeps the first few, on one line.
std::string oneLine(std::string text) {
    constexpr size_t kMaxLength = 200;
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

}  // namespace

std::optional<std::string> findDatabaseDamage(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // An empty file holds no accounts any more; starting over on it would hide the loss.
    if (std::filesystem::file_size(path, ec) == 0 && !ec) return "it is empty";
    sqlite3* db = nullptr;
    // Read and write but never create: the check must not make a file, nor change one.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::optional<std::string> damage;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kCheckBusyTimeoutMs);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) {
                const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                std::string text = verdict ? verdict : "";
                if (text != "ok") damage = "its pages fail the check: " + oneLine(text);
                rc = SQLITE_OK;
            }
        }
        if (!damage && isDamageCode(rc)) damage = sqlite3_errmsg(db);
        sqlite3_finalize(check);
    } else if (isDamageCode(rc)) {
        damage = sqlite3_errstr(rc);
    }
    sqlite3_close(db);
    return damage;
}

}  // namespace velmora::server
