// Exact replays: a run with a seed and a fixed step is the same run whenever it is started,
// and a recorded session (its header holds the seed, the clock's start, the step and the
// options) replays headless to the same profile and the same last picture, also when it
// was recorded live in a window.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <SDL2/SDL.h>

#include <map>
#include <sstream>

#include "engine/director.h"
#include "engine/frame_loop.h"
#include "headless_run.h"
#include "shell/iso_date_time.h"
#include "shell/script.h"

namespace velmora::shell {
namespace {

using test::HeadlessRun;
using test::Picture;

// 2026-12-23T08:00:00Z and seven seconds later: two starts "a few seconds apart".
constexpr int64_t kMorning = 1798012800;
constexpr int64_t kSecondsApart = 7;

// A short practice battle: the craft steered left and right, two pictures on the way.
const char* const kBattleScript =
    "0.5 press left\n"
    "1.2 release left\n"
    "1.5 screenshot early\n"
    "2.0 press right\n"
    "2.6 release right\n"
    "3.0 screenshot late\n"
    "3.0 quit\n";

LaunchOptions practiceBattle() {
    LaunchOptions o;
    o.battleLevel = 5;
    o.fixedDt = FrameLoop::kTickSeconds;
    o.seed = 3;
    o.width = 960;
    o.height = 540;
    return o;
}

// The profile as key -> kind and value, without the machine's own device id (new in every
// fresh data folder, whatever the game does).
std::map<std::string, std::string> profileOf(const std::filesystem::path& dataDir) {
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / "profile.sqlite").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM profile_values", -1, &all, nullptr) == SQLITE_OK) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            if (key == "desktopDeviceUuid") continue;
            values[key] = std::to_string(sqlite3_column_int(all, 1)) + ":" +
                          reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
        }
    }
    sqlite3_finalize(all);
    sqlite3_close(db);
    return values;
}

// The recording with a screenshot named `name` put just before its closing quit, at the
// moment the recorded run took its own last picture.
std::string withShotBeforeQuit(const std::string& recording, double shotTime, const std::string& name) {
    std::istringstream in(recording);
    std::string out, line;
    while (std::getline(in, line)) {
        if (line.find(" quit") != std::string::npos && line.rfind('#', 0) != 0) {
            std::ostringstream shot;
            shot.precision(17);
            shot << shotTime << " screenshot " << name << "\n";
            out += shot.str();
        }
        out += line + "\n";
    }
    return out;
}

TEST(ExactReplay, TheSameScriptedBattleStartedSecondsApartGivesTheSamePictures) {
    HeadlessRun first(test::freshFolder("replay_first"), practiceBattle());
    HeadlessRun second(test::freshFolder("replay_second"), practiceBattle());
    ASSERT_EQ(first.play(kBattleScript, kMorning), 0) << first.error();
    ASSERT_EQ(second.play(kBattleScript, kMorning + kSecondsApart), 0) << second.error();
    for (const char* name : {"early", "late"}) {
        const Picture a = first.shot(name), b = second.shot(name);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == b) << name << ": the battle changed with the machine's clock";
    }

    // The battle does read the clock: started from another second, it plays another way.
    LaunchOptions later = practiceBattle();
    later.startTime = LaunchOptions::kFixedDtStartTime + kSecondsApart;
    HeadlessRun third(test::freshFolder("replay_third"), later);
    ASSERT_EQ(third.play(kBattleScript, kMorning), 0) << third.error();
    EXPECT_FALSE(first.shot("late") == third.shot("late"));
}

