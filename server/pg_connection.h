#pragma once
// One libpq connection to PostgreSQL and its prepared statements. Every value reaches SQL
// as a bound parameter: statements are written with $1, $2 ... and prepared once per
// connection, then executed with the values sent apart from the SQL text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/store_error.h"

struct pg_conn;
struct pg_result;

namespace velmora::server {

// A failed statement or connection, with the server's SQLSTATE when it sent one.
class PgError : public StoreError {
public:
    PgError(const std::string& message, std::string sqlstate, bool connectionLost);
    const std::string& sqlstate() const { return sqlstate_; }
    // The connection is gone (the server restarted, the network broke): it must be dropped.
    bool connectionLost() const { return connectionLost_; }
    // Serialization failures and deadlocks: the same transaction may simply run again.
    bool retryable() const;
    bool uniqueViolation() const;

private:
    std::string sqlstate_;
    bool connectionLost_;
};

// The values of one statement, in the order of their placeholders; nulls stay null.
class PgParams {
public:
    PgParams& add(int64_t value);
    PgParams& add(std::string_view value);
    PgParams& addNull();
    // An empty text becomes null (an absent request id, for instance).
    PgParams& addOrNull(std::string_view value);
    int count() const { return static_cast<int>(values_.size()); }
    std::vector<const char*> pointers() const;

private:
    std::vector<std::string> values_;
    std::vector<bool> null_;
};

class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult& operator=(PgResult&&) = delete;

    int rows() const;
    // Rows an INSERT, UPDATE or DELETE changed.
    int64_t changed() const;
    // Raises StoreError unless the write changed exactly this many rows: any other count
    // means the database is not what the service wrote (a row gone, a trigger, a bug).
    const PgResult& expectChanged(int64_t rows, const char* what) const;
    int64_t int64(int row, int column) const;
    std::string text(int row, int column) const;
    bool isNull(int row, int column) const;

private:
    pg_result* result_;
};

class PgConnection {
public:
    // Connects or raises PgError naming the server (never its password) and why.
    explicit PgConnection(const std::string& uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs a prepared statement; prepares it first on this connection if it is new.
    PgResult exec(const char* sql, const PgParams& params = {});

    // A transaction in as few round trips as the server allows: BEGIN goes out with the
    // first statement, and the last statement may take COMMIT along (libpq's pipeline).
    void begin();
    PgResult execThenCommit(const char* sql, const PgParams& params);
    // Several statements in one round trip, run one after another, each seeing what the
    // ones before it committed or locked (a pending BEGIN goes first).
    std::vector<PgResult> execTogether(const std::vector<std::pair<const char*, const PgParams*>>& steps);
    // Commits unless execThenCommit already did.
    void commit();
    // True from the moment COMMIT may have reached the server: a broken connection then
    // leaves the outcome unknown.
    bool commitSent() const { return commitSent_; }
    // Runs SQL without parameters (BEGIN, COMMIT, the schema).
    void run(const char* sql);
    // Ends an open transaction after a failure; a connection that cannot is left unhealthy.
    void rollbackQuietly() noexcept;
    // False once the connection has failed; such a connection is never used again.
    bool healthy() const;

    // "postgresql://..." or "postgres://...": a PostgreSQL connection URI, not a file path.
    static bool isUri(std::string_view text);
    // Where a URI points, for logs and messages: host, port, database and user, no password.
    static std::string describe(const std::string& uri);

    // The keywords and values a URI connects with: its own, then the service's defaults
    // (timeouts, keepalives) for what it leaves out; its server options follow ours.
    using ConnectionSettings = std::vector<std::pair<std::string, std::string>>;
    static ConnectionSettings settingsFor(const std::string& uri);

private:
    [[noreturn]] void fail(const char* what, pg_result* result);
    const std::string& preparedName(const char* sql, int paramCount);
    // Sends each statement (null sql = the given command text) in one round trip.
    std::vector<PgResult> pipeline(const std::vector<std::pair<const char*, const PgParams*>>& steps);

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;
    // Set when a pipeline broke off half-way: the connection's state is unknown.
    bool poisoned_ = false;
    bool beginPending_ = false;
    bool committed_ = false;
    bool commitSent_ = false;
};

}  // namespace velmora::server
