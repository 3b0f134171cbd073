/*
 * Keeps accounts, login keys, ledger rows and remembered answers in one SQLite file. Reads borrow
 * a pooled connection and return the row as stored. Writes are lambdas handed to the commit group,
 * which runs them on the single writer connection, so what a lambda reads there cannot be changed
 * by another write before it finishes. change checks the token on a reader first, and changeIn
 * checks it again on the writer before it refills stamina, runs the rule and records the outcome.
 * A separate thread with its own connection checkpoints the log until the destructor stops it.
 */
#include "server/sqlite_account_store.h"

#include <chrono>
#include <utility>

#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/game_rules.h"
#include "server/ledger_writer.h"
#include "server/sqlite_commit_group.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_file_guard.h"
#include "server/sqlite_schema.h"
#include "server/stamina_refill.h"

namespace velmora::server {
namespace {

// Request ids are remembered this long; a retry comes within seconds, a replay much later
// is a new request.
constexpr int64_t kRequestIdRetentionMs = 7LL * 24 * 3600 * 1000;
constexpr const char* kLoginPath = "/qeno/game/api/autoLogin";
constexpr const char* kOpeningRemark = "open";
constexpr const char* kRefillRemark = "refill";
constexpr auto kCheckpointInterval = std::chrono::seconds(1);

// The token's digest comes with the record, so a request's token is checked on the
// statement that reads its account anyway.
constexpr const char* kSelectAccount =
    "SELECT uid, coin, power, power_time_ms, level, loot1, loot2, loot3, power_credits, battle_flags, "
    "collect_time_ms, sign_in_times, token_digest FROM accounts WHERE uid = ?";

// Sign-in times are kept as "t1,t2,..." (a handful of numbers, oldest first).
std::vector<int64_t> parseTimes(const std::string& text) {
    std::vector<int64_t> times;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        // The last number has no comma after it, so it runs to the end of the text. For "5,9" the
        // pieces are 0 to 1 and 2 to 3; start then becomes 4 and the loop ends. An empty text
        // gives no times.
        if (end == std::string::npos) end = text.size();
        try {
            times.push_back(std::stoll(text.substr(start, end - start)));
        } catch (const std::exception&) {
            // One bad piece fails the whole read. Skipping it would lose that time for good at the
            // next writeAccount, which rewrites the full list.
            throw StoreError("unreadable sign-in times in an account");
        }
        start = end + 1;
    }
    return times;
}

std::string joinTimes(const std::vector<int64_t>& times) {
    std::string text;
    for (int64_t t : times) {
        if (!text.empty()) text += ',';
        text += std::to_string(t);
    }
    return text;
}

// The digest sits beside the state, not in it, so load and loadSignedIn can return the state
// without handing the digest on.
struct StoredAccount {
    AccountState state;
    std::string tokenDigest;
};

std::optional<StoredAccount> readAccount(SqliteConnection& db, int64_t uid) {
    SqliteQuery q = db.query(kSelectAccount);
    q.bind(1, uid);
    if (!q.step()) return std::nullopt;
    StoredAccount stored;
    AccountState& s = stored.state;
    s.uid = q.int64(0);
    s.coin = q.int64(1);
    s.power = q.int64(2);
    s.powerTimeMs = q.int64(3);
    s.level = q.int64(4);
    // Loot takes columns 5 to 7 and power_credits is read from 8, so kLootKinds, the select and
    // writeAccount's update have to change together.
    for (int i = 0; i < kLootKinds; ++i) s.loot[i] = q.int64(5 + i);
    s.powerCredits = q.int64(8);
    s.battleFlags = q.int64(9);
    s.collectTimeMs = q.int64(10);
    s.signInTimesMs = parseTimes(q.text(11));
    stored.tokenDigest = q.text(12);
    return stored;
}

// Whether the request's token opens the account read (nothing: an unknown uid).
bool opens(const std::optional<StoredAccount>& account, const PresentedToken& token) {
    return token.opens(account ? &account->tokenDigest : nullptr);
}

// Overwrites every balance with what s holds, so s must come from a read in the same writer turn,
// or a change made in between would be lost. The token digest is not among the columns, so a
// change cannot bring back a token that a login has replaced.
void writeAccount(SqliteConnection& db, const AccountState& s) {
    SqliteQuery q = db.query(
        "UPDATE accounts SET coin = ?, power = ?, power_time_ms = ?, level = ?, loot1 = ?, loot2 = ?, "
        "loot3 = ?, power_credits = ?, battle_flags = ?, collect_time_ms = ?, sign_in_times = ? WHERE uid = ?");
    q.bind(1, s.coin).bind(2, s.power).bind(3, s.powerTimeMs).bind(4, s.level);
    q.bind(5, s.loot[0]).bind(6, s.loot[1]).bind(7, s.loot[2]).bind(8, s.powerCredits);
    q.bind(9, s.battleFlags).bind(10, s.collectTimeMs).bind(11, joinTimes(s.signInTimesMs)).bind(12, s.uid);
    q.runChanging(1, "the account update");
}

}  // namespace

