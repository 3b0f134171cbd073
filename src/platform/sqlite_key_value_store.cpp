/*
 * Serves typed values from memory and saves them to SQLite in batches. open() makes at most two
 * attempts through openFile(): one on the file as found and, if that is broken, one on a fresh
 * file after moving it aside. openFile() checks the file, fills cache_ through load() and prepares
 * upsert_, which flush() then reuses for each row. Getters read cache_ alone, setters write to
 * cache_ and pending_, and pending_ is emptied only by a successful commit.
 */
#include "platform/sqlite_key_value_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <type_traits>
#include <system_error>

#include "platform/file_aside.h"
#include "platform/log.h"

namespace velmora {
namespace {

// The kind column keeps the three value types apart: true, 1 and "1" are different values.
enum Kind : int { kKindBool = 0, kKindInt = 1, kKindString = 2 };

// The value column has no declared type on purpose: SQLite then stores what is bound unchanged.
// With an INTEGER column the text "1" would become the number 1, and load() would find kind 2 with
// an integer and leave it unread.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS profile_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM profile_values";
// An existing key gets both its kind and its value replaced, so a key may change type from one
// save to the next.
constexpr const char* kUpsert =
    "INSERT INTO profile_values (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// gives 11, SQLITE_CORRUPT. Codes outside this list, such as SQLITE_BUSY, say nothing against the
// contents, so they must not get the file moved aside.
bool isBrokenFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const std::string& path, int busyTimeoutMs) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(path, busyTimeoutMs));
    std::string why;
    OpenResult result = store->openFile(why);
    if (result == OpenResult::Ok) return store;
    // Closes the connection before the file may be moved, as an open handle would go on referring
    // to the moved file.
    store.reset();

    if (result == OpenResult::Unavailable) {
        log::error("profile store " + path + " cannot be opened (" + why + "); the profile stays in memory");
        return nullptr;
    }
    std::string aside = moveFileAside(path);
    if (aside.empty()) {
        log::error("profile store " + path + " is unreadable (" + why +
                   ") and cannot be moved aside; it is left as it is and the profile stays in memory");
        return nullptr;
    }
    log::error("profile store " + path + " is unreadable (" + why + "); kept as " + aside +
               ", starting with an empty profile");
    // A new object rather than a second openFile() on the old one: load() may have put some rows
    // into the cache before it met the damage, and the profile has to start empty.
    store.reset(new SqliteKeyValueStore(path, busyTimeoutMs));
    result = store->openFile(why);
    if (result != OpenResult::Ok) {
        log::error("profile store " + path + " cannot be created (" + why + "); the profile stays in memory");
        return nullptr;
    }
    store->movedAside_ = aside;
    return store;
}

// Does not flush: writes still pending are dropped with the object, so flush() has to come first.
SqliteKeyValueStore::~SqliteKeyValueStore() { closeFile(); }

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::openFile(std::string& why) {
    std::error_code ec;
    // Asked before opening, because SQLITE_OPEN_CREATE may itself make the file. An error while
    // asking counts as not existing.
    bool existed = std::filesystem::exists(path_, ec);
    auto fail = [&](int rc) {
        why = lastError();
        if (why.empty()) why = sqlite3_errstr(rc);
        if (isBrokenFile(rc)) return OpenResult::Broken;
        // A file that is there but that we may not read counts as broken; a locked one, a
        // read-only one or a folder we may not write is left alone.
        int primary = rc & 0xff;
        bool unreadable = existed && ::access(path_.c_str(), R_OK) != 0;
        if (unreadable && (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_IOERR))
            return OpenResult::Broken;
        return OpenResult::Unavailable;
    };

    // Even a failed open usually leaves a handle in db_; fail() reads the message from it and
    // closeFile() releases it.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    // Everything is checked before anything is written, so a file found broken is kept
    // exactly as it was found. The first statement reads the header: a file that is not
    // SQLite fails here.
    std::string verdict;
    rc = firstText("PRAGMA quick_check", verdict);
    if (rc != SQLITE_OK) return fail(rc);
    // quick_check gives the single row "ok" for a sound file and otherwise one row for each
    // problem, of which the first goes into the log.
    if (verdict != "ok") {
        why = "damaged: " + verdict;
        return OpenResult::Broken;
    }
    std::string tables;
    rc = firstText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'profile_values'", tables);
    if (rc != SQLITE_OK) return fail(rc);
    // The count arrives as text. A new or empty file gives "0", so there is nothing to load and
    // the table is made below.
    if (tables != "0" && !load(why)) return OpenResult::Broken;

    // FULL makes each committed flush durable, not only whole.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // Has to follow kCreateTable, since preparing a statement fails when its table does not exist.
    rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

// A query that yields no row returns SQLITE_DONE and leaves text untouched; callers comparing with
// SQLITE_OK take that as a failure. The text is copied before the statement is finalized, because
// finalizing frees it.
int SqliteKeyValueStore::firstText(const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 0);
        text = value ? reinterpret_cast<const char*>(value) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Copies the rows into cache_ one by one, so a false result can leave it partly filled.
bool SqliteKeyValueStore::load(std::string& why) {
    sqlite3_stmt* select = nullptr;
    // A table of our name with other columns is not a profile of ours.
    if (sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr) != SQLITE_OK) {
        why = "not a profile: " + lastError();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* rawKey = sqlite3_column_text(select, 0);
        if (!rawKey) continue;
        std::string key(reinterpret_cast<const char*>(rawKey), static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        int kind = sqlite3_column_int(select, 1);
        // The storage type is read before the value is fetched, as fetching may convert it. Kind
        // and storage must agree: kind 1 holding the text "7" is skipped with a warning. The row
        // stays in the table until its key is set again and flushed.
        int storage = sqlite3_column_type(select, 2);
        if (kind == kKindBool && storage == SQLITE_INTEGER) {
            remember(key, sqlite3_column_int64(select, 2) != 0);
        } else if (kind == kKindInt && storage == SQLITE_INTEGER) {
            remember(key, static_cast<int64_t>(sqlite3_column_int64(select, 2)));
        } else if (kind == kKindString && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            remember(key, std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 2))));
        } else {
            log::warn("profile store " + path_ + ": value of " + key + " has an unknown form, left unread");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        why = lastError();
        return false;
    }
    return true;
}

