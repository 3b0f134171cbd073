/*
 * Wraps one libpq connection: settings are merged and the session opened in the constructor, then
 * statements run either singly through exec or batched through pipeline. A transaction is lazy:
 * begin only raises beginPending_, and the next exec, execTogether or execThenCommit sends BEGIN
 * along with its own SQL. Failures of a running statement leave through fail, which turns libpq's
 * state into a PgError that tells PgAttempts whether to run the work again. The flags
 * beginPending_, committed_, commitSent_ and poisoned_ carry that state between calls, so one
 * connection serves one caller at a time.
 */
#include "server/pg_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "server/postgres_backend.h"

namespace velmora::server {
namespace {

// Defaults the URI may override. A server that does not answer within connect_timeout
// counts as unreachable; the keepalives and tcp_user_timeout find a database host that
// vanished mid-request (no reset ever comes) within about half a minute instead of the
// system's two hours.
const std::pair<std::string, std::string> kConnectionDefaults[] = {
    {"connect_timeout", "5"},    {"application_name", "velmora-server"}, {"keepalives", "1"},
    {"keepalives_idle", "10"},   {"keepalives_interval", "5"},            {"keepalives_count", "3"},
    {"tcp_user_timeout", "30000"},
};

// Set on every session: no statement runs, and no row lock is waited for, longer than a
// client would wait for its answer, and a session that sits in an open transaction (a
// server process that hung holding an account's row lock) is ended by the database.
constexpr const char* kSessionDefaults =
    "-c statement_timeout=10000 -c lock_timeout=5000 -c idle_in_transaction_session_timeout=30000";

// An empty SQLSTATE, which is what an error raised by libpq itself carries, matches nothing here;
// fail then relies on PQstatus.
bool isConnectionState(const std::string& sqlstate) {
    // Class 08 is connection exceptions; 57P01..57P03 come from a server shutting down,
    // crashing or still starting up.
    return sqlstate.rfind("08", 0) == 0 || sqlstate == "57P01" || sqlstate == "57P02" || sqlstate == "57P03";
}

// libpq's messages end in a newline and may hold a hint on a line of its own; the log
// wants one line.
std::string trimmed(const char* text) {
    // Null text gives an empty string. "a\nHINT: b\n" first becomes "a; HINT: b; ", and the loop
    // at the end strips the trailing separator to leave "a; HINT: b".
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

// Looks at the SQLSTATE alone; a lost connection is judged separately by PgAttempts, because there
// the answer also depends on commitSent().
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

// The pointers refer to the strings inside values_, so they hold only while this object lives and
// nothing more is added. A null entry becomes nullptr, which libpq sends as SQL NULL, while an
// added empty text stays an empty string.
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

// PQcmdTuples gives the count as text, and an empty text for commands that have none; from_chars
// then leaves value at 0.
int64_t PgResult::changed() const {
    const char* text = PQcmdTuples(result_);
    int64_t value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

// Returns the result itself so that the check can be chained onto an exec. With rows = 1 and no
// row matched, the error reads "... changed 0 rows instead of 1".
const PgResult& PgResult::expectChanged(int64_t rows, const char* what) const {
    int64_t got = changed();
    if (got != rows) {
        throw StoreError(std::string(what) + " changed " + std::to_string(got) + " rows instead of " +
                         std::to_string(rows));
    }
    return *this;
}

// Values arrive in text format. SQL NULL has an empty text and so reads as 0; call isNull first
// where the two must be told apart.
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
    ConnectionSettings settings = settingsFor(uri);
    std::vector<const char*> keywords, values;
    for (const auto& [keyword, value] : settings) {
        keywords.push_back(keyword.c_str());
        values.push_back(value.c_str());
    }
    // libpq takes two parallel arrays that end at a null keyword. Their pointers lead into
    // settings, which therefore has to outlive the connect call.
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
        std::string why = conn_ ? trimmed(PQerrorMessage(conn_)) : "out of memory";
        // The destructor does not run when a constructor throws, so the failed handle is freed
        // here, after its message has been copied.
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect to PostgreSQL (" + describe(uri) + "): " + why, "08001", true);
    }
    // Notices ("already exists, skipping") are for people at a console, not the service log.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::ConnectionSettings PgConnection::settingsFor(const std::string& uri) {
    ConnectionSettings settings;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (options == nullptr) {
        std::string why = trimmed(error);
        PQfreemem(error);
        throw PgError("cannot connect to PostgreSQL: unreadable connection URI: " + why, "08001", true);
    }
    // The parsed array lists every keyword libpq knows, with null for those the URI leaves out.
    // Empty values are skipped too, so a default can still fill them in. The strings are copied
    // because PQconninfoFree releases the originals.
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (o->val != nullptr && *o->val != '\0') settings.emplace_back(o->keyword, o->val);
    }
    PQconninfoFree(options);
    auto find = [&settings](const std::string& keyword) {
        return std::find_if(settings.begin(), settings.end(), [&](const auto& s) { return s.first == keyword; });
    };
    // A URI with connect_timeout=2 keeps its 2 and receives the other defaults.
    for (const auto& [keyword, value] : kConnectionDefaults) {
        if (find(keyword) == settings.end()) settings.emplace_back(keyword, value);
    }
    // The URI's own server options come after ours, so a -c it gives for the same setting wins.
    auto given = find("options");
    if (given == settings.end()) {
        settings.emplace_back("options", kSessionDefaults);
    } else {
        given->second = std::string(kSessionDefaults) + " " + given->second;
    }
    return settings;
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

// Reads local state without asking the server, so a connection whose server vanished while it was
// idle still counts as healthy until its next use fails.
bool PgConnection::healthy() const { return conn_ != nullptr && !poisoned_ && PQstatus(conn_) == CONNECTION_OK; }

// Takes ownership of result, which may be null, and copies the SQLSTATE and message out before
// clearing it.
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
    // The SQLSTATE is checked as well because a shutdown notice such as 57P01 can be read while
    // PQstatus still reports the connection as good.
    bool lost = poisoned_ || PQstatus(conn_) != CONNECTION_OK || isConnectionState(sqlstate);
    throw PgError(std::string("postgresql ") + what + ": " + message, sqlstate, lost);
}

// Statements are keyed by their SQL text and named s1, s2 and so on in order of first use. An
// entry is stored only once the server accepted the statement, so a failed prepare is tried again
// next time. The returned reference stays valid as more statements are added, since an
// unordered_map does not move its elements; pipeline depends on that.
const std::string& PgConnection::preparedName(const char* sql, int paramCount) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        PGresult* made = PQprepare(conn_, name.c_str(), sql, paramCount, nullptr);
        if (made == nullptr || PQresultStatus(made) != PGRES_COMMAND_OK) fail("prepare", made);
        PQclear(made);
        found = prepared_.emplace(sql, std::move(name)).first;
    }
    return found->second;
}

