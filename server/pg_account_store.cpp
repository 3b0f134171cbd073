#include "server/pg_account_store.h"

#include <charconv>
#include <utility>
#include <vector>

#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/game_rules.h"
#include "server/ledger_writer.h"
#include "server/pg_attempts.h"
#include "server/pg_schema.h"
#include "server/stamina_refill.h"

namespace velmora::server {
namespace {

// Request ids are remembered this long; a retry comes within seconds, a replay much later
// is a new request.
constexpr int64_t kRequestIdRetentionMs = 7LL * 24 * 3600 * 1000;
constexpr const char* kLoginPath = "/qeno/game/api/autoLogin";
constexpr const char* kOpeningRemark = "open";
constexpr const char* kRefillRemark = "refill";

// The token's digest comes with the record, so a request's token is checked on the
// statement that reads its account anyway.
#define VELMORA_ACCOUNT_COLUMNS                                                                          \
    "SELECT uid, coin, power, power_time_ms, level, loot1, loot2, loot3, power_credits, battle_flags, " \
    "collect_time_ms, sign_in_times, token_digest FROM accounts WHERE uid = $1"
constexpr const char* kSelectAccount = VELMORA_ACCOUNT_COLUMNS;
// The rules read the clock while the account is held, so each account's changes run one
// after another on every server.
// Only a row the request's token digest matches is locked: a request with a wrong token
// (anyone may send one with someone's uid) reads nothing and holds no account up.
constexpr const char* kLockAccount = VELMORA_ACCOUNT_COLUMNS " AND token_digest = $2 FOR UPDATE";
constexpr int kTokenDigestColumn = 12;
#undef VELMORA_ACCOUNT_COLUMNS
constexpr const char* kSeenRequest = "SELECT path, status, answer FROM applied_requests WHERE uid = $1 AND request_id = $2";

// The ledger rows of a change come as parallel arrays (one element per balance moved), so
// a change is booked in one statement whatever it moved. Whether a row is the refill or
// the request's own change picks its remark; currency names are the service's own.
constexpr const char* kLedgerRowsSelect =
    "SELECT $1::bigint, $2::text, CASE WHEN t.refill THEN $3::text ELSE $4::text END, t.currency, t.amount, "
    "t.after, $5::text, $6::bigint "
    "FROM unnest($7::boolean[], $8::text[], $9::bigint[], $10::bigint[]) AS t(refill, currency, amount, after)";

// The account's new balances, its ledger rows and its request id in one statement. A
// request id another server stored meanwhile breaks the key: the whole transaction rolls
// back and runs again, and then finds that server's answer. The COMMIT travels with it,
// so the row counts are checked inside: a count other than meant raises, and the
// transaction rolls back instead.
const std::string kWriteChange = std::string(
    "WITH booked AS (INSERT INTO ledger (uid, path, remark, currency, amount, balance_after, request_id, time_ms) ") +
    kLedgerRowsSelect +
    " RETURNING 1), remembered AS (INSERT INTO applied_requests (uid, request_id, path, status, answer, time_ms) "
    "SELECT $1::bigint, $5::text, $2::text, $11::integer, $12::text, $6::bigint WHERE $5::text IS NOT NULL "
    "RETURNING 1), updated AS (UPDATE accounts SET coin = $13, power = $14, power_time_ms = $15, level = $16, "
    "loot1 = $17, loot2 = $18, loot3 = $19, power_credits = $20, battle_flags = $21, collect_time_ms = $22, "
    "sign_in_times = $23::bigint[] WHERE uid = $1 RETURNING 1) "
    "SELECT velmora_expect_rows('the account update', (SELECT count(*) FROM updated), 1), "
    "velmora_expect_rows('the ledger rows', (SELECT count(*) FROM booked), $24::bigint), "
    "velmora_expect_rows('the applied request id', (SELECT count(*) FROM remembered), "
    "CASE WHEN $5::text IS NULL THEN 0 ELSE 1 END)";

const std::string kAppendLedger =
    std::string("INSERT INTO ledger (uid, path, remark, currency, amount, balance_after, request_id, time_ms) ") +
    kLedgerRowsSelect;

// bigint[] in PostgreSQL's text form, "{t1,t2,...}"; only the service writes it.
std::vector<int64_t> timesFrom(const std::string& text) {
    std::vector<int64_t> times;
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') {
        throw StoreError("unreadable sign-in times in an account");
    }
    const char* at = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    while (at < end) {
        int64_t value = 0;
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || (next != end && *next != ',')) throw StoreError("unreadable sign-in times in an account");
        times.push_back(value);
        at = next == end ? end : next + 1;
    }
    return times;
}

