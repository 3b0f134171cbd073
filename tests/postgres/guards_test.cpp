// What keeps a fault in the database from turning into a wrong answer or a request that
// never ends: a write that changes other rows than meant is refused and rolled back, and a
// row lock or statement that hangs ends within the session's timeouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "game_client.h"
#include "server/game_server.h"
#include "server/ledger_audit.h"
#include "server/pg_connection.h"
#include "support/pg_test_cluster.h"

namespace velmora::server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using velmora::testing::PgTestCluster;

class Guards : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgTestCluster::available()) GTEST_SKIP() << PgTestCluster::kMissing;
        cluster = std::make_unique<PgTestCluster>();
        ASSERT_TRUE(cluster->running()) << cluster->error();
    }
    void TearDown() override { server.stop(); }

    void startServer(const std::string& uri) {
        config.dbPath = uri;
        config.acceptUnverifiedPayments = true;
        ASSERT_TRUE(server.start(config)) << server.lastError();
    }

    int64_t ledgerRowsOf(PgConnection& db, const Session& s) {
        return db.exec("SELECT COUNT(*) FROM ledger WHERE uid = $1", PgParams().add(s.uid)).int64(0, 0);
    }

    std::unique_ptr<PgTestCluster> cluster;
    ServerConfig config;
    GameServer server;
};

// A trigger that makes the database skip a row the service writes, as a damaged or
// tampered-with database might: the statement succeeds, but changes no row.
constexpr const char* kSkipAccountUpdates = R"sql(
CREATE FUNCTION skip_row() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql;
CREATE TRIGGER skip_updates BEFORE UPDATE ON accounts FOR EACH ROW EXECUTE FUNCTION skip_row();
)sql";

TEST_F(Guards, AWriteThatChangesNoRowIsRefusedAndNothingOfItIsCommitted) {
    startServer(cluster->uri());
    GameClient game;
    Session s = game.login(server.port(), "skipped");
    ASSERT_FALSE(s.uid.empty());
    PgConnection db(cluster->uri());
    const int64_t rowsBefore = ledgerRowsOf(db, s);
    db.run(kSkipAccountUpdates);

    // The change's COMMIT goes out with its write: the count is checked inside the statement.
    Answer add = game.addCoin(server.port(), s, 7000, "buy gold", "skip-1");
    EXPECT_EQ(add.status, 500) << add.body.dump();
    EXPECT_EQ(ledgerRowsOf(db, s), rowsBefore) << "no ledger row of the refused change was committed";
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM applied_requests").int64(0, 0), 0) << "nor its request id";
    // A login whose new token was not stored must not hand that token out.
    Session again = game.login(server.port(), "skipped");
    EXPECT_TRUE(again.uid.empty()) << "a login answered with a token the database never took";

    db.run("DROP TRIGGER skip_updates ON accounts");
    EXPECT_EQ(game.coin(server.port(), s), 60) << "the old token still holds, the gold never moved";
    Answer retry = game.addCoin(server.port(), s, 7000, "buy gold", "skip-1");
    EXPECT_TRUE(retry.done()) << retry.body.dump();
    EXPECT_EQ(game.coin(server.port(), s), 7060);
    EXPECT_TRUE(LedgerAudit::run(cluster->uri()).mismatches.empty());
}

TEST_F(Guards, AChangeWaitingOnAHeldRowLockEndsWithA500AndRunsOnceTheLockIsGone) {
    // The URI's own server options come after the service's: this lock_timeout wins, so
    // the test need not wait out the default.
    startServer(cluster->uri() + "&options=-c%20lock_timeout%3D300");
    GameClient game;
    Session s = game.login(server.port(), "held");
    ASSERT_FALSE(s.uid.empty());

    // Another session (a server that hung mid-change, say) holds the account's row.
    PgConnection holder(cluster->uri());
    holder.run("BEGIN");
    holder.exec("SELECT uid FROM accounts WHERE uid = $1 FOR UPDATE", PgParams().add(s.uid));
    auto started = Clock::now();
    Answer blocked = game.addCoin(server.port(), s, 7000, "buy gold", "held-1");
    auto waited = Clock::now() - started;
    EXPECT_EQ(blocked.status, 500) << blocked.body.dump();
    EXPECT_LT(waited, std::chrono::seconds(4)) << "the wait ended at the lock timeout, not the default";
    holder.run("ROLLBACK");

    Answer retry = game.addCoin(server.port(), s, 7000, "buy gold", "held-1");
    EXPECT_TRUE(retry.done()) << retry.body.dump();
    EXPECT_EQ(game.coin(server.port(), s), 7060);
}

TEST_F(Guards, EverySessionHasTimeoutsAndKeepalivesUnlessTheUriSaysOtherwise) {
    PgConnection plain(cluster->uri());
    EXPECT_EQ(plain.exec("SHOW statement_timeout").text(0, 0), "10s");
    EXPECT_EQ(plain.exec("SHOW lock_timeout").text(0, 0), "5s");
    EXPECT_EQ(plain.exec("SHOW idle_in_transaction_session_timeout").text(0, 0), "30s");

    PgConnection tuned(cluster->uri() + "&options=-c%20statement_timeout%3D2500");
    EXPECT_EQ(tuned.exec("SHOW statement_timeout").text(0, 0), "2500ms") << "the URI's own setting wins";
    EXPECT_EQ(tuned.exec("SHOW lock_timeout").text(0, 0), "5s") << "the others keep the service's default";

    struct Case {
        std::string uri;
        std::string keyword;
        std::string value;
    };
    const Case cases[] = {
        {"postgresql://db.internal/velmora", "keepalives", "1"},
        {"postgresql://db.internal/velmora", "keepalives_idle", "10"},
        {"postgresql://db.internal/velmora", "tcp_user_timeout", "30000"},
        {"postgresql://db.internal/velmora", "connect_timeout", "5"},
        {"postgresql://db.internal/velmora?keepalives_idle=60", "keepalives_idle", "60"},
        {"postgresql://db.internal/velmora?connect_timeout=2", "connect_timeout", "2"},
        {"postgresql://db.internal/velmora", "host", "db.internal"},
        {"postgresql://db.internal/velmora", "dbname", "velmora"},
    };
    for (const Case& c : cases) {
        PgConnection::ConnectionSettings settings = PgConnection::settingsFor(c.uri);
        auto found = std::find_if(settings.begin(), settings.end(), [&](const auto& s) { return s.first == c.keyword; });
        ASSERT_NE(found, settings.end()) << c.uri << " " << c.keyword;
        EXPECT_EQ(found->second, c.value) << c.uri << " " << c.keyword;
        EXPECT_EQ(std::count_if(settings.begin(), settings.end(), [&](const auto& s) { return s.first == c.keyword; }), 1)
            << c.uri << " " << c.keyword << " given once";
    }
}

TEST_F(Guards, AStatementThatRunsTooLongIsCancelled) {
    PgConnection db(cluster->uri() + "&options=-c%20statement_timeout%3D200");
    auto started = Clock::now();
    try {
        db.exec("SELECT pg_sleep(5)");
        ADD_FAILURE() << "the sleep ran to its end";
    } catch (const PgError& error) {
        EXPECT_EQ(error.sqlstate(), "57014") << error.what();  // query_canceled
        EXPECT_FALSE(error.connectionLost()) << "a cancelled statement leaves the connection usable";
    }
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(db.exec("SELECT 1").int64(0, 0), 1);
}

}  // namespace
}  // namespace velmora::server::testing
