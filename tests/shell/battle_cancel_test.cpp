// A run that ends from the battle's retry box: the game service refuses every connection,
// the reward cannot be sent, and the player chooses Cancel. The run reports its length,
// writes the profile to the data folder and ends cleanly with exit code 0.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "engine/label.h"
#include "engine/director.h"
#include "host/recording_host_bridge.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "model/profile_keys.h"
#include "platform/manual_clock.h"
#include "platform/recording_audio_output.h"
#include "platform/seeded_random.h"
#include "scenes/scene_flow.h"
#include "shell/game_runtime.h"
#include "shell/runtime_services.h"
#include "support/game_waits.h"

namespace velmora::shell {
namespace {

namespace fs = std::filesystem;

// A loopback port nobody listens on: bound once to learn a free one, then closed.
int refusingPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    ::close(fd);
    return ntohs(at.sin_port);
}

class BattleCancelTest : public testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        dir = fs::path(VELMORA_BINARY_DIR) / ("shell_battle_cancel_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        launch.headless = true;
        launch.dataDir = (dir / "player").string();
        launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
        launch.fixedDt = kTick;
        launch.serverUrl = "http://127.0.0.1:" + std::to_string(refusingPort());
    }
    void TearDown() override {
        runtime.reset();
        resetProcessState();
        fs::remove_all(dir);
    }
    void start() {
        RuntimeOverrides overrides;
        overrides.services = {&clock, &random, nullptr, &audio, nullptr, &host};
        overrides.embeddedServer = false;
        overrides.drawPixels = false;
        runtime = std::make_unique<GameRuntime>(launch, overrides);
        std::string error;
        ASSERT_TRUE(runtime->init(error)) << error;
        runtime->start();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime->tick(kTick);
    }
    // Ticks (the transport is polled every tick) until done holds; false after a generous
    // wall-clock bound.
    bool until(const std::function<bool()>& done) {
        return testwait::stepUntil(runtime->services().http(), [this] { runtime->tick(kTick); }, done);
    }
    battle::GameLayer* battle() {
        auto* scene = dynamic_cast<battle::GameScene*>(runtime->director().getRunningScene().get());
        return scene ? scene->layer().get() : nullptr;
    }

    static constexpr double kTick = 1.0 / 60.0;
    fs::path dir;
    LaunchOptions launch;
    ManualClock clock{1797926400};
    SeededRandom random{1};
    RecordingAudioOutput audio;
    RecordingHostBridge host;
    std::unique_ptr<GameRuntime> runtime;
};

TEST_F(BattleCancelTest, CancelOnTheRetryBoxWritesTheProfileAndEndsTheRunWithExitCodeZero) {
    start();
    ticks(10);  // past the splash; the login is refused, the game goes on
    ASSERT_NE(globalData, nullptr);
    globalData->setCurLevel(4);
    globalData->getPlayerData().CurLevel = 4;
    ASSERT_TRUE(replaceWithGameScene());
    ticks(6);
    battle::GameLayer* layer = battle();
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->isPractice());

    // The level is won; taking the reward meets the refusing service.
    globalData->setCurLifePoint(0);
    globalData->setCurGold(300);
    ticks(21);
    ASSERT_NE(layer->msgBox(), nullptr);
    runtime->sendKey(KeyCode::Center, true);
    runtime->sendKey(KeyCode::Center, false);
    ASSERT_TRUE(until([&] { return layer->requests().offeringRetry(); }));
    EXPECT_EQ(layer->requests().retryBox()->getLabel(DialogLayer::kMessageTag)->getString(), "网络错误，是否重试");
    EXPECT_FALSE(runtime->quitRequested());

    runtime->sendKey(KeyCode::Back, true);
    runtime->sendKey(KeyCode::Back, false);
    ticks(2);
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(host.callsOf("runAppDurationUpload").size(), 1u);
    EXPECT_EQ(runtime->run(), 0);
    runtime.reset();
    resetProcessState();

    // What the run stored is on disk: the won level (the battle books it locally before
    // the reward is sent), and no gold the service never confirmed.
    std::string error;
    RuntimeOverrides overrides;
    overrides.services = {&clock, &random, nullptr, &audio, nullptr, &host};
    auto stored = RuntimeServices::create(launch, overrides.services, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->store().getInt(profile_keys::kCurLevel, 0), 5);
    EXPECT_LT(stored->store().getInt(profile_keys::kGold, 0), 300);
}

}  // namespace
}  // namespace velmora::shell
