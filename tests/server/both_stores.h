#pragma once
// The server fixture once on SQLite and once on PostgreSQL (a throwaway cluster of the
// test's own), for the tests whose answers and books must not depend on the store:
//
//   using RequestIds = BothStores;
//   TEST_P(RequestIds, ...) { ... }
//   VELMORA_ON_BOTH_STORES(RequestIds);
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/pg_connection.h"
#include "server/sqlite_connection.h"
#include "server_fixture.h"
#include "support/pg_test_cluster.h"

namespace velmora::server::testing {

enum class StoreKind { Sqlite, Postgres };

inline void PrintTo(StoreKind kind, std::ostream* out) { *out << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL"); }

inline std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "sqlite" : "postgres";
}

class BothStores : public ServerFixture, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) {
            if (!velmora::testing::PgTestCluster::available()) GTEST_SKIP() << velmora::testing::PgTestCluster::kMissing;
            cluster = std::make_unique<velmora::testing::PgTestCluster>();
            ASSERT_TRUE(cluster->running()) << cluster->error();
        }
        ServerFixture::SetUp();
    }

    std::string databaseFor() override {
        return GetParam() == StoreKind::Postgres ? cluster->uri() : ServerFixture::databaseFor();
    }

    // Runs SQL straight on the store's database, behind the service, with $1, $2 ...
    // placeholders on either store; every value of every row comes back as text.
    std::vector<std::vector<std::string>> sql(const std::string& statement, const std::vector<std::string>& values = {}) {
        std::vector<std::vector<std::string>> rows;
        if (GetParam() == StoreKind::Postgres) {
            PgConnection db(config.dbPath);
            PgParams params;
            for (const std::string& v : values) params.add(v);
            PgResult result = db.exec(statement.c_str(), params);
            for (int r = 0; r < result.rows(); ++r) {
                std::vector<std::string>& row = rows.emplace_back();
                for (size_t c = 0; c < columnsOf(statement); ++c) row.push_back(result.text(r, static_cast<int>(c)));
            }
            return rows;
        }
        std::string sqliteStatement = statement;
        for (size_t at = sqliteStatement.find('$'); at != std::string::npos; at = sqliteStatement.find('$', at)) {
            sqliteStatement[at] = '?';
        }
        SqliteConnection db(config.dbPath);
        SqliteQuery q = db.query(sqliteStatement.c_str());
        for (size_t i = 0; i < values.size(); ++i) q.bind(static_cast<int>(i + 1), std::string_view(values[i]));
        while (q.step()) {
            std::vector<std::string>& row = rows.emplace_back();
            for (size_t c = 0; c < columnsOf(statement); ++c) row.push_back(q.text(static_cast<int>(c)));
        }
        return rows;
    }

    // Tests name their columns plainly ("SELECT a, b FROM ..."): one per comma before FROM.
    static size_t columnsOf(const std::string& statement) {
        if (statement.rfind("SELECT", 0) != 0) return 0;
        size_t from = statement.find(" FROM ");
        std::string list = statement.substr(0, from);
        return static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1;
    }

    std::unique_ptr<velmora::testing::PgTestCluster> cluster;
};

#define VELMORA_ON_BOTH_STORES(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                                \
                             ::testing::Values(::velmora::server::testing::StoreKind::Sqlite,             \
                                               ::velmora::server::testing::StoreKind::Postgres),          \
                             ::velmora::server::testing::storeName)

}  // namespace velmora::server::testing
