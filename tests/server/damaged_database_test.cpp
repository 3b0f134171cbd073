// A database the service cannot trust is refused rather than started over or written past:
// an empty or damaged file stops the start with a message naming it, and a write that
// changes nothing it meant to change answers 500 instead of handing out a token it never
// stored. Files the service makes are its owner's alone.
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "server/server_log.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A sound database with one account, made by the service itself.
void makeDatabase(const std::string& path) {
    ServerConfig config;
    config.dbPath = path;
    GameServer server;
    ASSERT_TRUE(server.start(config)) << server.lastError();
    httplib::Client http("127.0.0.1", server.port());
    ASSERT_TRUE(http.Post("/qeno/game/api/autoLogin", "ukey=someone", "application/x-www-form-urlencoded"));
    server.stop();
}

struct DamageCase {
    const char* name;
    void (*damage)(const std::string& path);
};

const DamageCase kDamages[] = {
    {"an empty file", [](const std::string& path) { writeFile(path, ""); }},
    {"a file that is not a database", [](const std::string& path) { writeFile(path, std::string(8192, 'x')); }},
    {"a database with its pages overwritten",
     [](const std::string& path) {
         makeDatabase(path);
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Page 2 onwards hold the tables; the header on page 1 stays intact.
         file.seekp(4096 + 16);
         std::string junk(4096 * 2, '\xA5');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
};

TEST(DamagedDatabase, IsRefusedAtStartWithItsName) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::string path = (folder.path() / "service.db").string();
        c.damage(path);
        auto sizeBefore = std::filesystem::file_size(path);
        ServerConfig config;
        config.dbPath = path;
        GameServer server;
        EXPECT_FALSE(server.start(config));
        EXPECT_NE(server.lastError().find(path), std::string::npos) << server.lastError();
        EXPECT_EQ(std::filesystem::file_size(path), sizeBefore) << "the file is left as it was";
    }
}

using WriteChecks = ServerFixture;

TEST_F(WriteChecks, ALoginWhoseAccountRowIsGoneAnswers500AndLogs) {
    Session first = login("vanishing");
    // The account row disappears behind the service's back, as a damaged page would lose it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(config.dbPath.c_str(), &db), SQLITE_OK);
    std::string sql = "DELETE FROM accounts WHERE uid = " + first.uid;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    std::vector<std::string> lines;
    ServerLog::Sink previous = ServerLog::setSink([&lines](const std::string& line) { lines.push_back(line); });
    Reply again = postForm("/qeno/game/api/autoLogin", "ukey=vanishing&" + kCommonQuery);
    ServerLog::setSink(previous);
    EXPECT_EQ(again.status, 500);
    EXPECT_FALSE(again.body.contains("data") && again.data().is_object()) << "no token that was never stored";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("changed 0 rows"), std::string::npos) << lines[0];
}

TEST(FileModes, TheDatabaseAndItsFoldersAreTheOwnersAlone) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "made" / "by" / "service" / "service.db";
    ServerConfig config;
    config.dbPath = path.string();
    GameServer server;
    ASSERT_TRUE(server.start(config)) << server.lastError();
    httplib::Client http("127.0.0.1", server.port());
    ASSERT_TRUE(http.Post("/qeno/game/api/autoLogin", "ukey=private", "application/x-www-form-urlencoded"));
    auto modeOf = [](const std::filesystem::path& p) {
        struct stat info {};
        EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
        return info.st_mode & 0777;
    };
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(path.string() + suffix), 0600u) << suffix;
    }
    for (auto p = path.parent_path(); p != folder.path(); p = p.parent_path()) EXPECT_EQ(modeOf(p), 0700u) << p;
    server.stop();
}

}  // namespace
}  // namespace velmora::server::testing