// The statement goes before its connection, since sqlite3_close_v2 keeps a connection alive while
// statements remain. Clearing both pointers makes a second call do nothing.
void SqliteKeyValueStore::closeFile() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Fills the cache only. Going through the setters would mark each loaded value as pending and
// write it all back at the next flush.
void SqliteKeyValueStore::remember(const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) cache_.setBool(key, v);
            else if constexpr (std::is_same_v<T, int64_t>) cache_.setInt(key, v);
            else cache_.setString(key, v);
        },
        value);
}

bool SqliteKeyValueStore::getBool(const std::string& key, bool fallback) const {
    return cache_.getBool(key, fallback);
}

int64_t SqliteKeyValueStore::getInt(const std::string& key, int64_t fallback) const {
    return cache_.getInt(key, fallback);
}

std::string SqliteKeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    return cache_.getString(key, fallback);
}

bool SqliteKeyValueStore::has(const std::string& key) const { return cache_.has(key); }

void SqliteKeyValueStore::setBool(const std::string& key, bool value) {
    cache_.setBool(key, value);
    // Keeps only the latest value for a key: setting it three times before a flush writes one row.
    pending_[key] = value;
}

void SqliteKeyValueStore::setInt(const std::string& key, int64_t value) {
    cache_.setInt(key, value);
    pending_[key] = value;
}

void SqliteKeyValueStore::setString(const std::string& key, const std::string& value) {
    cache_.setString(key, value);
    pending_[key] = value;
}

// Saves all pending values or none. On failure pending_ is left whole, so the next flush tries the
// same values again along with newer ones.
bool SqliteKeyValueStore::flush() {
    if (pending_.empty()) return true;
    // BEGIN IMMEDIATE takes the write lock at once, so another writer is met here, after the busy
    // timeout, and not halfway through the rows.
    if (!db_ || !execute("BEGIN IMMEDIATE")) {
        log::error("profile store " + path_ + ": save not started (" + lastError() + ")");
        return false;
    }
    for (const auto& [key, value] : pending_) {
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto b = std::get_if<bool>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindBool);
            sqlite3_bind_int64(upsert_, 3, *b ? 1 : 0);
        } else if (auto i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert_, 2, kKindString);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            // The message is taken first, because the reset and the rollback below can replace it.
            std::string why = lastError();
            sqlite3_reset(upsert_);
            execute("ROLLBACK");
            log::error("profile store " + path_ + ": save of " + key + " failed (" + why + "), nothing saved");
            return false;
        }
    }
    sqlite3_reset(upsert_);
    if (!execute("COMMIT")) {
        std::string why = lastError();
        // A failed COMMIT can leave the transaction open, and then the next BEGIN would fail.
        execute("ROLLBACK");
        log::error("profile store " + path_ + ": save not committed (" + why + ")");
        return false;
    }
    // Only now are the values on disk; clearing any earlier would lose them if the commit failed.
    pending_.clear();
    return true;
}

bool SqliteKeyValueStore::execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Copies the message, since SQLite's own buffer may be overwritten by the next call on the
// connection.
std::string SqliteKeyValueStore::lastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

}  // namespace velmora
