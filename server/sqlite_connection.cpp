/*
 * Opens an SQLite connection, keeps each statement it has prepared, and turns SQLite's error codes
 * into StoreError. query() finds a statement by its SQL text and lends it to a short-lived handle
 * that binds, steps and reads. That handle must end before the same text is queried again, since
 * both would drive one statement, and before the connection closes. SqliteTransaction brackets
 * work on a connection and rolls it back unless the commit succeeded. The connection is opened
 * without SQLite's own mutex, so callers must keep two threads from using it at once.
 */
#include "server/sqlite_connection.h"

#include <string>

namespace velmora::server {
namespace {

// How long a statement waits for another process's lock before the request fails.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

SqliteQuery::SqliteQuery(SqliteConnection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

SqliteQuery::~SqliteQuery() {
    // The result is ignored because reset only repeats an error that step() has already thrown.
    // Resetting also ends a half-read SELECT, which would otherwise keep its read transaction
    // open.
    sqlite3_reset(statement_);
    // A reset keeps the bound values, so without this the next user of the cached statement would
    // inherit them for any parameter it leaves unbound.
    sqlite3_clear_bindings(statement_);
}

SqliteQuery& SqliteQuery::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) connection_.fail("bind");
    return *this;
}

SqliteQuery& SqliteQuery::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement is
    // stepped. The explicit length means it needs no terminator.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        connection_.fail("bind");
    }
    return *this;
}

SqliteQuery& SqliteQuery::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) connection_.fail("bind");
    return *this;
}

bool SqliteQuery::step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.fail("step");
}

void SqliteQuery::run() {
    while (step()) {
    }
}

void SqliteQuery::runChanging(int64_t rows, const char* what) {
    run();
    // The count belongs to the connection, not to this statement, so it is read before anything
    // else can write. The rows are already changed when the check throws; undoing them is up to
    // the enclosing transaction.
    int64_t changed = connection_.changes();
    if (changed != rows) {
        throw StoreError(std::string(what) + " changed " + std::to_string(changed) + " rows instead of " +
                         std::to_string(rows));
    }
}

int64_t SqliteQuery::int64(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteQuery::text(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    // Asked after the text, because fetching the text may convert the value and so change its
    // length in bytes.
    int length = sqlite3_column_bytes(statement_, column);
    return value ? std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(length)) : std::string();
}

bool SqliteQuery::isNull(int column) const {
    // Ask this before int64() or text() on the same column: SQLite leaves the type undefined once
    // a value has been converted.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first, as it goes with the handle.
        std::string message = "cannot open database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL keeps every committed transaction through a crash of the process;
        // only a power cut can lose the last few, and the ledger stays consistent either way.
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    } catch (const StoreError&) {
        sqlite3_close(db_);  // the destructor does not run for a constructor that throws
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    sqlite3_close(db_);
}

void SqliteConnection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = std::string("sqlite: ") + (error ? error : "error") + " in " + sql;
        sqlite3_free(error);
        throw StoreError(message);
    }
}

SqliteQuery SqliteConnection::query(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            fail("prepare");
        }
        // Entries stay until the connection closes, so SQL with values written into it would add a
        // statement for each value.
        found = statements_.emplace(sql, statement).first;
    }
    return SqliteQuery(*this, found->second);
}

int64_t SqliteConnection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int64_t SqliteConnection::changes() const { return sqlite3_changes64(db_); }

void SqliteConnection::fail(const char* what) const {
    throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any work
    // is done and not at the first write.
    connection_.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    try {
        connection_.exec("ROLLBACK");
    } catch (const StoreError&) {
        // The transaction is gone already (SQLite rolls back on some errors by itself).
    }
}

void SqliteTransaction::commit() {
    connection_.exec("COMMIT");
    // Cleared only after COMMIT succeeded; when it throws, the destructor still rolls back.
    open_ = false;
}

}  // namespace velmora::server