PgResult PgConnection::exec(const char* sql, const PgParams& params) {
    if (beginPending_) {
        // Cleared before sending: if the pipeline throws, rollbackQuietly must not conclude that
        // nothing ran and skip the ROLLBACK.
        beginPending_ = false;
        std::vector<PgResult> results = pipeline({{"BEGIN", nullptr}, {sql, &params}});
        return std::move(results.back());
    }
    const std::string& name = preparedName(sql, params.count());
    std::vector<const char*> values = params.pointers();
    PGresult* result = PQexecPrepared(conn_, name.c_str(), params.count(), values.data(), nullptr, nullptr, 0);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail("statement", result);
    return PgResult(result);
}

std::vector<PgResult> PgConnection::execTogether(const std::vector<std::pair<const char*, const PgParams*>>& steps) {
    std::vector<std::pair<const char*, const PgParams*>> all;
    if (beginPending_) all.push_back({"BEGIN", nullptr});
    beginPending_ = false;
    all.insert(all.end(), steps.begin(), steps.end());
    std::vector<PgResult> results = pipeline(all);
    // Equal sizes mean no BEGIN was added, so the results already line up with the steps.
    if (all.size() == steps.size()) return results;
    // BEGIN's own result is nobody's answer.
    std::vector<PgResult> answers;
    for (size_t i = 1; i < results.size(); ++i) answers.push_back(std::move(results[i]));
    return answers;
}

// Sends nothing. All three flags are reset because a pooled connection still carries those of its
// previous transaction.
void PgConnection::begin() {
    beginPending_ = true;
    committed_ = false;
    commitSent_ = false;
}