// Borrows a reader connection for one scope and gives it back on every way out, exceptions
// included. Two leases never share a connection. Declare the lease before any query on it, so that
// the query is destroyed before the connection returns to the pool.
class SqliteAccountStore::ReaderLease {
public:
    explicit ReaderLease(SqliteAccountStore& store) : store_(store), connection_(store.takeReader()) {}
    ~ReaderLease() { store_.returnReader(std::move(connection_)); }
    SqliteConnection& operator*() { return *connection_; }

private:
    SqliteAccountStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
};

// Opens the file in a fixed order: the guard's preparation, the writer, the guard's verification,
// then the schema. If verification throws, the schema step has not run yet.
SqliteAccountStore::SqliteAccountStore(std::string path)
    : path_(std::move(path)) {
    SqliteFileGuard::prepare(path_);
    try {
        writer_ = std::make_unique<SqliteConnection>(path_);
    } catch (const StoreError& error) {
        // SQLite's own message ("file is not a database") does not say which file.
        throw StoreError("the database " + path_ + " cannot be opened (" + error.what() + "); refusing to start on it");
    }
    SqliteFileGuard::verify(*writer_, path_);
    SqliteSchema::create(*writer_);
    // Turns off SQLite's automatic checkpoints on this connection, which would otherwise run
    // inside a commit. From here on runCheckpoints has to keep the log from growing.
    writer_->exec("PRAGMA wal_autocheckpoint=0");
    commits_ = std::make_unique<SqliteCommitGroup>(*writer_);
    // Started last: if a later step of the constructor threw, destroying the running thread object
    // would end the process.
    checkpointer_ = std::thread([this] { runCheckpoints(); });
}

SqliteAccountStore::~SqliteAccountStore() {
    {
        // Setting the flag under the mutex closes the gap between the thread's test of stopping_
        // and its going to sleep, where a notification would be missed.
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    // The thread uses the mutex, the condition variable and path_, so it must be finished before
    // the members are destroyed.
    checkpointer_.join();
}

void SqliteAccountStore::runCheckpoints() {
    std::unique_ptr<SqliteConnection> db;
    try {
        db = std::make_unique<SqliteConnection>(path_);
    } catch (const StoreError&) {
        return;  // the writer checkpoints when it closes
    }
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    // wait_for returns the flag's value: false after a quiet second, which starts a round, and
    // true once the store is stopping. The flag is tested before sleeping, so a stop during a
    // checkpoint ends the loop without another wait.
    while (!checkpointWake_.wait_for(lock, kCheckpointInterval, [this] { return stopping_; })) {
        // Released during the checkpoint so that the destructor can set the flag meanwhile; its
        // join still waits for the round to finish.
        lock.unlock();
        try {
            // PASSIVE copies what no reader still needs and never waits for a lock.
            db->exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const StoreError&) {
            // Busy or failed this time; the next round tries again.
        }
        lock.lock();
    }
}

// Opens a connection only when none is idle, so the pool grows to the largest number of reads that
// ran at once and keeps that size until the store is destroyed. Opening happens outside the lock,
// so a slow open does not hold up other readers.
std::unique_ptr<SqliteConnection> SqliteAccountStore::takeReader() {
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        if (!readers_.empty()) {
            auto connection = std::move(readers_.back());
            readers_.pop_back();
            return connection;
        }
    }
    return std::make_unique<SqliteConnection>(path_);
}

void SqliteAccountStore::returnReader(std::unique_ptr<SqliteConnection> connection) {
    if (!connection) return;
    std::lock_guard<std::mutex> lock(readersMutex_);
    readers_.push_back(std::move(connection));
}

