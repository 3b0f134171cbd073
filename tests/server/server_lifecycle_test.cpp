// Starting and stopping the embedded service: a free port by default, a clear failure when
// the port or the database cannot be had, and a stop that returns.
#include <chrono>
#include <thread>

#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

using Lifecycle = ServerFixture;

TEST_F(Lifecycle, SecondServiceCannotTakeAPortInUse) {
    ServerConfig second = config;
    second.port = server.port();
    second.dbPath = (folder.path() / "other.db").string();
    GameServer other;
    EXPECT_FALSE(other.start(second)) << "two services would split one port's requests between them";
    EXPECT_NE(other.lastError().find(std::to_string(server.port())), std::string::npos) << other.lastError();
    EXPECT_EQ(get("/brev/apk/api/update").code(), 305) << "the first one still answers";
}

TEST_F(Lifecycle, StopsAndStartsAgainOnTheSameDatabase) {
    Session s = login("lifecycle");
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    client.reset();
    server.stop();
    EXPECT_FALSE(server.running());
    ASSERT_TRUE(server.start(config)) << server.lastError();
    client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    EXPECT_EQ(coinOf(s), 860);
}

TEST(GameServerStart, UnusableDatabaseIsReported) {
    TempFolder folder;
    ServerConfig config;
    config.dbPath = (folder.path() / "no-such-folder" / "service.db").string();
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_FALSE(server.lastError().empty());
    EXPECT_EQ(server.port(), 0);
    config.dbPath.clear();
    EXPECT_FALSE(server.start(config));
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

// A listener that never gets to take connections is a failed start, not a service whose
// clients would only time out; the port and the database are let go, and a later start works.
TEST(GameServerStart, AnAcceptLoopThatDoesNotStartIsReported) {
    TempFolder folder;
    ServerConfig config;
    config.dbPath = (folder.path() / "service.db").string();
    // The listener is held back far longer than start waits for it.
    config.startWaitLimitMs = 10;
    config.beforeAcceptLoop = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); };
    GameServer server;
    EXPECT_FALSE(server.start(config));
    EXPECT_NE(server.lastError().find("accept loop"), std::string::npos) << server.lastError();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.port(), 0);

    config.beforeAcceptLoop = nullptr;
    config.startWaitLimitMs = 5000;
    ASSERT_TRUE(server.start(config)) << server.lastError();
    httplib::Client client("127.0.0.1", server.port());
    auto answer = client.Get("/brev/apk/api/update");
    ASSERT_TRUE(answer) << "the service takes connections again";
    EXPECT_LT(answer->status, 500);
}

}  // namespace
}  // namespace velmora::server::testing
