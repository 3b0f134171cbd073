// A run in fixed steps meets its service's answers at the same game time however long they
// take on the wire: while a request is out the game's time stands still, so a script that
// waits a second for the hub's log-in finds it done on a slow machine or behind a slow
// network too, and the same screens on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/frame_loop.h"
#include "headless_run.h"
#include "platform/data_folder.h"
#include "platform/sqlite_key_value_store.h"
#include "server/game_server.h"
#include "support/scripted_server.h"

namespace velmora::shell {
namespace {

// Each answer of the service is held this long: the whole log-in chain (update check,
// log-in, passed level, stock, profile, log-in log) then takes well over a second of wall
// time, which a run racing through fixed steps would spend as minutes of game time.
constexpr int kSlowAnswerMs = 150;

TEST(FixedStepAnswers, TheHubsLogInIsDoneWithinASecondOfGameTimeBehindASlowService) {
    const auto folder = test::freshFolder("fixed_step_answers");
    server::GameServer service;
    server::ServerConfig config;
    config.dbPath = (folder / "service.sqlite").string();
    config.acceptUnverifiedPayments = true;
    ASSERT_TRUE(service.start(config)) << service.lastError();
    nettest::ScriptedServer front;
    front.forwardTo(service.baseUrl());
    front.delayAnswers(kSlowAnswerMs);

    test::HeadlessRun run(folder, {});
    run.launch().fixedDt = FrameLoop::kTickSeconds;
    run.launch().seed = 1;
    run.launch().serverUrl = front.baseUrl();
    // A player who has seen the guide: the game starts on the hub.
    std::filesystem::create_directories(run.dataDir());
    {
        auto profile = SqliteKeyValueStore::open((run.dataDir() / DataFolder::kStoreFileName).string());
        ASSERT_TRUE(profile);
        profile->setBool("isFirstIn", false);
        ASSERT_TRUE(profile->flush());
    }
    ASSERT_EQ(run.play("1.0 screenshot hub\n1.0 quit\n", LaunchOptions::kFixedDtStartTime), 0) << run.error();

    // The chain ran to its end, its last step included, before the second was over.
    EXPECT_EQ(front.requestsTo("/qeno/game/api/autoLogin").size(), 1u);
    EXPECT_FALSE(front.requestsTo("/qeno/game/api/log/login").empty());
    auto stored = SqliteKeyValueStore::open((run.dataDir() / DataFolder::kStoreFileName).string());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getInt("Gold"), 60);  // the service's balance of a new account
    service.stop();
}

}  // namespace
}  // namespace velmora::shell
