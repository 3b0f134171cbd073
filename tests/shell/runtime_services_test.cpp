// The services a run is built on: where the profile and the log go, which clock and which
// random source the game sees, and what a bad folder option does.
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

#include <filesystem>

#include "host/desktop_host_bridge.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/recording_audio_output.h"
#include "shell/runtime_services.h"

namespace velmora::shell {
namespace {

namespace fs = std::filesystem;

class RuntimeServicesTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(VELMORA_BINARY_DIR) / ("shell_services_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    RecordingAudioOutput audio;  // no sound device in tests
};

TEST_F(RuntimeServicesTest, TheProfileAndTheLogLiveInTheDataFolder) {
    LaunchOptions o;
    o.dataDir = (dir / "player").string();
    o.headless = true;
    ServiceOverrides ov;
    ov.audio = &audio;
    std::string error;
    {
        auto s = RuntimeServices::create(o, ov, error);
        ASSERT_TRUE(s) << error;
        s->store().setInt("Gold", 1234);
        ASSERT_TRUE(s->store().flush());
        ASSERT_TRUE(s->dataFolder().has_value());
    }
    EXPECT_TRUE(fs::exists(dir / "player" / DataFolder::kStoreFileName));
    EXPECT_TRUE(fs::exists(dir / "player" / DataFolder::kLogFileName));
    // The next run reads what this one saved.
    auto again = RuntimeServices::create(o, ov, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->store().getInt("Gold"), 1234);
}

TEST_F(RuntimeServicesTest, AFolderThatCannotBeMadeIsNamedInTheError) {
    fs::create_directories(dir);
    {
        std::FILE* f = std::fopen((dir / "plain_file").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    LaunchOptions o;
    o.dataDir = (dir / "plain_file" / "sub").string();
    ServiceOverrides ov;
    ov.audio = &audio;
    std::string error;
    EXPECT_FALSE(RuntimeServices::create(o, ov, error));
    EXPECT_NE(error.find("'--data-dir'"), std::string::npos) << error;
    EXPECT_NE(error.find(o.dataDir), std::string::npos) << error;
}

TEST_F(RuntimeServicesTest, AMissingResourceFolderIsRefused) {
    LaunchOptions o;
    o.resDir = (dir / "no_such_res").string();
    MemoryKeyValueStore store;
    ServiceOverrides ov;
    ov.audio = &audio;
    ov.store = &store;
    std::string error;
    EXPECT_FALSE(RuntimeServices::create(o, ov, error));
    EXPECT_NE(error.find("'--res-dir'"), std::string::npos) << error;
}

TEST_F(RuntimeServicesTest, TheSameSeedGivesTheSameDraws) {
    LaunchOptions o;
    o.seed = 42;
    MemoryKeyValueStore store;
    ManualClock clock(1000);
    ServiceOverrides ov;
    ov.audio = &audio;
    ov.store = &store;
    ov.clock = &clock;
    std::string error;
    auto a = RuntimeServices::create(o, ov, error);
    ASSERT_TRUE(a) << error;
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(a->random().wholeFromOneTo(1000));
    a.reset();
    auto b = RuntimeServices::create(o, ov, error);
    ASSERT_TRUE(b) << error;
    std::vector<int> second;
    for (int i = 0; i < 8; ++i) second.push_back(b->random().wholeFromOneTo(1000));
    EXPECT_EQ(first, second);
    o.seed = 43;
    auto c = RuntimeServices::create(o, ov, error);
    std::vector<int> third;
    for (int i = 0; i < 8; ++i) third.push_back(c->random().wholeFromOneTo(1000));
    EXPECT_NE(first, third);
}

// A run started from a chosen moment, or stepped in fixed ticks, sees the wall clock at a
// known second whenever it is started, moving with the game and not with the machine.
TEST_F(RuntimeServicesTest, AChosenStartOrAFixedStepPutsTheWallClockOnTheGamesTime) {
    struct Case {
        const char* name;
        std::optional<double> fixedDt;
        std::optional<int64_t> startTime;
        int64_t expectedStart;
    };
    const Case cases[] = {
        {"fixed step alone", 0.5, std::nullopt, LaunchOptions::kFixedDtStartTime},
        {"fixed step and start", 0.5, 1700000000, 1700000000},
        {"start in real time", std::nullopt, 1900000000, 1900000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchOptions o;
        o.fixedDt = c.fixedDt;
        o.startTime = c.startTime;
        MemoryKeyValueStore store;
        ServiceOverrides ov;
        ov.audio = &audio;
        ov.store = &store;
        std::string error;
        auto s = RuntimeServices::create(o, ov, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->clock().nowSeconds(), c.expectedStart);
        s->setGameTime(3600.25);
        EXPECT_EQ(s->clock().nowSeconds(), c.expectedStart + 3600);
        EXPECT_EQ(s->clock().nowMillis(), c.expectedStart * 1000 + 3600250);
    }
}

// Off the host, a player without a machine identity logs in with the device UUID; were it
// new on every start, each start would be a fresh account with the progress gone.
TEST_F(RuntimeServicesTest, TheDesktopDeviceUuidStaysTheSameFromOneStartToTheNext) {
    LaunchOptions o;
    o.dataDir = (dir / "player").string();
    o.headless = true;
    ServiceOverrides ov;
    ov.audio = &audio;
    std::string error;
    std::string first;
    {
        auto s = RuntimeServices::create(o, ov, error);
        ASSERT_TRUE(s) << error;
        first = s->host().placeholders().uuid;
        EXPECT_TRUE(isUuidForm(first)) << first;
    }
    auto again = RuntimeServices::create(o, ov, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->host().placeholders().uuid, first);

    // Another data folder is another player on this machine, with a UUID of its own.
    LaunchOptions other = o;
    other.dataDir = (dir / "other").string();
    auto stranger = RuntimeServices::create(other, ov, error);
    ASSERT_TRUE(stranger) << error;
    EXPECT_NE(stranger->host().placeholders().uuid, first);
}

}  // namespace
}  // namespace velmora::shell
