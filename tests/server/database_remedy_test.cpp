// A damaged database is told from one that is only locked or unreachable: the refusal then
// names the file and what to do about it (the game moves such a file aside and starts
// afresh), and the standalone service exits without touching the file.
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "child_server.h"
#include "server/database_check.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A real database with a table of a few hundred rows, then pages in its middle overwritten:
// the header still says SQLite, the pages do not hold.
void writeDatabaseWithBrokenPages(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.string().c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                 " INSERT INTO t SELECT i, printf('%0200d', i) FROM n;"
                 "CREATE INDEX tb ON t (b);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = bytesOf(path);
    for (size_t i = 4096 * 3; i < 4096 * 6 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    writeBytes(path, bytes);
}

struct Damage {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

class DamagedDatabaseRemedy : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabaseRemedy, IsRefusedNamingTheFileAndTheRemedyAndNotWrittenOver) {
    TempFolder folder;
    const auto db = folder.path() / "service.db";
    GetParam().make(db);
    // Its size: the service's own opening may switch the file's journal mode in its header.
    const auto before = std::filesystem::file_size(db);
    EXPECT_TRUE(findDatabaseDamage(db.string()).has_value());

    ServerConfig config;
    config.dbPath = db.string();
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_TRUE(server.databaseDamaged());
    EXPECT_EQ(server.port(), 0);
    EXPECT_NE(server.lastError().find(db.string()), std::string::npos) << server.lastError();
    EXPECT_NE(server.lastError().find("damaged"), std::string::npos) << server.lastError();
    EXPECT_NE(server.lastError().find("move it aside or restore it from a backup"), std::string::npos)
        << server.lastError();
    EXPECT_EQ(std::filesystem::file_size(db), before) << "the damaged file is not written over";

    // The binary on its own exits with a failure and prints no address.
    ChildServer child({"--port", "0", "--db", db.string()});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.waitExit(), 1);
    EXPECT_EQ(std::filesystem::file_size(db), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDatabaseRemedy,
                         ::testing::Values(Damage{"Empty", [](const std::filesystem::path& p) { writeBytes(p, ""); }},
                                           Damage{"NotSqlite",
                                                  [](const std::filesystem::path& p) {
                                                      writeBytes(p, std::string(8192, 'x') + "not a database");
                                                  }},
                                           Damage{"BrokenPages", writeDatabaseWithBrokenPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseCheck, ASoundOrMissingDatabaseIsNotDamaged) {
    TempFolder folder;
    const auto db = folder.path() / "service.db";
    EXPECT_FALSE(findDatabaseDamage(db.string()).has_value()) << "a missing database is made afresh";
    EXPECT_FALSE(std::filesystem::exists(db)) << "the check makes no file";
    ServerConfig config;
    config.dbPath = db.string();
    {
        GameServer server;
        ASSERT_TRUE(server.start(config)) << server.lastError();
        EXPECT_FALSE(server.databaseDamaged());
    }
    EXPECT_FALSE(findDatabaseDamage(db.string()).has_value());
    GameServer again;
    EXPECT_TRUE(again.start(config)) << again.lastError();
}

}  // namespace
}  // namespace velmora::server::testing