std::string timesText(const std::vector<int64_t>& times) {
    std::string text = "{";
    for (int64_t t : times) {
        if (text.size() > 1) text += ',';
        text += std::to_string(t);
    }
    return text + "}";
}

AccountState accountFrom(const PgResult& r) {
    AccountState s;
    s.uid = r.int64(0, 0);
    s.coin = r.int64(0, 1);
    s.power = r.int64(0, 2);
    s.powerTimeMs = r.int64(0, 3);
    s.level = r.int64(0, 4);
    for (int i = 0; i < kLootKinds; ++i) s.loot[i] = r.int64(0, 5 + i);
    s.powerCredits = r.int64(0, 8);
    s.battleFlags = r.int64(0, 9);
    s.collectTimeMs = r.int64(0, 10);
    s.signInTimesMs = timesFrom(r.text(0, 11));
    return s;
}

// The rows of one change as array literals. Only numbers, booleans and the ledger's own
// currency names go into them; every text from a request travels as a parameter of its own.
class LedgerRows {
public:
    void add(bool refill, const AccountState& before, const AccountState& after) {
        note(refill, LedgerWriter::kCoin, before.coin, after.coin);
        note(refill, LedgerWriter::kPower, before.power, after.power);
        note(refill, LedgerWriter::kLevel, before.level, after.level);
        for (int kind = 1; kind <= kLootKinds; ++kind) {
            note(refill, LedgerWriter::lootCurrency(kind), before.loot[kind - 1], after.loot[kind - 1]);
        }
        note(refill, LedgerWriter::kPowerCredits, before.powerCredits, after.powerCredits);
    }

    // $3 .. $10 of kLedgerRowsSelect after uid and path.
    void bind(PgParams& params, std::string_view requestId, int64_t nowMs, std::string_view remark) const {
        params.add(std::string_view(kRefillRemark)).add(remark).addOrNull(requestId).add(nowMs);
        params.add(closed(refill_)).add(closed(currency_)).add(closed(amount_)).add(closed(after_));
    }

    int64_t count() const { return count_; }

private:
    void note(bool refill, const char* currency, int64_t before, int64_t after) {
        if (before == after) return;
        append(refill_, refill ? "t" : "f");
        append(currency_, currency);
        append(amount_, std::to_string(after - before));
        append(after_, std::to_string(after));
        ++count_;
    }
    static void append(std::string& list, const std::string& item) {
        if (!list.empty()) list += ',';
        list += item;
    }
    static std::string closed(const std::string& list) { return "{" + list + "}"; }

    std::string refill_, currency_, amount_, after_;
    int64_t count_ = 0;
};

// Whether the request's token opens the account the statement found (no row: unknown uid).
bool opens(const PgResult& account, const PresentedToken& token) {
    std::string stored;
    if (account.rows() > 0) stored = account.text(0, kTokenDigestColumn);
    return token.opens(account.rows() > 0 ? &stored : nullptr);
}

}  // namespace

PostgresAccountStore::PostgresAccountStore(const std::string& uri, size_t poolSize) : pool_(uri, poolSize) {
    auto first = std::make_unique<PgConnection>(uri);
    PgSchema::migrate(*first);
    pool_.adopt(std::move(first));
}

