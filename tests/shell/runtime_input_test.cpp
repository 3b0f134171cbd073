// Input that arrives as the machine's own events: keys reach the running screen, are written
// to the recording, and a quit event ends the run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/scene.h"
#include "host/recording_host_bridge.h"
#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/recording_audio_output.h"
#include "platform/seeded_random.h"
#include "shell/game_runtime.h"
#include "shell/player_guide_scene.h"

namespace velmora::shell {
namespace {

namespace fs = std::filesystem;

class RuntimeInputTest : public testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        recording = (fs::path(VELMORA_BINARY_DIR) / ("shell_record_" + std::to_string(::getpid()) + ".txt")).string();
        LaunchOptions launch;
        launch.headless = true;
        launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
        launch.recordPath = recording;
        launch.fixedDt = kTick;
        RuntimeOverrides overrides;
        overrides.services = {&clock, &random, &store, &audio, nullptr, &host};
        overrides.embeddedServer = false;
        overrides.drawPixels = false;
        runtime = std::make_unique<GameRuntime>(launch, overrides);
        std::string error;
        ASSERT_TRUE(runtime->init(error)) << error;
        runtime->start();
        for (int i = 0; i < 6; ++i) runtime->frame(kTick);
    }
    void TearDown() override {
        runtime.reset();
        fs::remove(recording);
        resetProcessState();
    }
    static void pushKey(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    static constexpr double kTick = 1.0 / 60.0;
    ManualClock clock{1797926400};
    SeededRandom random{1};
    MemoryKeyValueStore store;
    RecordingAudioOutput audio;
    RecordingHostBridge host;
    std::string recording;
    std::unique_ptr<GameRuntime> runtime;
};

TEST_F(RuntimeInputTest, KeysFromTheMachineTurnTheGuideAndAreRecorded) {
    auto* guide = dynamic_cast<PlayerGuideScene*>(runtime->director().getRunningScene().get());
    ASSERT_NE(guide, nullptr);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    pushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    runtime->frame(kTick);
    EXPECT_EQ(guide->getPageCounter(), 1);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    runtime->frame(kTick);
    EXPECT_EQ(guide->getPageCounter(), 1) << "Back does nothing on the guide";
    runtime.reset();  // the recording is closed with the run

    auto replay = loadScriptFile(recording);
    ASSERT_TRUE(replay.ok) << replay.error;
    std::vector<std::string> lines;
    for (const auto& step : replay.steps) {
        std::string line = formatScriptStep(step);
        lines.push_back(line.substr(line.find(' ') + 1));  // the time aside
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"press center", "release center", "press back", "release back", "quit"}));
}

TEST_F(RuntimeInputTest, AQuitEventEndsTheRun) {
    EXPECT_FALSE(runtime->quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    runtime->frame(kTick);
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(runtime->run(), 0) << "run returns at once once quit";
}

}  // namespace
}  // namespace velmora::shell
