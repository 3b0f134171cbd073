// A controls file in the data folder drives the game: a remote whose OK key sends Space
// turns the guide's pages, and Enter, no longer bound, does not.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/director.h"
#include "engine/frame_loop.h"
#include "headless_run.h"
#include "platform/controls_file.h"
#include "shell/player_guide_scene.h"

namespace velmora::shell {
namespace {

// Pushes keyboard events into SDL's queue and lets whole frames of a headless GameRuntime pick
// them up, so a key passes through the controls file's mapping before it reaches the guide scene.
// The controls file is written before the runtime is built, and the log is read only after the
// runtime is destroyed. Process-wide state is reset on both sides of the run.
void tap(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

TEST(Controls, ARemappedKeyFromTheControlsFileTurnsTheGuide) {
    const auto data = test::freshFolder("controls_guide");
    test::writeFile(data / kControlsFileName, "key Space = center\nkey Menu = back\nkey F13 = sideways\n");
    resetProcessState();
    LaunchOptions launch;
    launch.headless = true;
    launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
    launch.dataDir = data.string();
    launch.fixedDt = FrameLoop::kTickSeconds;
    launch.screenshotDir = (data / "shots").string();
    RecordingAudioOutput audio;
    RuntimeOverrides overrides;
    overrides.services.audio = &audio;
    overrides.embeddedServer = false;
    {
        GameRuntime runtime(launch, overrides);
        std::string error;
        ASSERT_TRUE(runtime.init(error)) << error;
        runtime.start();
        for (int i = 0; i < 10; ++i) runtime.frame(FrameLoop::kTickSeconds);
        auto* guide = dynamic_cast<PlayerGuideScene*>(runtime.director().getRunningScene().get());
        ASSERT_NE(guide, nullptr);
        // Press and release are both queued before the single frame that follows, so that frame
        // has the whole tap to work on.
        tap(SDL_SCANCODE_RETURN);
        runtime.frame(FrameLoop::kTickSeconds);
        EXPECT_EQ(guide->getPageCounter(), 0) << "Enter is no longer the centre key";
        tap(SDL_SCANCODE_SPACE);
        runtime.frame(FrameLoop::kTickSeconds);
        EXPECT_EQ(guide->getPageCounter(), 1);
        tap(SDL_SCANCODE_SPACE);
        for (int i = 0; i < 10; ++i) runtime.frame(FrameLoop::kTickSeconds);
        EXPECT_EQ(guide->getPageCounter(), 2);
        EXPECT_TRUE(runtime.saveScreenshot("guide_after_space"));
    }
    resetProcessState();
    const std::string log = test::readFile(data / "velmora.log");
    EXPECT_NE(log.find("controls:3: unknown game key 'sideways'"), std::string::npos) << log;
}

}  // namespace
}  // namespace velmora::shell
