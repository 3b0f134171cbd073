// What the service does when PostgreSQL fails: restarted under load (answers 500 while it
// is gone, applies nothing by halves, reconnects by itself), unreachable at start (a clear
// message and a failed start), and a serialization failure or deadlock (run again, a
// bounded number of times).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "game_client.h"
#include "server/child_server.h"
#include "server/game_server.h"
#include "server/ledger_audit.h"
#include "server/pg_attempts.h"
#include "server/pg_connection.h"
#include "support/pg_test_cluster.h"

namespace velmora::server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using velmora::testing::PgTestCluster;

class OnPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgTestCluster::available()) GTEST_SKIP() << PgTestCluster::kMissing;
        cluster = std::make_unique<PgTestCluster>();
        ASSERT_TRUE(cluster->running()) << cluster->error();
        config.dbPath = cluster->uri();
        // "buy gold" is the credit with no play or time behind it; taken unverified here.
        config.acceptUnverifiedPayments = true;
        ASSERT_TRUE(server.start(config)) << server.lastError();
    }
    void TearDown() override { server.stop(); }

    std::unique_ptr<PgTestCluster> cluster;
    ServerConfig config;
    GameServer server;
};

struct RestartCase {
    const char* mode;  // how pg_ctl stops it: "fast" ends sessions, "immediate" is a crash
};

void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.mode; }

class DatabaseRestart : public OnPostgres, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(DatabaseRestart, UnderLoadAnswers500ThenRecoversAndAppliesEveryChangeOnce) {
    constexpr int kClients = 4;
    constexpr int kChangesPerClient = 40;
    constexpr int64_t kAdded = 7000;  // the smallest gold package
    constexpr auto kDownFor = std::chrono::milliseconds(700);
    constexpr auto kGiveUpAfter = std::chrono::seconds(60);

