#pragma once
// A whole game run for tests, headless, with every outside thing replaced by a test twin:
//
//   ManualClock        clock()   wall time; moves on by whole seconds as game time passes,
//                                and a test may set() or advance() it at any moment
//   SeededRandom       random()  seeded with GameTestEnv::Options::seed
//   MemoryKeyValueStore store()  the profile; it survives restart(), like a disk would
//   RecordingAudioOutput audio() what was preloaded and played
//   RecordingHostBridge host()   every host call; on the host (so analytics are recorded)
//                                unless Options::onHost is false
//
// Use it as a player would:
//
//   velmora::GameTestEnv env;          // the first start of a fresh profile
//   env.start();                       // the splash runs ...
//   env.advance(0.1);                  // ... and gives way to the guide
//   auto guide = env.runningScene<velmora::PlayerGuideScene>();
//   env.tapKey(velmora::KeyCode::Center);   // press and release: the next page
//   env.tapAt(960, 540);                    // a touch down and up at a design point
//   env.restart();                     // quit and start again with the same profile
//
//   env.startAtHub();                  // a player who finished the guide: the hub runs
//   auto box = env.showLayer(MyLayer::createLayer());  // a screen of its own in a fresh
//                                      // scene, with globalData and g_music in place
//
// step(dt) runs one tick; advance(seconds) runs 1/60 s ticks until that much game time has
// passed. Keys and touches are delivered at once, between ticks, like real input.
// The embedded game service runs on loopback when Options::embeddedServer is true (off by
// default: most screens need no service). Screenshots need Options::drawPixels.
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "host/recording_host_bridge.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/recording_audio_output.h"
#include "platform/seeded_random.h"
#include "shell/game_runtime.h"

namespace velmora {

class GameTestEnv {
public:
    static constexpr double kTick = 1.0 / 60.0;
    // Long enough for the splash's 0.01 s wait and the scene change after it.
    static constexpr double kPastSplash = 0.1;
    // 2026-12-22 08:00:00 UTC: a fixed day, so calendar rules are the same on every run.
    static constexpr int64_t kDefaultStartTime = 1797926400;

    struct Options {
        uint64_t seed = 1;
        int64_t startTime = kDefaultStartTime;
        int width = 1920;   // the frame in pixels
        int height = 1080;
        bool onHost = true;
        bool embeddedServer = false;
        bool drawPixels = false;
        // The client's transport (a recording or faulty twin); default: libcurl. Not owned.
        HttpTransport* http = nullptr;
        std::string screenshotDir;     // default: the build tree
        std::string resDir;            // default: the build tree's generated res/
        shell::LaunchOptions launch;   // anything else of the command line (--battle ...)
    };

    GameTestEnv() : GameTestEnv(Options{}) {}
    explicit GameTestEnv(Options options) : options_(std::move(options)), clock_(options_.startTime) {
        resetProcessState();
        host_.setOnHost(options_.onHost);
        build();
    }
    ~GameTestEnv() {
        runtime_.reset();
        resetProcessState();
    }

    // Start-up: the splash is made and runs; nothing is stepped yet.
    void start() { runtime_->start(); }
    // Start-up for a player who has finished the guide: the hub is running on return.
    void startAtHub() {
        store_.setBool("isFirstIn", false);
        start();
        advance(kPastSplash);
    }
    // Puts a layer alone in a new scene, which replaces the running one; the run's objects
    // (globalData, g_music) exist, as they would under any screen. Returns the layer.
    template <class T>
    std::shared_ptr<T> showLayer(std::shared_ptr<T> layer) {
        if (!globalData) {
            start();
            advance(kPastSplash);
        }
        auto scene = Scene::create();
        scene->addChild(layer);
        director().replaceScene(scene);
        step();
        return layer;
    }
    // The player quits and starts the game again: same store, same clock, a fresh process.
    void restart() {
        runtime_.reset();
        resetProcessState();
        build();
        start();
    }

