#pragma once
// The player's profile on disk: one SQLite file in WAL mode holding a table of typed values
// (a boolean, a whole number and a text stay three different things). The whole table is
// read into memory when the store opens and every read is served from there; writes wait
// in memory until flush() commits them all in one transaction, so a save interrupted at
// any moment leaves the previous profile or the new one, never a mix.
//
// A file that is not a readable profile (damaged, not SQLite, not ours, cannot be read)
// is logged and moved aside as "<file>.broken" (then ".broken.1", ...) with its journal
// files, kept for a look, and the store starts empty; the player's data is never deleted.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/file_aside.h"
#include "platform/key_value_store.h"
#include "platform/memory_key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class SqliteKeyValueStore : public KeyValueStore {
public:
    // Waits this long for another process that holds the file's lock before giving up.
    static constexpr int kBusyTimeoutMs = 2000;
    static constexpr const char* kBrokenSuffix = kBrokenFileSuffix;

    // Opens or creates the store at path. Returns nullptr (and logs why) only when no
    // store can be had there at all: the folder cannot be written, or the file is locked
    // by another process. The caller then keeps the profile in memory for this run.
    static std::unique_ptr<SqliteKeyValueStore> open(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool getBool(const std::string& key, bool fallback = false) const override;
    int64_t getInt(const std::string& key, int64_t fallback = 0) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    bool has(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int64_t value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool flush() override;

    const std::string& path() const { return path_; }
    // Where a broken file found at open was moved; empty when the file was sound.
    const std::string& movedAsideTo() const { return movedAside_; }
    int pendingWrites() const { return static_cast<int>(pending_.size()); }

private:
    using Value = std::variant<bool, int64_t, std::string>;
    enum class OpenResult { Ok, Broken, Unavailable };

    SqliteKeyValueStore(std::string path, int busyTimeoutMs) : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {}
    OpenResult openFile(std::string& why);
    bool load(std::string& why);
    void closeFile();
    void remember(const std::string& key, const Value& value);
    bool execute(const char* sql);
    // Runs a query and gives the first column of its first row; returns the SQLite code.
    int firstText(const char* sql, std::string& text);
    std::string lastError() const;

    std::string path_;
    int busyTimeoutMs_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    MemoryKeyValueStore cache_;             // committed values plus pending writes
    std::map<std::string, Value> pending_;  // written since the last successful flush
};

}  // namespace velmora