    GameClient setup;
    std::vector<Session> sessions;
    for (int c = 0; c < kClients; ++c) sessions.push_back(setup.login(server.port(), "restart-" + std::to_string(c)));
    std::atomic<int> applied{0};
    std::atomic<int> faults{0};
    std::atomic<int> unexpected{0};
    std::atomic<bool> restarted{false};
    std::atomic<int> appliedAfterRestart{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            GameClient game;
            auto deadline = Clock::now() + kGiveUpAfter;
            for (int i = 0; i < kChangesPerClient; ++i) {
                // Each change is sent again with its id until it is answered, as the game does.
                std::string id = "r" + std::to_string(c) + "-" + std::to_string(i);
                while (Clock::now() < deadline) {
                    Answer a = game.addCoin(server.port(), sessions[static_cast<size_t>(c)], kAdded, "buy gold", id);
                    if (a.done()) {
                        ++applied;
                        if (restarted) ++appliedAfterRestart;
                        break;
                    }
                    if (a.status == 500 && a.code() == 500) {
                        ++faults;
                    } else {
                        ++unexpected;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                // Paced so the restart lands in the middle of the run.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    while (applied < kClients * 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(cluster->stop(GetParam().mode)) << cluster->log();
    std::this_thread::sleep_for(kDownFor);
    ASSERT_TRUE(cluster->start()) << cluster->log();
    restarted = true;
    for (std::thread& t : clients) t.join();

    EXPECT_GT(faults.load(), 0) << "requests came while the database was down";
    EXPECT_EQ(unexpected.load(), 0) << "every failure is the service's 500 answer";
    EXPECT_EQ(applied.load(), kClients * kChangesPerClient);
    EXPECT_GT(appliedAfterRestart.load(), 0) << "the service reconnected by itself";
    for (const Session& s : sessions) EXPECT_EQ(setup.coin(server.port(), s), 60 + kAdded * kChangesPerClient);
    LedgerAuditResult audit = LedgerAudit::run(config.dbPath);
    EXPECT_TRUE(audit.mismatches.empty());
    PgConnection db(config.dbPath);
    PgResult twice = db.exec("SELECT request_id FROM ledger WHERE request_id IS NOT NULL GROUP BY request_id "
                             "HAVING COUNT(*) > 1");
    EXPECT_EQ(twice.rows(), 0) << "no change was booked twice";
    std::printf("restart (%s): %d changes applied, %d answered 500 while the database was down, %d after it\n",
                GetParam().mode, applied.load(), faults.load(), appliedAfterRestart.load());
}

INSTANTIATE_TEST_SUITE_P(Modes, DatabaseRestart, ::testing::Values(RestartCase{"fast"}, RestartCase{"immediate"}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.mode); });

// A trigger on the ledger raises a chosen error for the first N statements that book rows.
constexpr const char* kFlakyLedger = R"sql(
CREATE SEQUENCE flaky_attempts;
CREATE TABLE flaky_plan (code TEXT NOT NULL, failures INTEGER NOT NULL);
INSERT INTO flaky_plan VALUES ('00000', 0);
CREATE FUNCTION flaky() RETURNS trigger AS $$
DECLARE plan flaky_plan;
BEGIN
    SELECT * INTO plan FROM flaky_plan;
    IF nextval('flaky_attempts') <= plan.failures THEN
        RAISE EXCEPTION 'forced failure' USING ERRCODE = plan.code;
    END IF;
    RETURN NULL;
END $$ LANGUAGE plpgsql;
CREATE TRIGGER flaky BEFORE INSERT ON ledger FOR EACH STATEMENT EXECUTE FUNCTION flaky();
)sql";

using TransactionRetries = OnPostgres;

TEST_F(TransactionRetries, SerializationFailuresAndDeadlocksRunAgainABoundedNumberOfTimes) {
    struct Case {
        const char* code;
        int failures;
        bool applied;
        int attempts;  // statements the trigger saw
    };
    const Case cases[] = {
        {"40001", 2, true, 3},                                                   // serialization failure
        {"40P01", 3, true, 4},                                                   // deadlock
        {"40001", 100, false, PgAttempts::kMaxAttempts},                         // never gets through: bounded
        {"23514", 1, false, 1},                                                  // a broken rule is not retried
    };
    constexpr int64_t kPackage = 7000;
    GameClient game;
    Session s = game.login(server.port(), "flaky");
    PgConnection db(config.dbPath);
    db.run(kFlakyLedger);
    int64_t gold = 60;
    for (const Case& c : cases) {
        db.exec("UPDATE flaky_plan SET code = $1, failures = $2", PgParams().add(c.code).add(int64_t{c.failures}));
        db.run("ALTER SEQUENCE flaky_attempts RESTART");
        Answer a = game.addCoin(server.port(), s, kPackage, "buy gold",
                                std::string("flaky-") + c.code + "-" + std::to_string(c.failures));
        if (c.applied) {
            gold += kPackage;
            EXPECT_TRUE(a.done()) << c.code << " " << a.body.dump();
        } else {
            EXPECT_EQ(a.status, 500) << c.code;
        }
        PgResult seen = db.exec("SELECT last_value FROM flaky_attempts");
        EXPECT_EQ(seen.int64(0, 0), c.attempts) << c.code << " x" << c.failures;
        EXPECT_EQ(game.coin(server.port(), s), gold) << c.code << ": nothing half-applied";
    }
    EXPECT_TRUE(LedgerAudit::run(config.dbPath).mismatches.empty());
}

using LockedAccount = OnPostgres;

// Anyone may send a change with someone's uid: with a wrong token it must not take that
// account's row lock. Here another connection holds the lock; the wrong-token change is
// refused at once (401) instead of waiting on it until the lock times out (500), and the
// owner's own change goes through once the lock is let go.
TEST_F(LockedAccount, AChangeWithAWrongTokenNeitherTakesNorWaitsForTheAccountsLock) {
    GameClient game;
    Session owner = game.login(server.port(), "victim");
    Session impostor = owner;
    impostor.token = std::string(owner.token.size(), owner.token[0] == 'a' ? 'b' : 'a');
    PgConnection holder(config.dbPath);
    holder.run("BEGIN");
    holder.exec("SELECT uid FROM accounts WHERE uid = $1 FOR UPDATE", PgParams().add(std::stoll(owner.uid)));
    Answer refused = game.addCoin(server.port(), impostor, 7000, "buy gold", "impostor-1");
    EXPECT_EQ(refused.status, 401) << refused.body.dump();
    holder.run("COMMIT");
    EXPECT_TRUE(game.addCoin(server.port(), owner, 7000, "buy gold", "owner-1").done());
    EXPECT_EQ(game.coin(server.port(), owner), 60 + 7000);
}

TEST(PostgresUnreachable, StartFailsWithAClearMessageThatKeepsThePasswordHidden) {
    // Nothing listens on port 1 of loopback: the connection is refused at once.
    const std::string uri = "postgresql://gamer:s3cret-word@127.0.0.1:1/velmora?connect_timeout=3";
    ServerConfig config;
    config.dbPath = uri;
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_NE(server.lastError().find("cannot connect to PostgreSQL"), std::string::npos) << server.lastError();
    EXPECT_NE(server.lastError().find("127.0.0.1:1"), std::string::npos) << server.lastError();
    EXPECT_EQ(server.lastError().find("s3cret-word"), std::string::npos) << server.lastError();
    EXPECT_EQ(server.port(), 0);

    ChildServer child({"--port", "0", "--db", uri});
    ASSERT_TRUE(child.started());
    std::optional<int> exit = child.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_NE(*exit, 0);
    EXPECT_FALSE(child.firstLine()) << "it never says it is listening";
}

TEST(PostgresUnreachable, DescriptionNamesTheServerButNeverThePassword) {
    struct Case {
        std::string uri;
        std::string shows;
    };
    const Case cases[] = {
        {"postgresql://gamer:s3cret-word@db.internal:6432/velmora", "database velmora on db.internal:6432 as gamer"},
        {"postgres://10.0.0.5/velmora?password=s3cret-word", "database velmora on 10.0.0.5:5432"},
        {"postgresql:///velmora?host=/run/pg&user=svc&password=s3cret-word", "database velmora on /run/pg:5432 as svc"},
    };
    for (const Case& c : cases) {
        std::string text = PgConnection::describe(c.uri);
        EXPECT_EQ(text, c.shows);
        EXPECT_EQ(text.find("s3cret"), std::string::npos);
    }
    EXPECT_TRUE(PgConnection::isUri("postgresql://x/y"));
    EXPECT_TRUE(PgConnection::isUri("postgres://x/y"));
    EXPECT_FALSE(PgConnection::isUri("/var/lib/velmora/postgresql://odd.db"));
    EXPECT_FALSE(PgConnection::isUri("service.db"));
}

}  // namespace
}  // namespace velmora::server::testing