// Finds the account of a login key or opens a new one, and stores the new token's digest either
// way. Lookup and inserts share one writer turn, so two first logins with the same key cannot both
// open an account.
LoginResult SqliteAccountStore::login(std::string_view loginKey, std::string_view tokenDigest, int64_t nowMs) {
    LoginResult result;
    commits_->run([&](SqliteConnection& db) {
        {
            SqliteQuery find = db.query("SELECT uid FROM login_keys WHERE login_key = ?");
            find.bind(1, loginKey);
            if (find.step()) result.uid = find.int64(0);
        }
        // Zero means that the key was not found, so no account may have uid 0.
        if (result.uid == 0) {
            SqliteQuery open = db.query(
                "INSERT INTO accounts (token_digest, coin, power, power_time_ms, level, created_ms, collect_time_ms) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)");
            open.bind(1, tokenDigest).bind(2, GameRules::kStartCoin).bind(3, GameRules::kStartPower);
            open.bind(4, nowMs).bind(5, GameRules::kMinLevel).bind(6, nowMs).bind(7, nowMs);
            open.runChanging(1, "the new account");
            // Has to be read before the next insert, which can replace the connection's last id.
            result.uid = db.lastInsertId();
            result.created = true;
            SqliteQuery key = db.query("INSERT INTO login_keys (login_key, uid, created_ms) VALUES (?, ?, ?)");
            key.bind(1, loginKey).bind(2, result.uid).bind(3, nowMs);
            key.runChanging(1, "the new login key");
            // The opening balances are ledger rows too, so every balance is its ledger's sum.
            AccountState empty;
            empty.uid = result.uid;
            // Set explicitly so that the opening ledger entry covers the whole step from 0 to
            // kMinLevel.
            empty.level = 0;
            AccountState opened = empty;
            opened.coin = GameRules::kStartCoin;
            opened.power = GameRules::kStartPower;
            opened.level = GameRules::kMinLevel;
            LedgerWriter::write(db, LedgerContext{kLoginPath, kOpeningRemark, "", nowMs}, empty, opened);
        } else {
            // An account has one digest, so this login ends the validity of the token issued
            // before it.
            SqliteQuery update = db.query("UPDATE accounts SET token_digest = ? WHERE uid = ?");
            update.bind(1, tokenDigest).bind(2, result.uid);
            // A token that was not stored must never be handed out.
            update.runChanging(1, "the token update");
        }
        // Old request ids go only here, at the account's own login. Until then an id older than
        // the 604,800,000 ms still gets its stored answer. A row of exactly that age stays.
        SqliteQuery prune = db.query("DELETE FROM applied_requests WHERE uid = ? AND time_ms < ?");
        prune.bind(1, result.uid).bind(2, nowMs - kRequestIdRetentionMs);
        prune.run();
    });
    return result;
}

