// The schema on PostgreSQL: created by the first server, left as it is by the next ones
// (even when several start at once), and a database from a newer server is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "server/cli_options.h"
#include "server/game_server.h"
#include "server/pg_account_store.h"
#include "server/pg_connection.h"
#include "server/pg_schema.h"
#include "support/pg_test_cluster.h"

namespace velmora::server::testing {
namespace {

using velmora::testing::PgTestCluster;

class PostgresSchema : public ::testing::Test {
protected:
    void SetUp() override {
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
    ASSERT_EQ(versions.rows(), PgSchema::currentVersion()) << "each step ran once";
    EXPECT_EQ(versions.int64(versions.rows() - 1, 0), PgSchema::currentVersion());
    PgResult tables = db.exec(
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public' AND table_name IN "
        "('accounts', 'login_keys', 'ledger', 'applied_requests', 'login_log', 'suggestions')");
    EXPECT_EQ(tables.int64(0, 0), 6);
}

TEST_F(PostgresSchema, DatabaseChecksBalancesItself) {
    PostgresAccountStore store(cluster->uri(), 1);
    LoginResult opened = store.login("checked", "digest", 1000);
    PgConnection db(cluster->uri());
    for (const char* column : {"coin", "power", "level", "loot1", "loot2", "loot3", "power_credits"}) {
        std::string sql = std::string("UPDATE accounts SET ") + column + " = -1 WHERE uid = $1";
        try {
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
    db.exec("INSERT INTO schema_version (version, applied_ms) VALUES ($1, 0)",
            PgParams().add(int64_t{PgSchema::currentVersion() + 1}));
    ServerConfig config;
    config.dbPath = cluster->uri();
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_NE(server.lastError().find("newer"), std::string::npos) << server.lastError();
}

TEST(PostgresCommandLine, DbTakesAConnectionUri) {
    CliResult r = CliOptions::parse({"--db", "postgresql://svc@db.internal/velmora"});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.config.dbPath, "postgresql://svc@db.internal/velmora");
    EXPECT_NE(CliOptions::usage().find("postgresql://"), std::string::npos) << "--help says how";
}

}  // namespace
}  // namespace velmora::server::testing
