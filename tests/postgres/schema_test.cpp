// The schema on PostgreSQL: created by the first server, left as it is by the next ones
// (even when several start at once), and a database from a newer server is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "server/account_state.h"
#include "server/cli_options.h"
#include "server/game_server.h"
#include "server/pg_account_store.h"
#include "server/pg_connection.h"
#include "server/pg_schema.h"
#include "server/secure_token.h"
#include "support/pg_test_cluster.h"

namespace velmora::server::testing {
namespace {

using velmora::testing::PgTestCluster;

// Every test gets a cluster of its own, so one may downgrade the schema or add a false version
// without disturbing the others.
class PostgresSchema : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so no test meets a
        // null cluster.
        if (!PgTestCluster::available()) GTEST_SKIP() << PgTestCluster::kMissing;
        cluster = std::make_unique<PgTestCluster>();
        ASSERT_TRUE(cluster->running()) << cluster->error();
    }
    std::unique_ptr<PgTestCluster> cluster;
};

TEST_F(PostgresSchema, ServersStartingTogetherCreateItOnce) {
    constexpr int kServers = 4;
    std::vector<std::thread> starting;
    std::atomic<int> failed{0};
    for (int i = 0; i < kServers; ++i) {
        // An exception that leaves a thread function ends the whole process, so a StoreError is
        // turned into a test failure inside the thread.
        starting.emplace_back([&] {
            try {
                PostgresAccountStore store(cluster->uri(), 1);
            } catch (const StoreError& error) {
                ++failed;
                ADD_FAILURE() << error.what();
            }
        });
    }
    for (std::thread& t : starting) t.join();
    EXPECT_EQ(failed.load(), 0);
    PgConnection db(cluster->uri());
    PgResult versions = db.exec("SELECT version FROM schema_version ORDER BY version");
    // The count and the highest number must both match: a step recorded twice would raise the
    // count, and one left out would lower it.
    ASSERT_EQ(versions.rows(), PgSchema::currentVersion()) << "each step ran once";
    EXPECT_EQ(versions.int64(versions.rows() - 1, 0), PgSchema::currentVersion());
    PgResult tables = db.exec(
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public' AND table_name IN "
        "('accounts', 'login_keys', 'ledger', 'applied_requests', 'login_log', 'suggestions')");
    EXPECT_EQ(tables.int64(0, 0), 6);
}

// The updates go straight to the database, past the store, so the refusal has to come from the
// table's own constraints.
TEST_F(PostgresSchema, DatabaseChecksBalancesItself) {
    PostgresAccountStore store(cluster->uri(), 1);
    LoginResult opened = store.login("checked", "digest", 1000);
    PgConnection db(cluster->uri());
    for (const char* column : {"coin", "power", "level", "loot1", "loot2", "loot3", "power_credits"}) {
        // A column name cannot be a bound parameter, so it is joined in from the fixed list above;
        // the uid is bound.
        std::string sql = std::string("UPDATE accounts SET ") + column + " = -1 WHERE uid = $1";
        try {
            // No transaction is open, so a refused update is undone by itself and the next column
            // can be tried on the same connection.
            db.exec(sql.c_str(), PgParams().add(opened.uid));
            ADD_FAILURE() << column << " went below zero";
        } catch (const PgError& error) {
            EXPECT_EQ(error.sqlstate(), "23514") << column;  // check_violation
        }
    }
}

TEST_F(PostgresSchema, NewerSchemaIsRefusedWithAReason) {
    { PostgresAccountStore first(cluster->uri(), 1); }
    PgConnection db(cluster->uri());
    // Records a version one above the current one; if that were 3, the table would now end at 4.
    db.exec("INSERT INTO schema_version (version, applied_ms) VALUES ($1, 0)",
            PgParams().add(int64_t{PgSchema::currentVersion() + 1}));
    ServerConfig config;
    config.dbPath = cluster->uri();
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_NE(server.lastError().find("newer"), std::string::npos) << server.lastError();
}

// Brings a database of the current layout back to version 1, the first release's layout.
constexpr const char* kBackToVersionOne = R"sql(
ALTER TABLE accounts DROP COLUMN battle_flags, DROP COLUMN collect_time_ms, DROP COLUMN sign_in_times;
DROP FUNCTION velmora_expect_rows;
DELETE FROM schema_version WHERE version > 1;
)sql";