LoginResult PostgresAccountStore::login(std::string_view loginKey, std::string_view tokenDigest, int64_t nowMs) {
    // Two servers opening an account for the same new key at once: one key insert breaks
    // the key's uniqueness and runs again, and then finds the other's account.
    return PgAttempts::transaction(pool_, PgAttempts::OnDuplicateKey::RunAgain, [&](PgConnection& db) {
        LoginResult result;
        PgResult found = db.exec("SELECT uid FROM login_keys WHERE login_key = $1", PgParams().add(loginKey));
        if (found.rows() > 0) {
            result.uid = found.int64(0, 0);
            // A token that was not stored must never be handed out.
            db.exec("UPDATE accounts SET token_digest = $1 WHERE uid = $2", PgParams().add(tokenDigest).add(result.uid))
                .expectChanged(1, "the token update");
        } else {
            PgResult opened = db.exec(
                "INSERT INTO accounts (token_digest, coin, power, power_time_ms, level, created_ms, collect_time_ms) "
                "VALUES ($1, $2, $3, $4, $5, $6, $6) RETURNING uid",
                PgParams().add(tokenDigest).add(GameRules::kStartCoin).add(GameRules::kStartPower).add(nowMs)
                    .add(GameRules::kMinLevel).add(nowMs));
            opened.expectChanged(1, "the new account");
            result.uid = opened.int64(0, 0);
            result.created = true;
            db.exec("INSERT INTO login_keys (login_key, uid, created_ms) VALUES ($1, $2, $3)",
                    PgParams().add(loginKey).add(result.uid).add(nowMs))
                .expectChanged(1, "the new login key");
            // The opening balances are ledger rows too, so every balance is its ledger's sum.
            AccountState empty;
            empty.uid = result.uid;
            empty.level = 0;
            AccountState start = empty;
            start.coin = GameRules::kStartCoin;
            start.power = GameRules::kStartPower;
            start.level = GameRules::kMinLevel;
            LedgerRows rows;
            rows.add(false, empty, start);
            PgParams params;
            params.add(result.uid).add(std::string_view(kLoginPath));
            rows.bind(params, "", nowMs, kOpeningRemark);
            db.exec(kAppendLedger.c_str(), params).expectChanged(rows.count(), "the opening ledger rows");
        }
        db.exec("DELETE FROM applied_requests WHERE uid = $1 AND time_ms < $2",
                PgParams().add(result.uid).add(nowMs - kRequestIdRetentionMs));
        return result;
    });
}

std::optional<std::string> PostgresAccountStore::tokenDigest(int64_t uid) {
    return PgAttempts::single(pool_, [&](PgConnection& db) -> std::optional<std::string> {
        PgResult r = db.exec("SELECT token_digest FROM accounts WHERE uid = $1", PgParams().add(uid));
        if (r.rows() == 0) return std::nullopt;
        return r.text(0, 0);
    });
}

std::optional<AccountState> PostgresAccountStore::load(int64_t uid) {
    return PgAttempts::single(pool_, [&](PgConnection& db) -> std::optional<AccountState> {
        PgResult r = db.exec(kSelectAccount, PgParams().add(uid));
        if (r.rows() == 0) return std::nullopt;
        return accountFrom(r);
    });
}

std::optional<AccountState> PostgresAccountStore::loadSignedIn(int64_t uid, const PresentedToken& token) {
    return PgAttempts::single(pool_, [&](PgConnection& db) -> std::optional<AccountState> {
        PgResult r = db.exec(kSelectAccount, PgParams().add(uid));
        if (!opens(r, token)) return std::nullopt;
        return accountFrom(r);
    });
}

BindResult PostgresAccountStore::bindKey(int64_t uid, std::string_view loginKey, int64_t nowMs) {
    return PgAttempts::single(pool_, [&](PgConnection& db) {
        PgResult inserted = db.exec(
            "INSERT INTO login_keys (login_key, uid, created_ms) VALUES ($1, $2, $3) "
            "ON CONFLICT (login_key) DO NOTHING RETURNING uid",
            PgParams().add(loginKey).add(uid).add(nowMs));
        if (inserted.rows() > 0) return BindResult::Bound;
        PgResult owner = db.exec("SELECT uid FROM login_keys WHERE login_key = $1", PgParams().add(loginKey));
        return owner.rows() > 0 && owner.int64(0, 0) == uid ? BindResult::AlreadyThisAccount
                                                            : BindResult::TakenByAnother;
    });
}

