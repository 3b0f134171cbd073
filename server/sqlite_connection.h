#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every value reaches
// SQL through bound parameters: statements are written with "?" placeholders and built
// once per connection, then reset and reused for each request.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store_error.h"

namespace velmora::server {

class SqliteConnection;

// One run of a cached statement; resets and clears its bindings when it goes out of scope.
class SqliteQuery {
public:
    SqliteQuery(SqliteConnection& connection, sqlite3_stmt* statement);
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    SqliteQuery& bind(int index, int64_t value);
    SqliteQuery& bind(int index, std::string_view value);
    SqliteQuery& bindNull(int index);

    // Steps once; true while a row is ready.
    bool step();
    // Steps to the end, for statements that return no rows.
    void run();
    // As run, for a write that must change exactly this many rows; any other count means
    // the file is not what the service wrote (a damaged page, a row gone) and is a StoreError.
    void runChanging(int64_t rows, const char* what);

    int64_t int64(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* statement_;
};

class SqliteConnection {
public:
    // Opens (and creates) the file in WAL mode with a busy timeout.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void exec(const char* sql);
    SqliteQuery query(const char* sql);
    int64_t lastInsertId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;
    // Whether a transaction is open on this connection.
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    [[noreturn]] void fail(const char* what) const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless commit() is reached.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace velmora::server