// Covers both ways an account gets its collect time: filled in by the upgrade for an existing row,
// and set at login for a new one.
TEST_F(PostgresSchema, AnOlderDatabaseGetsTheNewColumnsAndKeepsItsAccounts) {
    { PostgresAccountStore first(cluster->uri(), 1); }
    int64_t uid = 0;
    {
        PgConnection db(cluster->uri());
        db.run(kBackToVersionOne);
        // Written as plain SQL, naming none of the columns just dropped. power_time_ms (5000) and
        // created_ms (4000) differ on purpose, so the collect time expected below shows which of
        // the two it was filled from.
        uid = db.exec("INSERT INTO accounts (token_digest, coin, power, power_time_ms, level, created_ms) "
                      "VALUES ('digest', 900, 30, 5000, 7, 4000) RETURNING uid")
                  .int64(0, 0);
    }
    // Opening the store is what runs the upgrade, so the old row has to be in place before this
    // line.
    PostgresAccountStore upgraded(cluster->uri(), 1);
    std::optional<AccountState> old = upgraded.load(uid);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->coin, 900);
    EXPECT_EQ(old->level, 7);
    EXPECT_EQ(old->battleFlags, 0);
    EXPECT_EQ(old->collectTimeMs, 4000) << "accrual of an older account counts from its opening";
    EXPECT_TRUE(old->signInTimesMs.empty());

    PgConnection db(cluster->uri());
    EXPECT_EQ(db.exec("SELECT MAX(version) FROM schema_version").int64(0, 0), PgSchema::currentVersion());
    LoginResult fresh = upgraded.login("fresh", "digest2", 77000);
    std::optional<AccountState> opened = upgraded.load(fresh.uid);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->collectTimeMs, 77000) << "a new account collects from its opening";
}

TEST_F(PostgresSchema, TheGrownAccountRecordRoundTrips) {
    PostgresAccountStore store(cluster->uri(), 1);
    // login is given the digest while the change request presents the token itself, so both have
    // to come from this one string.
    const std::string token(SecureToken::kTokenHexLength, 'a');
    LoginResult opened = store.login("grown", SecureToken::digest(token), 1000);
    ChangeRequest request;
    request.uid = opened.uid;
    request.token = PresentedToken(token);
    request.path = "/qeno/game/api/recharge/coin";
    request.remark = "test";
    request.nowMs = 2000;
    // Out of order, with a negative value and one too large for 32 bits, so sorting, a lost sign
    // or a narrowed number would show up in the comparison at the end.
    const std::vector<int64_t> claims = {1500, -3, 1999999999999};
    // The callback edits the account in place and reports through its outcome: apply is set so
    // that the edits are stored, and the answer filled in here is the one change() returns.
    ApiAnswer answer = store.change(request, [&](AccountState& s) {
        s.battleFlags = BattleFlags::kWinPowerDue | BattleFlags::kWinLevelDue;
        // 1750 matches neither the opening time (1000) nor the request's time (2000), so a value
        // taken from either would be noticed.
        s.collectTimeMs = 1750;
        s.signInTimesMs = claims;
        RuleOutcome outcome;
        outcome.apply = true;
        outcome.answer.status = 200;
        outcome.answer.body = {{"code", 200}};
        return outcome;
    });
    EXPECT_EQ(answer.status, 200);
    // Reads the account again through the store, so the checks see what was saved and not the
    // object the callback edited.
    std::optional<AccountState> loaded = store.load(opened.uid);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->battleFlags, BattleFlags::kWinPowerDue | BattleFlags::kWinLevelDue);
    EXPECT_EQ(loaded->collectTimeMs, 1750);
    EXPECT_EQ(loaded->signInTimesMs, claims);
}

// Uses no fixture, as parsing the option needs no database, so it runs even where the cluster
// tests are skipped.
TEST(PostgresCommandLine, DbTakesAConnectionUri) {
    CliResult r = CliOptions::parse({"--db", "postgresql://svc@db.internal/velmora"});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.config.dbPath, "postgresql://svc@db.internal/velmora");
    EXPECT_NE(CliOptions::usage().find("postgresql://"), std::string::npos) << "--help says how";
}

}  // namespace
}  // namespace velmora::server::testing