ApiAnswer PostgresAccountStore::change(const ChangeRequest& request, const AccountRule& rule) {
    return PgAttempts::transaction(pool_, PgAttempts::OnDuplicateKey::RunAgain, [&](PgConnection& db) -> ApiAnswer {
        // The row lock comes first: a concurrent change with the same request id has then
        // either committed (its id is seen by the next statement, which reads afresh) or not
        // started. Both travel in one round trip, and the token is checked on the locked row.
        PgParams lockParams = PgParams().add(request.uid).add(request.token.digest());
        PgParams seenParams = PgParams().add(request.uid).add(request.requestId);
        std::vector<PgResult> found =
            request.requestId.empty()
                ? db.execTogether({{kLockAccount, &lockParams}})
                : db.execTogether({{kLockAccount, &lockParams}, {kSeenRequest, &seenParams}});
        const PgResult& locked = found.front();
        // Before anything stored is answered: a request id replayed without the account's
        // token learns nothing. Raising rolls the transaction back.
        if (!opens(locked, request.token)) throw ApiError(ApiError::kUnauthorized, "not logged in");
        if (!request.requestId.empty()) {
            const PgResult& seen = found.back();
            if (seen.rows() > 0) {
                if (seen.text(0, 0) != request.path) return ApiAnswers::requestIdConflict();
                return ApiAnswers::stored(static_cast<int>(seen.int64(0, 1)), seen.text(0, 2));
            }
        }
        AccountState stored = accountFrom(locked);
        // Refill first, as its own ledger rows, so the rule sees the stamina of now.
        AccountState refilled = stored;
        StaminaView view = StaminaRefill::at(stored.power, stored.powerTimeMs, request.nowMs);
        refilled.power = view.power;
        refilled.powerTimeMs = view.powerTimeMs;
        AccountState changed = refilled;
        RuleOutcome outcome = rule(changed);
        if (!outcome.apply) return outcome.answer;  // nothing is written

        LedgerRows rows;
        rows.add(true, stored, refilled);
        rows.add(false, refilled, changed);
        PgParams params;
        params.add(request.uid).add(request.path);
        rows.bind(params, request.requestId, request.nowMs, request.remark);
        params.add(static_cast<int64_t>(outcome.answer.status)).add(outcome.answer.body.dump());
        params.add(changed.coin).add(changed.power).add(changed.powerTimeMs).add(changed.level);
        params.add(changed.loot[0]).add(changed.loot[1]).add(changed.loot[2]).add(changed.powerCredits);
        params.add(changed.battleFlags).add(changed.collectTimeMs).add(timesText(changed.signInTimesMs));
        params.add(rows.count());
        db.execThenCommit(kWriteChange.c_str(), params);
        return outcome.answer;
    });
}

void PostgresAccountStore::appendLoginLog(int64_t nowMs, const std::string& fieldsJson) {
    PgAttempts::single(pool_, [&](PgConnection& db) {
        db.exec("INSERT INTO login_log (time_ms, fields) VALUES ($1, $2)", PgParams().add(nowMs).add(fieldsJson))
            .expectChanged(1, "the login log row");
        return 0;
    });
}

void PostgresAccountStore::appendSuggestion(int64_t nowMs, int64_t star, std::string_view text,
                                            const std::string& fieldsJson) {
    PgAttempts::single(pool_, [&](PgConnection& db) {
        db.exec("INSERT INTO suggestions (time_ms, star, suggest, fields) VALUES ($1, $2, $3, $4)",
                PgParams().add(nowMs).add(star).add(text).add(fieldsJson))
            .expectChanged(1, "the suggestion row");
        return 0;
    });
}

}  // namespace velmora::server
