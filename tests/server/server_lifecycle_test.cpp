// Starting and stopping the embedded service: a free port by default, a clear failure when
// the port or the database cannot be had, and a stop that returns.
#include <fstream>

#include "both_stores.h"
#include "server/microhttpd_library.h"

namespace velmora::server::testing {
namespace {

using Lifecycle = ServerFixture;
using LifecycleOnEachStore = BothStores;

TEST_F(Lifecycle, SecondServiceCannotTakeAPortInUse) {
    ServerConfig second = config;
    second.port = server.port();
    second.dbPath = (folder.path() / "other.db").string();
    GameServer other;
    EXPECT_FALSE(other.start(second)) << "two services would split one port's requests between them";
    EXPECT_NE(other.lastError().find(std::to_string(server.port())), std::string::npos) << other.lastError();
    EXPECT_EQ(get("/brev/apk/api/update").code(), 305) << "the first one still answers";
}

TEST_P(LifecycleOnEachStore, StopsAndStartsAgainOnTheSameDatabase) {
    Session s = login("lifecycle");
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    client.reset();
    server.stop();
    EXPECT_FALSE(server.running());
    ASSERT_TRUE(server.start(config)) << server.lastError();
    client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    EXPECT_EQ(coinOf(s), 860);
}

VELMORA_ON_BOTH_STORES(LifecycleOnEachStore);

TEST(GameServerStart, UnusableDatabaseIsReported) {
    TempFolder folder;
    ServerConfig config;
    // A missing folder is made; one that is a file cannot be.
    { std::ofstream((folder.path() / "a-file").string()) << "x"; }
    config.dbPath = (folder.path() / "a-file" / "service.db").string();
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_FALSE(server.lastError().empty());
    EXPECT_EQ(server.port(), 0);
    config.dbPath.clear();
    EXPECT_FALSE(server.start(config));
}

// The HTTP library is opened at run time; without it (or with something else under its
// name) the service cannot listen and says which library is missing, and a later start
// with the library works on the same database.
TEST(GameServerStart, WithoutTheHttpLibraryTheStartFailsAndSaysWhy) {
    struct Case {
        std::string soname;
        std::string says;
    };
    const Case cases[] = {
        {"libvelmora-no-such-microhttpd.so.12", "libvelmora-no-such-microhttpd.so.12"},
        {"libm.so.6", "no MHD_start_daemon in libm.so.6"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        MicrohttpdLibrary missing(c.soname);
        missing.loadInBackground();
        ServerConfig config;
        config.dbPath = (folder.path() / "service.db").string();
        config.httpLibrary = &missing;
        GameServer server;
        EXPECT_FALSE(server.start(config)) << c.soname;
        EXPECT_FALSE(server.running());
        EXPECT_EQ(server.port(), 0);
        EXPECT_NE(server.lastError().find("HTTP library"), std::string::npos) << server.lastError();
        EXPECT_NE(server.lastError().find(c.says), std::string::npos) << server.lastError();
        config.httpLibrary = nullptr;
        ASSERT_TRUE(server.start(config)) << server.lastError();
        EXPECT_GT(server.port(), 0);
        server.stop();
    }
}

TEST(GameServerStart, StopRightAfterStartReturns) {
    TempFolder folder;
    ServerConfig config;
    config.dbPath = (folder.path() / "service.db").string();
    for (int round = 0; round < 5; ++round) {
        GameServer server;
        ASSERT_TRUE(server.start(config));
        EXPECT_GT(server.port(), 0);
        EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));
        server.stop();
    }
}

// A started service takes connections at once: start returns only once the threads that
// take them run, so a client right after it is answered, never left to time out.
TEST(GameServerStart, AStartedServiceAnswersAtOnce) {
    TempFolder folder;
    ServerConfig config;
    config.dbPath = (folder.path() / "service.db").string();
    for (int round = 0; round < 3; ++round) {
        GameServer server;
        ASSERT_TRUE(server.start(config)) << server.lastError();
        httplib::Client client("127.0.0.1", server.port());
        client.set_connection_timeout(1);
        client.set_read_timeout(1);
        auto answer = client.Get("/brev/apk/api/update");
        ASSERT_TRUE(answer) << "round " << round;
        EXPECT_LT(answer->status, 500);
    }
}

}  // namespace
}  // namespace velmora::server::testing