PgResult PgConnection::execThenCommit(const char* sql, const PgParams& params) {
    std::vector<std::pair<const char*, const PgParams*>> steps;
    if (beginPending_) steps.push_back({"BEGIN", nullptr});
    beginPending_ = false;
    steps.push_back({sql, &params});
    steps.push_back({"COMMIT", nullptr});
    std::vector<PgResult> results = pipeline(steps);
    // Reached only when every step succeeded; it turns the caller's later commit() into a no-op.
    committed_ = true;
    // COMMIT's result is last, so the statement's is the one before it: index 1 of three with
    // BEGIN, index 0 of two without.
    return std::move(results[results.size() - 2]);
}

void PgConnection::commit() {
    if (committed_ || beginPending_) {
        // Already committed, or nothing ran: no transaction is open on the server.
        beginPending_ = false;
        return;
    }
    // Set before sending, because run may throw after the server has already received the COMMIT.
    commitSent_ = true;
    run("COMMIT");
    committed_ = true;
}

// Queues all steps, marks the end with one sync, then reads the results back in the same order. A
// step with null params is sent as plain command text. After a failed step the server skips the
// rest up to the sync, so a COMMIT behind a failed INSERT does not take effect.
std::vector<PgResult> PgConnection::pipeline(const std::vector<std::pair<const char*, const PgParams*>>& steps) {
    // Statements are prepared before the pipeline starts; BEGIN and COMMIT need no plan.
    std::vector<const std::string*> names;
    for (const auto& [sql, params] : steps) names.push_back(params ? &preparedName(sql, params->count()) : nullptr);
    if (PQenterPipelineMode(conn_) != 1) fail("pipeline", nullptr);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (std::string_view(steps[i].first) == "COMMIT") commitSent_ = true;
        int sent = 0;
        if (names[i]) {
            std::vector<const char*> values = steps[i].second->pointers();
            sent = PQsendQueryPrepared(conn_, names[i]->c_str(), steps[i].second->count(), values.data(), nullptr,
                                       nullptr, 0);
        } else {
            sent = PQsendQueryParams(conn_, steps[i].first, 0, nullptr, nullptr, nullptr, nullptr, 0);
        }
        if (sent != 1) {
            // Part of the batch may already be queued, so the connection cannot be reused;
            // poisoned_ also makes fail report it as lost.
            poisoned_ = true;
            fail("pipeline send", nullptr);
        }
    }
    if (PQpipelineSync(conn_) != 1) {
        poisoned_ = true;
        fail("pipeline sync", nullptr);
    }
    std::vector<PgResult> results;
    PGresult* firstError = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        PGresult* result = PQgetResult(conn_);
        if (result == nullptr) break;  // the connection broke
        ExecStatusType status = PQresultStatus(result);
        // Only the first failure is kept aside. Steps after it come back as aborted and land in
        // results, which frees them when fail throws.
        if ((status == PGRES_FATAL_ERROR) && firstError == nullptr) {
            firstError = result;
        } else {
            results.emplace_back(result);
        }
        // Each statement's results end with a null.
        while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
    }
    // The sync point's own result closes the pipeline.
    bool synced = false;
    while (PGresult* result = PQgetResult(conn_)) {
        synced = synced || PQresultStatus(result) == PGRES_PIPELINE_SYNC;
        PQclear(result);
        if (synced) break;
    }
    // Without the sync result, leftover replies could be taken for answers to a later statement,
    // so the connection is given up.
    if (PQexitPipelineMode(conn_) != 1 || !synced) poisoned_ = true;
    // A server error is reported ahead of the general pipeline failure because it carries the
    // SQLSTATE that decides about a retry.
    if (firstError) fail("statement", firstError);
    if (poisoned_ || results.size() != steps.size()) fail("pipeline", nullptr);
    return results;
}

// Does not send a pending BEGIN: SQL run directly after begin() executes before that transaction
// opens.
void PgConnection::run(const char* sql) {
    PGresult* result = PQexec(conn_, sql);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail("command", result);
    PQclear(result);
}

void PgConnection::rollbackQuietly() noexcept {
    bool nothingRan = beginPending_;
    beginPending_ = false;
    // With BEGIN still unsent, the server has no transaction to end.
    if (nothingRan || !healthy()) return;
    PGresult* result = PQexec(conn_, "ROLLBACK");
    if (result) PQclear(result);
}

bool PgConnection::isUri(std::string_view text) { return PostgresBackend::isUri(text); }

// Parses the URI without connecting and picks out four named keywords, so the password is not
// copied. Host db and database shop alone give "database shop on db:5432".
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
