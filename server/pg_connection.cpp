#include "server/pg_connection.h"

#include <libpq-fe.h>

#include <charconv>

namespace velmora::server {
namespace {

// A server that does not answer within this long counts as unreachable.
constexpr const char* kConnectTimeoutSeconds = "5";

bool isConnectionState(const std::string& sqlstate) {
    // Class 08 is connection exceptions; 57P01..57P03 come from a server shutting down,
    // crashing or still starting up.
    return sqlstate.rfind("08", 0) == 0 || sqlstate == "57P01" || sqlstate == "57P02" || sqlstate == "57P03";
}

// libpq's messages end in a newline and may hold a hint on a line of its own; the log
// wants one line.
std::string trimmed(const char* text) {
    std::string s;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\n') {
            s += "; ";
        } else if (*c != '\t') {
            s += *c;
        }
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == ';')) s.pop_back();
    return s;
}

}  // namespace

PgError::PgError(const std::string& message, std::string sqlstate, bool connectionLost)
    : StoreError(message), sqlstate_(std::move(sqlstate)), connectionLost_(connectionLost) {}

bool PgError::retryable() const { return sqlstate_ == "40001" || sqlstate_ == "40P01"; }

bool PgError::uniqueViolation() const { return sqlstate_ == "23505"; }

PgParams& PgParams::add(int64_t value) {
    values_.push_back(std::to_string(value));
    null_.push_back(false);
    return *this;
}

PgParams& PgParams::add(std::string_view value) {
    values_.emplace_back(value);
    null_.push_back(false);
    return *this;
}

PgParams& PgParams::addNull() {
    values_.emplace_back();
    null_.push_back(true);
    return *this;
}

PgParams& PgParams::addOrNull(std::string_view value) { return value.empty() ? addNull() : add(value); }

std::vector<const char*> PgParams::pointers() const {
    std::vector<const char*> out;
    out.reserve(values_.size());
    for (size_t i = 0; i < values_.size(); ++i) out.push_back(null_[i] ? nullptr : values_[i].c_str());
    return out;
}

PgResult::~PgResult() {
    if (result_) PQclear(result_);
}

int PgResult::rows() const { return PQntuples(result_); }

int64_t PgResult::int64(int row, int column) const {
    const char* text = PQgetvalue(result_, row, column);
    int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result_, row, column), value);
    return value;
}

std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<size_t>(PQgetlength(result_, row, column)));
}

bool PgResult::isNull(int row, int column) const { return PQgetisnull(result_, row, column) == 1; }

PgConnection::PgConnection(const std::string& uri) {
    // Keywords before "dbname" are defaults the URI may override.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {kConnectTimeoutSeconds, "velmora-server", uri.c_str(), nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
        std::string why = conn_ ? trimmed(PQerrorMessage(conn_)) : "out of memory";
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect to PostgreSQL (" + describe(uri) + "): " + why, "08001", true);
    }
    // Notices ("already exists, skipping") are for people at a console, not the service log.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::healthy() const { return conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK; }

void PgConnection::fail(const char* what, pg_result* result) {
    std::string sqlstate;
    std::string message;
    if (result) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (state) sqlstate = state;
        message = trimmed(PQresultErrorMessage(result));
        PQclear(result);
    }
    if (message.empty()) message = trimmed(PQerrorMessage(conn_));
    bool lost = PQstatus(conn_) != CONNECTION_OK || isConnectionState(sqlstate);
    throw PgError(std::string("postgresql ") + what + ": " + message, sqlstate, lost);
}

PgResult PgConnection::exec(const char* sql, const PgParams& params) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        PGresult* made = PQprepare(conn_, name.c_str(), sql, params.count(), nullptr);
        if (made == nullptr || PQresultStatus(made) != PGRES_COMMAND_OK) fail("prepare", made);
        PQclear(made);
        found = prepared_.emplace(sql, std::move(name)).first;
    }
    std::vector<const char*> values = params.pointers();
    PGresult* result = PQexecPrepared(conn_, found->second.c_str(), params.count(), values.data(), nullptr, nullptr, 0);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail("statement", result);
    return PgResult(result);
}

void PgConnection::run(const char* sql) {
    PGresult* result = PQexec(conn_, sql);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail("command", result);
    PQclear(result);
}

void PgConnection::rollbackQuietly() noexcept {
    if (!healthy()) return;
    PGresult* result = PQexec(conn_, "ROLLBACK");
    if (result) PQclear(result);
}

bool PgConnection::isUri(std::string_view text) {
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

std::string PgConnection::describe(const std::string& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (options == nullptr) {
        std::string why = trimmed(error);
        PQfreemem(error);
        return "unreadable connection URI: " + why;
    }
    std::string host = "localhost", port = "5432", dbname, user;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (o->val == nullptr || *o->val == '\0') continue;
        std::string key = o->keyword;
        if (key == "host") host = o->val;
        if (key == "port") port = o->val;
        if (key == "dbname") dbname = o->val;
        if (key == "user") user = o->val;
    }
    PQconninfoFree(options);
    std::string text = "database " + (dbname.empty() ? std::string("(default)") : dbname) + " on " + host + ":" + port;
    if (!user.empty()) text += " as " + user;
    return text;
}

}  // namespace velmora::server