// A session recorded while the game ran in real time replays, from its file alone, in
// fixed steps to the same profile and the same picture.
TEST(ExactReplay, ARecordedRunReplaysToTheSameProfileAndPicture) {
    LaunchOptions live = practiceBattle();
    live.fixedDt.reset();  // real time, as a player plays
    live.seed.reset();     // seeded from the clock, as a player's run is
    HeadlessRun recorded(test::freshFolder("replay_recorded"), live);
    const auto recording = recorded.folder() / "recording.txt";
    recorded.launch().recordPath = recording.string();
    ASSERT_EQ(recorded.play("0.3 press left\n0.7 release left\n1.0 press up\n1.4 release up\n1.6 screenshot final\n1.6 quit\n",
                            kMorning),
              0)
        << recorded.error();
    const std::string text = test::readFile(recording);
    const ScriptParseResult parsed = parseScript(text, "recording");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    std::map<std::string, std::string> header;
    for (const ScriptOption& o : parsed.options) header[o.name] = o.value;
    EXPECT_EQ(header["--seed"], std::to_string(kMorning)) << "an unseeded run is seeded from the clock";
    EXPECT_EQ(header["--start-time"], formatIsoDateTimeUtc(kMorning));
    EXPECT_EQ(header["--fixed-dt"], "0.016666666666666666");
    EXPECT_EQ(header["--size"], "960x540");
    EXPECT_EQ(header["--battle"], "5");

    // Replayed headless from the file alone, on another machine's clock.
    HeadlessRun replay(test::freshFolder("replay_replayed"), LaunchOptions{});
    ASSERT_EQ(replay.play(withShotBeforeQuit(text, 1.6, "final"), kMorning + 3600), 0) << replay.error();
    const Picture a = recorded.shot("final"), b = replay.shot("final");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the replay ends on another picture";
    const auto profile = profileOf(recorded.dataDir());
    EXPECT_FALSE(profile.empty());
    EXPECT_EQ(profile, profileOf(replay.dataDir()));
}

TEST(ExactReplay, AnOptionTheCommandLineGivesWinsOverTheRecordingsHeader) {
    HeadlessRun run(test::freshFolder("replay_override"), practiceBattle());
    const std::string script =
        "# option: --seed 99\n# option: --size 1280x720\n# option: --battle 9\n0.2 screenshot shot\n0.2 quit\n";
    ASSERT_EQ(run.play(script, kMorning), 0) << run.error();
    // --size came from the header (the command line gave none): the picture has its size.
    const Picture p = run.shot("shot");
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);

    HeadlessRun refused(test::freshFolder("replay_refused"), practiceBattle());
    EXPECT_EQ(refused.play("# option: --data-dir /etc\n0.2 quit\n", kMorning), -1);
    EXPECT_NE(refused.error().find("script.txt:1:"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("--data-dir"), std::string::npos) << refused.error();
}

// A window played live (SDL's dummy video driver: a real window and renderer, no screen)
// records a session that replays headless to the picture the window showed.
TEST(ExactReplay, ARecordingFromAWindowReplaysHeadless) {
    const auto folder = test::freshFolder("replay_window");
    resetProcessState();
    LaunchOptions live = practiceBattle();
    live.fixedDt.reset();
    live.seed.reset();
    live.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
    live.dataDir = (folder / "window_data").string();
    live.screenshotDir = (folder / "shots").string();
    live.recordPath = (folder / "recording.txt").string();
    ManualClock machine(kMorning);
    RecordingAudioOutput audio;
    RuntimeOverrides overrides;
    overrides.services.machineClock = &machine;
    overrides.services.audio = &audio;
    double shotTime = 0;
    {
        GameRuntime runtime(live, overrides);
        std::string error;
        ASSERT_TRUE(runtime.init(error)) << error;
        runtime.start();
        auto key = [](Uint32 type, SDL_Scancode code) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = code;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        };
        // Frames of uneven length, as a real machine gives them.
        const double lengths[] = {0.016, 0.018, 0.0166, 0.031, 0.002};
        for (int i = 0; i < 60; ++i) {
            if (i == 10) key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
            if (i == 40) key(SDL_KEYUP, SDL_SCANCODE_LEFT);
            runtime.frame(lengths[i % 5]);
        }
        shotTime = runtime.gameTime();
        ASSERT_TRUE(runtime.saveScreenshot("window_final"));
    }
    resetProcessState();
    const std::string recording = test::readFile(folder / "recording.txt");
    ASSERT_NE(recording.find("press left"), std::string::npos) << recording;
    HeadlessRun replay(test::freshFolder("replay_window_headless"), LaunchOptions{});
    ASSERT_EQ(replay.play(withShotBeforeQuit(recording, shotTime, "final"), kMorning + 60), 0) << replay.error();
    const Picture window = Picture::load(folder / "shots" / "window_final.png");
    const Picture headless = replay.shot("final");
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(window.width, headless.width);
    ASSERT_EQ(window.height, headless.height);
    EXPECT_TRUE(window == headless) << "the headless replay ends on another picture than the window showed; "
                                    << "largest channel difference " << window.largestDifference(headless);
}

}  // namespace
}  // namespace velmora::shell
