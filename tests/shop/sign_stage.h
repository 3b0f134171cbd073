#pragma once
// A headless game run for the shop's screens, logged in to a real game service on loopback
// behind a scripted server that can lose the service's answers. The service and its
// database outlive env.restart(), as a player's account does between two starts. Helpers
// press keys, tap and wait for answers as a player would, and read the service's ledger.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/layer.h"
#include "engine/scene.h"
#include "model/global_data.h"
#include "net/http_request.h"
#include "server/game_server.h"
#include "server/server_clock.h"
#include "shell/main_scene.h"
#include "support/game_test_env.h"
#include "support/scripted_server.h"

namespace velmora::testing {

// One row of the service's gold ledger.
struct GoldRow {
    std::string remark;
    int64_t amount = 0;
    int64_t balanceAfter = 0;
    std::string requestId;
};

// The service first: the game's command line names it when the run is built.
class StageService {
public:
    StageService() {
        char pattern[] = "/tmp/velmora-shop-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder_ = made;
        serverClock_ = std::make_shared<server::ManualServerClock>(GameTestEnv::kDefaultStartTime * 1000);
        server::ServerConfig config;
        config.dbPath = dbPath();
        config.threads = 2;
        config.clock = serverClock_;
        started_ = service_.start(config);
        faulty_.forwardTo(service_.baseUrl());
    }
    ~StageService() {
        service_.stop();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    std::string dbPath() const { return folder_ + "/service.db"; }

    std::vector<GoldRow> goldRows(const std::string& remark) const {
        std::vector<GoldRow> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* st = nullptr;
        const char* sql =
            "SELECT remark, amount, balance_after, COALESCE(request_id, '') FROM ledger "
            "WHERE currency = 'coin' AND remark = ? ORDER BY id";
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, remark.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int64(st, 1),
                                sqlite3_column_int64(st, 2), reinterpret_cast<const char*>(sqlite3_column_text(st, 3))});
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    server::GameServer service_;
    nettest::ScriptedServer faulty_;
    std::shared_ptr<server::ManualServerClock> serverClock_;
    std::string folder_;
    bool started_ = false;
};

class ShopStage : public ::testing::Test, protected StageService {
protected:
    static GameTestEnv::Options optionsFor(const std::string& serverUrl, bool drawPixels) {
        GameTestEnv::Options options;
        options.launch.serverUrl = serverUrl;
        options.drawPixels = drawPixels;
        return options;
    }
    explicit ShopStage(bool drawPixels = false) : env_(optionsFor(faulty_.baseUrl(), drawPixels)) {}

    void SetUp() override { ASSERT_TRUE(started_) << service_.lastError(); }

    // The splash has run and the player is logged in; `screen_` is an empty screen on top.
    void startLoggedIn() {
        env_.store().setBool("isFirstIn", false);
        env_.start();
        untilTheHubIsUp();
        screen_ = Layer::create();
        auto scene = Scene::create();
        scene->addChild(screen_);
        env_.director().replaceScene(scene);
        env_.step();
        // What the hub had sent is answered first: a log-in of its own still on the way
        // would leave the service with another token than the one the stage's gives.
        ASSERT_TRUE(waitFor([this] { return env_.runtime().services().http().pending() == 0; }));
        bool done = false;
        HttpRequest::create()->startLoginRequest([&done](const HttpResult& r) { done = r.result == HTTP_REQUEST_SUCCESS; });
        ASSERT_TRUE(waitFor([&done] { return done; })) << "no login";
    }
    // The player quits and starts again with the same profile and the same account.
    void restartLoggedIn() {
        env_.restart();
        env_.store().setBool("isFirstIn", false);
        untilTheHubIsUp();
        screen_ = Layer::create();
        auto scene = Scene::create();
        scene->addChild(screen_);
        env_.director().replaceScene(scene);
        env_.step();
        // What the hub had sent is answered first: a log-in of its own still on the way
        // would leave the service with another token than the one the stage's gives.
        ASSERT_TRUE(waitFor([this] { return env_.runtime().services().http().pending() == 0; }));
        bool done = false;
        HttpRequest::create()->startLoginRequest([&done](const HttpResult& r) { done = r.result == HTTP_REQUEST_SUCCESS; });
        ASSERT_TRUE(waitFor([&done] { return done; })) << "no login";
    }

    // Steps until the splash has given way to the hub, and not a tick longer: the screen put
    // in its place next ends its entry sequence. Left running, the hub would log in and take
    // the day's sign-in for itself in as many ticks as its answers happen to need.
    void untilTheHubIsUp() {
        for (int i = 0; i < 60 && !env_.runningScene<MainScene>(); ++i) env_.step();
        ASSERT_NE(env_.runningScene<MainScene>(), nullptr) << "the splash never gave way to the hub";
    }

    // Frames run (the transport is polled every frame) until done() holds, for at most a
    // bounded wall time.
    bool waitFor(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            env_.step();
        }
        return true;
    }
    // Game and service clocks together.
    void setNow(int64_t seconds) {
        env_.clock().set(seconds);
        serverClock_->set(seconds * 1000);
    }

    // A press and its release, and a finger down and up, each a frame apart.
    void key(KeyCode code) { env_.strokeKey(code); }
    void keys(const std::vector<KeyCode>& codes) { env_.strokeKeys(codes); }
    void tap(Vec2 point) { env_.strokeTouch(point); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) env_.step();
    }
    Vec2 centreOf(const Node& node) const {
        return node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    }
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> layer, int z = 10) {
        screen_->addChild(layer, z);
        env_.step();
        return layer;
    }

    GameTestEnv env_;
    std::shared_ptr<Layer> screen_;
};

}  // namespace velmora::testing
