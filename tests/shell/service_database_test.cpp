// The game's own game service keeps its accounts in service.sqlite in the data folder. A
// damaged one no longer blocks play: it is kept aside (never deleted), a fresh one starts,
// the player is told, and the log names both files. The service runs on the game's clock.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include "engine/frame_loop.h"
#include "headless_run.h"

namespace velmora::shell {
namespace {

// 2030-01-01T00:00:00Z: far from any machine's clock.
constexpr int64_t kStart = 1893456000;
constexpr double kTick = FrameLoop::kTickSeconds;

// The accounts' creation times in the service database (none when it cannot be read).
std::vector<int64_t> accountTimes(const std::filesystem::path& db) {
    std::vector<int64_t> times;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT created_ms FROM accounts", -1, &q, nullptr) == SQLITE_OK)
            while (sqlite3_step(q) == SQLITE_ROW) times.push_back(sqlite3_column_int64(q, 0));
        sqlite3_finalize(q);
    }
    sqlite3_close(handle);
    return times;
}

// One start of the game in a data folder, headless, with the embedded service; the test
// signs in to that service as the game's client would.
class ServiceRun {
public:
    explicit ServiceRun(const std::filesystem::path& dataDir) {
        resetProcessState();
        launch_.headless = true;
        launch_.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
        launch_.dataDir = dataDir.string();
        launch_.fixedDt = kTick;
        launch_.startTime = kStart;
        overrides_.services.audio = &audio_;
        overrides_.drawPixels = false;
        runtime_ = std::make_unique<GameRuntime>(launch_, overrides_);
        ok_ = runtime_->init(error_);
        if (ok_) runtime_->start();
    }
    ~ServiceRun() {
        runtime_.reset();
        resetProcessState();
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    GameRuntime& runtime() { return *runtime_; }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += kTick) runtime_->frame(kTick);
    }
    int signIn(const std::string& key) {
        httplib::Client client(runtime_->embeddedServerUrl());
        auto reply = client.Post("/qeno/game/api/autoLogin",
                                 "ukey=" + key + "&imsi=460001234567890&imei=865432&gameVer=1000&sysType=android"
                                 "&sysVer=11&screen=1920x1080&hsman=Box&hstype=Brand&apkName=123456789",
                                 "application/x-www-form-urlencoded");
        return reply ? reply->status : -1;
    }

private:
    LaunchOptions launch_;
    RuntimeOverrides overrides_;
    RecordingAudioOutput audio_;
    std::unique_ptr<GameRuntime> runtime_;
    std::string error_;
    bool ok_ = false;
};

TEST(ServiceDatabase, ADamagedOneIsKeptAsideAndAFreshOneServesThePlayer) {
    const auto data = test::freshFolder("service_damaged");
    const auto db = data / "service.sqlite";
    const auto aside = data / "service.sqlite.broken";
    const std::string garbage = std::string(4096, '\x5a') + "this was never a database";
    test::writeFile(db, garbage);
    {
        ServiceRun run(data);
        ASSERT_TRUE(run.ok()) << run.error();
        EXPECT_EQ(run.signIn("player-one"), 200) << "the fresh database serves";
        run.play(0.5);
        EXPECT_TRUE(run.runtime().progressLostNoticeShown());
    }
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(test::readFile(aside), garbage) << "the damaged file is kept exactly as it was";
    EXPECT_EQ(accountTimes(db).size(), 1u);
    const std::string log = test::readFile(data / "velmora.log");
    EXPECT_NE(log.find(db.string() + " is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("kept as " + aside.string()), std::string::npos) << log;

    // Damaged again later: the first copy stays, the second gets a name of its own.
    test::writeFile(db, garbage + "again");
    {
        ServiceRun run(data);
        ASSERT_TRUE(run.ok()) << run.error();
    }
    EXPECT_EQ(test::readFile(aside), garbage);
    EXPECT_EQ(test::readFile(data / "service.sqlite.broken.1"), garbage + "again");
}

TEST(ServiceDatabase, ASoundOneIsKeptWithoutANoticeAndOnTheGamesClock) {
    const auto data = test::freshFolder("service_sound");
    {
        ServiceRun run(data);
        ASSERT_TRUE(run.ok()) << run.error();
        run.play(2.0);
        EXPECT_EQ(run.signIn("player-two"), 200);
        run.play(0.5);
        EXPECT_FALSE(run.runtime().progressLostNoticeShown());
    }
    {
        ServiceRun run(data);
        ASSERT_TRUE(run.ok()) << run.error();
        EXPECT_EQ(run.signIn("player-two"), 200);
    }
    EXPECT_FALSE(std::filesystem::exists(data / "service.sqlite.broken"));
    const auto times = accountTimes(data / "service.sqlite");
    ASSERT_EQ(times.size(), 1u) << "the same account both times";
    // Made two seconds into the game's time from --start-time, not at the machine's time.
    EXPECT_GE(times[0], kStart * 1000 + 2000);
    EXPECT_LE(times[0], kStart * 1000 + 2100);
}

}  // namespace
}  // namespace velmora::shell
