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

// Feeds GameRuntime with events placed on SDL's own queue and checks what the running screen, the
// recording and the quit flag make of them. A pushed event waits in that queue until the next call
// of frame, so each test pushes first and steps afterwards. The fixture runs headless on services
// held in memory and has already stepped six frames when a test body begins. The pad test builds
// its own runtime with a window, because it needs a joystick attached before the runtime exists.
class RuntimeInputTest : public testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        // The process id keeps test processes that run side by side from writing the same
        // recording.
        recording = (fs::path(VELMORA_BINARY_DIR) / ("shell_record_" + std::to_string(::getpid()) + ".txt")).string();
        LaunchOptions launch;
        launch.headless = true;
        launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
        launch.recordPath = recording;
        launch.fixedDt = kTick;
        RuntimeOverrides overrides;
        // The runtime gets plain addresses of the fixture's members, so these have to outlive it.
        overrides.services = {&clock, &random, &store, &audio, nullptr, &host};
        overrides.embeddedServer = false;
        overrides.drawPixels = false;
        runtime = std::make_unique<GameRuntime>(launch, overrides);
        std::string error;
        ASSERT_TRUE(runtime->init(error)) << error;
        runtime->start();
        // Six ticks of 1/60 s, 0.1 s of game time, pass before a test looks for the running scene.
        for (int i = 0; i < 6; ++i) runtime->frame(kTick);
    }
    void TearDown() override {
        // The runtime goes first: its end closes the recording, which can then be read or removed,
        // and it must be gone before the process state is reset under it.
        runtime.reset();
        fs::remove(recording);
        resetProcessState();
    }
    static void pushKey(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure. A failed assertion here leaves only this helper; the test
        // itself goes on.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    static constexpr double kTick = 1.0 / 60.0;
    ManualClock clock{1797926400};
    SeededRandom random{1};
    MemoryKeyValueStore store;
    RecordingAudioOutput audio;
    RecordingHostBridge host;
    std::string recording;
    // Declared last and so destroyed first, before the clock, store, audio and host it points to.
    std::unique_ptr<GameRuntime> runtime;
};

TEST_F(RuntimeInputTest, KeysFromTheMachineTurnTheGuideAndAreRecorded) {
    // The pointer is borrowed from the director's scene and is null if another kind of scene is
    // running. It must not be used after the runtime is reset.
    auto* guide = dynamic_cast<PlayerGuideScene*>(runtime->director().getRunningScene().get());
    ASSERT_NE(guide, nullptr);
    // Press and release are queued together and handled in the same frame, so the page has to turn
    // once and not twice.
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
        // Cuts after the first space: "0.1 press center" becomes "press center".
        lines.push_back(line.substr(line.find(' ') + 1));  // the time aside
    }
    // The Return key is recorded under the game's key name, center, not enter. No quit was pushed:
    // the closing one is written as the recording ends.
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

// Controllers start after the first frames, not with the window; a pad plugged in before
// the game started still works once it is up.
TEST(WindowedRuntimeInput, APadPluggedInBeforeTheStartTurnsTheGuide) {
    constexpr double kTick = 1.0 / 60.0;
    resetProcessState();
    // The dummy driver's window never has the keyboard focus, without which SDL drops pad events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Only the joystick part of SDL is started here. Starting the game controller part as well
    // would defeat the check below that it is still down after the first frame.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full set of standard axes and buttons, the pad's button numbers can be given as
    // SDL_CONTROLLER_BUTTON values.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "pad plugged in early";
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
    // A device index can shift as devices come and go, while the instance id stays with the pad as
    // long as it is attached.
    const SDL_JoystickID pad = SDL_JoystickGetDeviceInstanceID(0);

    ManualClock clock{1797926400};
    SeededRandom random{1};
    MemoryKeyValueStore store;
    RecordingAudioOutput audio;
    RecordingHostBridge host;
    LaunchOptions launch;
    launch.headless = false;  // SDL's dummy video driver: a window nobody sees
    launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
    launch.fixedDt = kTick;
    RuntimeOverrides overrides;
    overrides.services = {&clock, &random, &store, &audio, nullptr, &host};
    overrides.embeddedServer = false;
    auto runtime = std::make_unique<GameRuntime>(launch, overrides);
    std::string error;
    ASSERT_TRUE(runtime->init(error)) << error;
    runtime->start();
    runtime->frame(kTick);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not before the first picture";
    for (int i = 0; i < 6; ++i) runtime->frame(kTick);
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    auto* guide = dynamic_cast<PlayerGuideScene*>(runtime->director().getRunningScene().get());
    ASSERT_NE(guide, nullptr);
    // SDL finds a joystick by instance id only while it is open, so a null here means that nobody
    // opened the pad.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad);
    ASSERT_NE(joystick, nullptr) << "the pad was opened as it arrived";
    // A virtual button only stores its state, which SDL reads when it next updates. Press and
    // release therefore need a frame each; set and cleared before one update, the press would
    // never be seen.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    runtime->frame(kTick);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    runtime->frame(kTick);
    EXPECT_EQ(guide->getPageCounter(), 1);
    runtime.reset();
    // SDL counts the starts of a subsystem; this gives back the one made at the top of the test,
    // after the runtime has let go of its own.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // Hints hold for the whole process, so later tests would otherwise inherit this one.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    resetProcessState();
}

}  // namespace
}  // namespace velmora::shell