    void step(double dt = kTick) {
        runtime_->tick(dt);
        // Whole seconds of wall time pass with the game's time.
        carried_ += dt;
        double whole = std::floor(carried_);
        if (whole >= 1) {
            clock_.advance(static_cast<int64_t>(whole));
            carried_ -= whole;
        }
    }
    void advance(double seconds) {
        // Ticks until the time has passed, counting whole ticks so no float drift adds one.
        long long ticks = static_cast<long long>(std::ceil(seconds / kTick - 1e-9));
        for (long long i = 0; i < ticks; ++i) step(kTick);
    }

    void pressKey(KeyCode key) { runtime_->sendKey(key, true); }
    void releaseKey(KeyCode key) { runtime_->sendKey(key, false); }
    void tapKey(KeyCode key) {
        pressKey(key);
        releaseKey(key);
    }
    void touchDown(float x, float y) { runtime_->sendTouch(TouchPhase::Began, Vec2(x, y)); }
    void touchMove(float x, float y) { runtime_->sendTouch(TouchPhase::Moved, Vec2(x, y)); }
    void touchUp(float x, float y) { runtime_->sendTouch(TouchPhase::Ended, Vec2(x, y)); }
    void tapAt(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    // As a player's hand does it: a press and its release, and a finger down and up on one
    // design point, each a frame apart.
    void strokeKey(KeyCode key) {
        pressKey(key);
        step();
        releaseKey(key);
        step();
    }
    void strokeKeys(const std::vector<KeyCode>& keys) {
        for (KeyCode key : keys) strokeKey(key);
    }
    void strokeTouch(Vec2 point) {
        touchDown(point.x, point.y);
        step();
        touchUp(point.x, point.y);
        step();
    }

    Scene* runningScene() { return director().getRunningScene().get(); }
    template <class T>
    T* runningScene() { return dynamic_cast<T*>(runningScene()); }
    bool saveScreenshot(const std::string& name) { return runtime_->saveScreenshot(name); }
    std::string screenshotPath(const std::string& name) const { return runtime_->screenshotPath(name); }

    shell::GameRuntime& runtime() { return *runtime_; }
    Director& director() { return runtime_->director(); }
    ManualClock& clock() { return clock_; }
    SeededRandom& random() { return random_; }
    MemoryKeyValueStore& store() { return store_; }
    RecordingAudioOutput& audio() { return audio_; }
    RecordingHostBridge& host() { return host_; }
    const Options& options() const { return options_; }

private:
    void build() {
        shell::LaunchOptions launch = options_.launch;
        launch.headless = true;
        launch.width = options_.width;
        launch.height = options_.height;
        launch.seed = options_.seed;
        launch.screenshotDir = options_.screenshotDir.empty() ? std::string(VELMORA_BINARY_DIR) + "/test_screenshots"
                                                              : options_.screenshotDir;
        launch.resDir = options_.resDir.empty() ? std::string(VELMORA_BINARY_DIR) + "/res" : options_.resDir;
        shell::RuntimeOverrides overrides;
        overrides.services.clock = &clock_;
        overrides.services.random = &random_;
        overrides.services.store = &store_;
        overrides.services.audio = &audio_;
        overrides.services.host = &host_;
        overrides.services.http = options_.http;
        overrides.embeddedServer = options_.embeddedServer;
        overrides.drawPixels = options_.drawPixels;
        runtime_ = std::make_unique<shell::GameRuntime>(launch, overrides);
        std::string error;
        // Nothing of the test can run without it; the exception fails the test at once.
        if (!runtime_->init(error)) throw std::runtime_error("the test run cannot start: " + error);
        carried_ = 0;
    }

    Options options_;
    ManualClock clock_;
    SeededRandom random_{options_.seed};
    MemoryKeyValueStore store_;
    RecordingAudioOutput audio_;
    RecordingHostBridge host_;
    std::unique_ptr<shell::GameRuntime> runtime_;
    double carried_ = 0;
};

}  // namespace velmora
