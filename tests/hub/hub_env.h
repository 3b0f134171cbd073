#pragma once
// A whole game for the hub tests: the game service runs on loopback in a folder of the
// test's own (so its books can be read), the client's wire is recorded (WireTransport),
// and the game is played headless as a player would.
//
//   HubEnv hub;                       // a player who finished the guide
//   hub.startAtLoggedInHub();         // the hub is up and logged in
//   hub.env.tapKey(KeyCode::Center);  // keys and touches as GameTestEnv gives them
//   hub.waitUntil([&] { return ...; });
#include <functional>
#include <memory>
#include <string>

#include <sqlite3.h>

#include "hub/level_node.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/seeded_random.h"
#include "hub/main_layer.h"
#include "platform/temp_folder.h"
#include "scenes/scene_flow.h"
#include "server/game_server.h"
#include "shell/main_scene.h"
#include "support/game_test_env.h"
#include "support/game_waits.h"
#include "wire_transport.h"

namespace velmora::hubtest {

class HubEnv {
public:
    struct Options {
        bool drawPixels = false;
        bool firstStart = false;      // with the guide
        std::string latestVersion;    // the update service announces this version
        std::string screenshotDir;
        // The daily sign-in opens by itself after login only when asked for; otherwise the
        // player has been in the game earlier today.
        bool signInDue = false;
    };

    HubEnv() : HubEnv(Options{}) {}
    explicit HubEnv(Options options) : options_(std::move(options)) {
        server::ServerConfig config;
        config.dbPath = (folder_.path() / "service.sqlite").string();
        config.threads = 4;
        config.latestVersion = options_.latestVersion;
        // As the game's embedded service: the player is alone, packages need no receipt.
        config.acceptUnverifiedPayments = true;
        if (!server_.start(config)) throw std::runtime_error("the service cannot start: " + server_.lastError());
        GameTestEnv::Options o;
        o.drawPixels = options_.drawPixels;
        o.http = &wire;
        o.screenshotDir = options_.screenshotDir;
        o.launch.serverUrl = server_.baseUrl();
        env_ = std::make_unique<GameTestEnv>(o);
        if (!options_.signInDue) {
            // The player was in the game earlier today: the profile exists and today's start
            // is recorded, so no sign-in opens by itself. The process starts afresh after it.
            SeededRandom random(1);
            { GlobalData earlier(env_->store(), env_->clock(), random, Size2{1920, 1080}); }
            resetProcessState();
        }
    }
    ~HubEnv() {
        env_.reset();
        server_.stop();
    }

    GameTestEnv& game() { return *env_; }
    RecordingHostBridge& host() { return env_->host(); }

    // Steps the game until the condition holds (answers of the service take real time; the
    // bound is wall time, see support/game_waits.h).
    bool waitUntil(const std::function<bool()>& condition) {
        return testwait::stepUntil(wire, [&] { env_->step(); }, condition);
    }
    // Steps until no request is out and no waiting box is up.
    bool settle() {
        return waitUntil([&] {
            auto* layer = mainLayer();
            return wire.pending() == 0 && (!layer || layer->shownLayerTag() != hub::LAYER_WAITING);
        });
    }

    void startAtLoggedInHub() {
        env_->startAtHub();
        waitUntil([&] { return mainLayer() && mainLayer()->planeList() != nullptr; });
        settle();
    }

    hub::MainLayer* mainLayer() {
        auto* scene = env_->runningScene<MainScene>();
        return scene ? scene->mainLayer().get() : nullptr;
    }

    // A new hub, as the way back from a battle builds it; waits for its profile refresh.
    void newHub() {
        hub::MainLayer* old = mainLayer();
        replaceWithMainScene();
        waitUntil([&] { return mainLayer() && mainLayer() != old && mainLayer()->planeList() != nullptr; });
        settle();
    }

    void key(KeyCode k) {
        env_->tapKey(k);
        env_->step();
    }

    // ---- the service's books
    std::string dbPath() const { return (folder_.path() / "service.sqlite").string(); }
    // Runs a statement on the service's database; returns the first column of the first
    // row (or "" when there is none).
    std::string sql(const std::string& statement) {
        sqlite3* db = nullptr;
        std::string out;
        if (sqlite3_open(dbPath().c_str(), &db) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, statement.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                sqlite3_finalize(st);
            }
        }
        sqlite3_close(db);
        return out;
    }
    int sqlInt(const std::string& statement) {
        std::string v = sql(statement);
        return v.empty() ? 0 : std::stoi(v);
    }

    WireTransport wire;

private:
    Options options_;
    test::TempFolder folder_;
    server::GameServer server_;
    std::unique_ptr<GameTestEnv> env_;
};

}  // namespace velmora::hubtest
