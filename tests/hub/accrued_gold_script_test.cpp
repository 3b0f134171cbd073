// A whole headless run as the binary makes it, with --start-time and --fixed-dt, played by a
// script as a player would: the hub logs in with the embedded service, the player waits a
// minute, moves to the accrued-gold panel, opens the collect dialog and collects. Then the
// service's books hold one "auto add" row of what the panel had gathered, and the profile
// holds the service's gold, with the panel emptied.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/frame_loop.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/seeded_random.h"
#include "platform/data_folder.h"
#include "platform/sqlite_key_value_store.h"
#include "shell/headless_run.h"

namespace velmora::hubtest {
namespace {

// 2026-12-22T08:00:00Z.
constexpr int64_t kStart = 1797926400;

int64_t sqlInt(const std::filesystem::path& db, const std::string& statement) {
    sqlite3* handle = nullptr;
    int64_t value = -1;
    if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(handle, statement.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            value = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
    }
    sqlite3_close(handle);
    return value;
}

// A player who has seen the guide and was in the game earlier today: the game starts on
// the hub, and the day's sign-in does not open by itself.
bool seenTheGuideEarlierToday(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    auto profile = SqliteKeyValueStore::open((dataDir / DataFolder::kStoreFileName).string());
    if (!profile) return false;
    ManualClock clock(kStart);
    SeededRandom random(1);
    { GlobalData earlier(*profile, clock, random, Size2{1920, 1080}); }
    resetProcessState();
    profile->setBool("isFirstIn", false);
    return profile->flush();
}

TEST(AccruedGoldScript, WaitAMinuteThenCollectFromTheHub) {
    test::HeadlessRun run(test::freshFolder("accrued_gold_script"), {});
    run.launch().startTime = kStart;
    run.launch().fixedDt = FrameLoop::kTickSeconds;
    run.launch().seed = 1;
    ASSERT_TRUE(seenTheGuideEarlierToday(run.dataDir()));
    // Right is pressed every ten seconds; the first lands on the panel and the others do
    // nothing there.
    std::string script = "3.0   screenshot script_hub_waiting\n";
    for (int t = 10; t <= 110; t += 10)
        script += std::to_string(t) + ".0 press right\n" + std::to_string(t) + ".05 release right\n";
    script +=
        "119.0 screenshot script_hub_panel_focused\n"
        "120.0 press center\n"
        "120.05 release center\n"
        "121.0 screenshot script_collect_dialog\n"
        "121.5 press center\n"
        "121.55 release center\n"
        "126.0 screenshot script_collected\n"
        "127.0 quit\n";
    ASSERT_EQ(run.play(script, kStart + 12345), 0) << run.error();

    const auto service = run.dataDir() / "service.sqlite";
    const auto profile = run.dataDir() / DataFolder::kStoreFileName;
    ASSERT_EQ(sqlInt(service, "SELECT COUNT(*) FROM ledger WHERE remark = 'auto add' AND currency = 'coin'"), 1);
    const int64_t collected = sqlInt(service, "SELECT amount FROM ledger WHERE remark = 'auto add'");
    // Two minutes at most at level 1: one step when the panel came, then one every 5 s.
    EXPECT_GE(collected, 1);
    EXPECT_LE(collected, 1 + 120 / 5);
    // The ledger row is stamped with the game's clock, not the machine's.
    const int64_t stamped = sqlInt(service, "SELECT time_ms FROM ledger WHERE remark = 'auto add'");
    EXPECT_GE(stamped, (kStart + 121) * 1000);
    EXPECT_LE(stamped, (kStart + 127) * 1000);
    // The profile holds the service's gold, and the panel started again from nothing.
    const int64_t coin = sqlInt(service, "SELECT coin FROM accounts");
    EXPECT_EQ(coin, 60 + collected);
    auto stored = SqliteKeyValueStore::open(profile.string());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getInt("Gold"), coin);
    EXPECT_LE(stored->getInt("g_goldGotCount"), 1);
    EXPECT_GE(stored->getInt("g_goldAddTime"), kStart + 121);
    for (const char* shot : {"script_hub_waiting", "script_hub_panel_focused", "script_collect_dialog", "script_collected"})
        EXPECT_FALSE(run.shot(shot).empty()) << shot;
}

// In fixed steps the network takes no game time: the login has its answers before the
// player's first key (Right at 0.5 s finds the panel; at 6 s the service owes a step), and two runs of one script meet the same screens, picture for picture,
// however long this machine took to answer.
TEST(AccruedGoldScript, TheSameScriptMeetsTheSameScreensEveryRun) {
    const std::string script =
        "0.5 press right\n0.55 release right\n"
        "6.0 press center\n6.05 release center\n"
        "6.5 screenshot collect_dialog\n"
        "7.0 press center\n7.05 release center\n"
        "8.0 screenshot collected\n"
        "8.5 quit\n";
    std::vector<std::unique_ptr<test::HeadlessRun>> runs;
    for (const char* name : {"same_script_first", "same_script_second"}) {
        auto run = std::make_unique<test::HeadlessRun>(test::freshFolder(name), shell::LaunchOptions{});
        run->launch().startTime = kStart;
        run->launch().fixedDt = FrameLoop::kTickSeconds;
        run->launch().seed = 1;
        ASSERT_TRUE(seenTheGuideEarlierToday(run->dataDir()));
        ASSERT_EQ(run->play(script, kStart + 12345), 0) << run->error();
        EXPECT_EQ(sqlInt(run->dataDir() / "service.sqlite",
                         "SELECT COUNT(*) FROM ledger WHERE remark = 'auto add' AND currency = 'coin'"),
                  1)
            << name << ": the keys reached a hub that was still logging in";
        runs.push_back(std::move(run));
    }
    for (const char* shot : {"collect_dialog", "collected"}) {
        const test::Picture a = runs[0]->shot(shot), b = runs[1]->shot(shot);
        ASSERT_FALSE(a.empty()) << shot;
        EXPECT_TRUE(a == b) << shot << " differs between two runs of one script";
    }
}

}  // namespace
}  // namespace velmora::hubtest
