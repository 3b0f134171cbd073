#pragma once
// One run of the game: the machine's services, the embedded game service, the window (or
// the headless offscreen surface), the director and the frame loop, and the start-up that
// puts the splash on screen. The binary, the scripted runs and the tests all use it.
//
//   GameRuntime runtime(options);
//   std::string error;
//   if (!runtime.init(error)) { report error; }
//   runtime.start();        // the splash runs
//   return runtime.run();   // frames until quit
//
// Tests drive it tick by tick instead of run(): tick(dt), sendKey, sendTouch.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "platform/input_event.h"
#include "platform/key_code.h"
#include "shell/input_recorder.h"
#include "shell/launch_options.h"
#include "shell/process_objects.h"
#include "shell/runtime_services.h"
#include "shell/script_player.h"

namespace velmora {

class Director;
class FrameLoop;
class InputMapper;
class Renderer;
class SdlWindow;
namespace server {
class GameServer;
}

namespace shell {

// What a test (or tool) changes about a run beyond the command line.
struct RuntimeOverrides {
    ServiceOverrides services;
    // Start the game service on loopback when no --server is given.
    bool embeddedServer = true;
    // Keep the frames' pixels (screenshots); off, the renderer only measures.
    bool drawPixels = true;
};

class GameRuntime : public ScriptSink {
public:
    // A headless run without --script and without quit keeps going until it is stopped;
    // one with a script ends this long after its last step.
    static constexpr double kScriptTailSeconds = 1.0;
    // A headless run in real time sleeps between frames to about this rate.
    static constexpr int kHeadlessFramesPerSecond = 60;
    // A headless run in fixed steps waits this long at most, in real time, for the
    // requests open after a tick (each attempt has its own time-outs well inside it).
    static constexpr int kSettleLimitMs = 60000;
    // Game controllers start after this many frames: once the first screen after the
    // splash is up, so their device scan delays neither.
    static constexpr int kControllersStartFrame = 2;

    explicit GameRuntime(LaunchOptions options, RuntimeOverrides overrides = {});
    ~GameRuntime() override;
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Services, SDL, window or offscreen surface, director, script and recording, and the
    // embedded service. False with a message that names the cause; initExitCode() then
    // tells a refused option or script (kUsageExitCode) from a machine that cannot run it (1).
    bool init(std::string& error);
    int initExitCode() const { return initExitCode_; }
    // Start-up: the process-wide objects start empty, then the splash is made, analytics
    // point 1 is sent and the splash runs. An error on the way is logged; no scene then.
    void start();
    // One game tick: due script steps, the director's step, HTTP completions, host callbacks.
    void tick(double dt);
    // One presented frame: input, the ticks due for realSeconds, drawing. Returns the ticks.
    int frame(double realSeconds);
    // Frames until the player, the script or the game ends the run. Returns the exit code.
    int run();

    bool quitRequested() const { return quit_; }
    double gameTime() const { return gameTime_; }
    const LaunchOptions& options() const { return options_; }
    Director& director() { return *director_; }
    RuntimeServices& services() { return *services_; }
    ProcessObjects& objects() { return objects_; }
    // The embedded game service's base URL; empty when --server named another one.
    std::string embeddedServerUrl() const;
    // Whether the player was told that saved progress could not be read.
    bool progressLostNoticeShown() const { return progressLostNoticeGiven_; }

    // Input as a player gives it, in design points; delivered at once.
    void sendKey(KeyCode key, bool pressed);
    void sendTouch(TouchPhase phase, Vec2 designPoint);
    // The frame becomes this many pixels: a window is resized, a headless frame too; the
    // layout stays and is scaled into it.
    void resizeFrame(int width, int height);
    // Draws the running scene into "<screenshot dir>/<name>.png".
    bool saveScreenshot(const std::string& name);
    std::string screenshotPath(const std::string& name) const;

    // ScriptSink: what script steps do.
    void scriptKey(ScriptKey key, bool pressed) override;
    void scriptTouch(ScriptAction phase, double x, double y) override;
    bool scriptScreenshot(const std::string& name) override;
    void scriptQuit() override { quit_ = true; }
    void scriptResize(int width, int height) override { resizeFrame(width, height); }

private:
    bool startSdl(std::string& error);
    // The window or the offscreen surface.
    bool initVideo(std::string& error);
    // Runs beside initVideo, on the start-up thread: touches only the service's own members.
    bool startEmbeddedServer(std::string& error);
    bool openRecording();
    // Shows the notice that saved progress could not be read, once a screen is up.
    void showPendingNotice();
    void handleInput(const InputEvent& event);
    void pollInput();
    // Game controllers, started once the first screen is shown.
    void startControllers();
    bool scriptTimeIsUp() const;
    // Lets every open request finish before the next tick (headless runs in fixed steps).
    void settleRequests();

    LaunchOptions options_;
    RuntimeOverrides overrides_;
    std::unique_ptr<RuntimeServices> services_;
    ProcessObjects objects_;
    std::unique_ptr<server::GameServer> server_;
    std::string serverScratchDir_;  // the embedded service's folder when there is no data folder
    bool sdlStarted_ = false;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> offscreen_;
    std::unique_ptr<InputMapper> mapper_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<ScriptPlayer> script_;
    InputRecorder recorder_;
    double gameTime_ = 0;
    // For the start-up figure in the log: from the runtime's making to its first frame.
    std::chrono::steady_clock::time_point madeAt_ = std::chrono::steady_clock::now();
    bool firstFrameDone_ = false;
    long long frames_ = 0;
    bool quit_ = false;
    bool screenshotFailed_ = false;
    bool progressLostNotice_ = false;  // a damaged profile or service database was moved aside
    bool progressLostNoticeGiven_ = false;
    int initExitCode_ = 0;
};

}  // namespace shell
}  // namespace velmora
