// The game itself, run headless from scripts in real time on its embedded game service with
// a settable start date, as a player would play it over several days: the first start shows
// the sign-in after login and day 1 is claimed (one "sign add" row of 800); a restart the same
// day opens no sign-in; the next day day 2 is due and pays 1200. Then the settings are
// switched off and the game is left from the exit screen, and the next start finds them.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/temp_folder.h"

extern char** environ;

namespace velmora::hubtest {
namespace {

namespace fs = std::filesystem;

constexpr int kRunLimitSeconds = 60;

struct GameRun {
    int exitCode = -1;
    std::string output;
};

class ScriptedGame : public ::testing::Test {
protected:
    fs::path dataDir() const { return folder_.path() / "data"; }
    // Kept in the build tree, to be looked at.
    fs::path shots() const { return fs::path(VELMORA_BINARY_DIR) / "test_screenshots"; }

    // Runs the game on the script until it ends by itself (bounded), in real time.
    GameRun play(const std::string& name, const std::string& script, const std::string& startTime) {
        const fs::path scriptPath = folder_.path() / (name + ".txt");
        std::ofstream(scriptPath) << script;
        const fs::path outPath = folder_.path() / (name + "-output.txt");
        const std::string binary = std::string(VELMORA_BINARY_DIR) + "/velmora";
        std::vector<std::string> args = {binary, "--headless", "--mute", "--seed", "1",
                                         "--data-dir", dataDir().string(), "--script", scriptPath.string(),
                                         "--screenshot-dir", shots().string(), "--start-time", startTime};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        GameRun run;
        const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << binary;
            return run;
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << name << " did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream text;
        text << std::ifstream(outPath).rdbuf();
        run.output = text.str();
        return run;
    }

    // The gold the embedded service credited as sign-in gold, in order.
    std::vector<int> signInGold() const {
        return ints("SELECT amount FROM ledger WHERE remark = 'sign add' AND currency = 'coin' ORDER BY id",
                    dataDir() / "service.sqlite");
    }
    int profileInt(const std::string& key) const {
        auto v = ints("SELECT value FROM profile_values WHERE key = '" + key + "'", dataDir() / "profile.sqlite");
        return v.empty() ? -1 : v[0];
    }
    static std::vector<int> ints(const std::string& sql, const fs::path& db) {
        std::vector<int> out;
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close(handle);
        return out;
    }
    bool shot(const std::string& name) const { return fs::file_size(shots() / (name + ".png")) > 0; }

    test::TempFolder folder_;
};

// Presses and releases Enter at t (seconds of the script).
std::string enterAt(double t) {
    std::ostringstream s;
    s << t << " press enter\n" << t + 0.05 << " release enter\n";
    return s.str();
}
std::string keyAt(double t, const char* key) {
    std::ostringstream s;
    s << t << " press " << key << "\n" << t + 0.05 << " release " << key << "\n";
    return s.str();
}

TEST_F(ScriptedGame, TheSignInOverThreeStartsOnTwoDays) {
    // First start: the guide's five pages, the hub logs in and the sign-in opens by itself.
    std::string first;
    for (int page = 0; page < 5; ++page) first += enterAt(0.6 + 0.3 * page);
    first += "3.5 screenshot script_sign_in_day1\n" + enterAt(4.0) + "5.0 screenshot script_sign_in_success\n" +
             enterAt(5.5) + "6.5 screenshot script_hub_after_sign_in\n7.0 quit\n";
    GameRun run = play("day1", first, "2027-06-01T09:00:00Z");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("SignLayer: day 1 of the cycle, to claim"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SignLayer: day 1 claimed, 800 gold"), std::string::npos);
    EXPECT_EQ(signInGold(), std::vector<int>{800});
    EXPECT_EQ(profileInt("day_1"), 1);
    for (const char* name : {"script_sign_in_day1", "script_sign_in_success", "script_hub_after_sign_in"})
        EXPECT_TRUE(shot(name)) << name;

    // The same day, later: the hub opens without the sign-in.
    run = play("day1-again", "3.0 screenshot script_same_day\n3.5 quit\n", "2027-06-01T15:30:00Z");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("SignLayer:"), std::string::npos) << run.output;
    EXPECT_EQ(signInGold(), std::vector<int>{800});

    // The next day: day 2 is due and pays 1200.
    run = play("day2", "3.0 screenshot script_sign_in_day2\n" + enterAt(3.5) + enterAt(4.5) + "5.5 quit\n",
               "2027-06-02T08:15:00Z");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("SignLayer: day 2 of the cycle, to claim"), std::string::npos) << run.output;
    EXPECT_EQ(signInGold(), (std::vector<int>{800, 1200}));
    EXPECT_EQ(profileInt("day_2"), 1);
    EXPECT_EQ(profileInt("curSignDay"), 2);
}

TEST_F(ScriptedGame, SettingsLeftByTheExitScreenAreThereOnTheNextStart) {
    std::string pages;
    for (int page = 0; page < 5; ++page) pages += enterAt(0.6 + 0.3 * page);
    // Put the sign-in away, then the side bar, settings: music off, effects off; back to the
    // bare hub and leave from the exit screen. The script would run on to 30 s.
    std::string script = pages + keyAt(3.0, "back") + keyAt(3.5, "down") + enterAt(4.0) + enterAt(4.8) +
                         enterAt(5.3) + keyAt(5.6, "down") + enterAt(5.9) + "6.3 screenshot script_settings_off\n" +
                         keyAt(6.6, "back") + keyAt(7.4, "back") + keyAt(8.0, "up") + keyAt(8.4, "back") +
                         "8.9 screenshot script_exit\n" + keyAt(9.2, "right") + enterAt(9.6) + "30.0 quit\n";
    const auto began = std::chrono::steady_clock::now();
    GameRun run = play("leave", script, "2027-06-01T09:00:00Z");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LT(seconds, 25) << "the exit screen ended the game";
    EXPECT_EQ(run.output.find("runAppDurationUpload"), std::string::npos) << "no run-length report";
    EXPECT_EQ(profileInt("music_swich"), 0);
    EXPECT_EQ(profileInt("sound_swich"), 0);
    EXPECT_TRUE(shot("script_settings_off"));
    EXPECT_TRUE(shot("script_exit"));

    // The next start reads them back: the settings screen shows both switches off.
    run = play("reopen", keyAt(3.0, "down") + enterAt(3.5) + enterAt(4.3) + "5.0 screenshot script_settings_reopened\n5.5 quit\n",
               "2027-06-01T10:00:00Z");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(profileInt("music_swich"), 0);
    EXPECT_EQ(profileInt("sound_swich"), 0);
    EXPECT_TRUE(shot("script_settings_reopened"));
}

}  // namespace
}  // namespace velmora::hubtest