std::optional<std::string> SqliteAccountStore::tokenDigest(int64_t uid) {
    ReaderLease db(*this);
    SqliteQuery q = (*db).query("SELECT token_digest FROM accounts WHERE uid = ?");
    q.bind(1, uid);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

// The power returned is the stored one as of powerTimeMs; the refill up to now is not included.
std::optional<AccountState> SqliteAccountStore::load(int64_t uid) {
    ReaderLease db(*this);
    std::optional<StoredAccount> stored = readAccount(*db, uid);
    if (!stored) return std::nullopt;
    return stored->state;
}

std::optional<AccountState> SqliteAccountStore::loadSignedIn(int64_t uid, const PresentedToken& token) {
    ReaderLease db(*this);
    std::optional<StoredAccount> stored = readAccount(*db, uid);
    // An unknown uid and a wrong token give the same empty result. opens is true only when an
    // account was read, so the dereference below is valid.
    if (!opens(stored, token)) return std::nullopt;
    return stored->state;
}

// The lookup and the insert run in one writer turn, so two requests cannot both find the key free.
// The return inside the lambda leaves only the lambda, with result already set.
BindResult SqliteAccountStore::bindKey(int64_t uid, std::string_view loginKey, int64_t nowMs) {
    BindResult result = BindResult::Bound;
    commits_->run([&](SqliteConnection& db) {
        {
            SqliteQuery find = db.query("SELECT uid FROM login_keys WHERE login_key = ?");
            find.bind(1, loginKey);
            if (find.step()) {
                result = find.int64(0) == uid ? BindResult::AlreadyThisAccount : BindResult::TakenByAnother;
                return;
            }
        }
        SqliteQuery key = db.query("INSERT INTO login_keys (login_key, uid, created_ms) VALUES (?, ?, ?)");
        key.bind(1, loginKey).bind(2, uid).bind(3, nowMs);
        key.runChanging(1, "the bound login key");
    });
    return result;
}

ApiAnswer SqliteAccountStore::change(const ChangeRequest& request, const AccountRule& rule) {
    // A request whose token opens nothing is turned away by a plain read and never takes
    // the writer, which every account's changes share (a read here costs no round trip).
    const std::optional<std::string> digest = tokenDigest(request.uid);
    // This check only spares the writer. A login may replace the digest before the change gets its
    // turn, so the check in changeIn is the one that decides.
    if (!request.token.opens(digest ? &*digest : nullptr)) throw ApiError(ApiError::kUnauthorized, "not logged in");
    ApiAnswer answer;
    commits_->run([&](SqliteConnection& db) { answer = changeIn(db, request, rule); });
    return answer;
}

// Runs one change on the writer in three states: stored as read, refilled up to now, and changed
// by the rule. With stored power 10, a refill of 3 and a cost of 5, these hold 10, 13 and 8, and
// the ledger gets the steps 10 to 13 and 13 to 8.
ApiAnswer SqliteAccountStore::changeIn(SqliteConnection& db, const ChangeRequest& request, const AccountRule& rule) {
    std::optional<StoredAccount> account = readAccount(db, request.uid);
    // Before anything stored is answered: a request id replayed without the account's
    // token learns nothing. Raising undoes this change alone, in its savepoint.
    if (!opens(account, request.token)) throw ApiError(ApiError::kUnauthorized, "not logged in");
    if (!request.requestId.empty()) {
        SqliteQuery seen = db.query("SELECT path, status, answer FROM applied_requests WHERE uid = ? AND request_id = ?");
        seen.bind(1, request.uid).bind(2, request.requestId);
        if (seen.step()) {
            // A known id answers without running the rule again, but only for the path it was
            // first used on.
            if (seen.text(0) != request.path) return ApiAnswers::requestIdConflict();
            return ApiAnswers::stored(static_cast<int>(seen.int64(1)), seen.text(2));
        }
    }
    const AccountState* stored = &account->state;
    // Refill first, as its own ledger rows, so the rule sees the stamina of now.
    AccountState refilled = *stored;
    StaminaView view = StaminaRefill::at(stored->power, stored->powerTimeMs, request.nowMs);
    refilled.power = view.power;
    refilled.powerTimeMs = view.powerTimeMs;
    AccountState changed = refilled;
    RuleOutcome outcome = rule(changed);
    // The refill is dropped too, which loses nothing: power and its time stay as stored, so the
    // next request computes it from the same point. The request id is not remembered either, so a
    // retry runs the rule afresh.
    if (!outcome.apply) return outcome.answer;  // nothing was written

    LedgerWriter::write(db, LedgerContext{request.path, kRefillRemark, request.requestId, request.nowMs}, *stored,
                        refilled);
    LedgerWriter::write(db, LedgerContext{request.path, request.remark, request.requestId, request.nowMs}, refilled,
                        changed);
    writeAccount(db, changed);
    // Written together with the balances, so a failure keeps both or neither, and a retry is
    // either answered from here or applied for the first time. A request without an id has no such
    // protection and is applied each time it arrives.
    if (!request.requestId.empty()) {
        SqliteQuery remember = db.query(
            "INSERT INTO applied_requests (uid, request_id, path, status, answer, time_ms) VALUES (?, ?, ?, ?, ?, ?)");
        remember.bind(1, request.uid).bind(2, request.requestId).bind(3, request.path);
        remember.bind(4, outcome.answer.status).bind(5, outcome.answer.body.dump()).bind(6, request.nowMs);
        remember.runChanging(1, "the applied request id");
    }
    return outcome.answer;
}

// Takes its turn on the writer like an account change, so the caller waits for the shared commit
// here as well.
void SqliteAccountStore::appendLoginLog(int64_t nowMs, const std::string& fieldsJson) {
    commits_->run([&](SqliteConnection& db) {
        SqliteQuery q = db.query("INSERT INTO login_log (time_ms, fields) VALUES (?, ?)");
        q.bind(1, nowMs).bind(2, fieldsJson);
        q.runChanging(1, "the login log row");
    });
}

void SqliteAccountStore::appendSuggestion(int64_t nowMs, int64_t star, std::string_view text,
                                          const std::string& fieldsJson) {
    commits_->run([&](SqliteConnection& db) {
        SqliteQuery q = db.query("INSERT INTO suggestions (time_ms, star, suggest, fields) VALUES (?, ?, ?, ?)");
        q.bind(1, nowMs).bind(2, star).bind(3, text).bind(4, fieldsJson);
        q.runChanging(1, "the suggestion row");
    });
}

std::size_t SqliteAccountStore::waitingWrites() { return commits_->waiting(); }

std::size_t SqliteAccountStore::commits() { return commits_->commits(); }

}  // namespace velmora::server
