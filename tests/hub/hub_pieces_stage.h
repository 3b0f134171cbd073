#pragma once
// A stage for the hub's stamina and accrued-gold pieces before they sit in the hub: a
// headless game run whose running scene is one layer over the hub's background, a request
// flow on it like the hub's (waiting box, "网络异常，是否重试", OK resends the same request),
// and the real game service on loopback behind a scripted server that can lose its answers.
// The service's clock follows the game's wall clock, so refills agree on both sides.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "hub/hub_request.h"
#include "model/global_data.h"
#include "net/http_request.h"
#include "net/net_fixture.h"
#include "net/service_urls.h"
#include "platform/curl_http_transport.h"
#include "server/game_server.h"
#include "server/server_clock.h"
#include "server/sqlite_connection.h"
#include "tests/support/game_test_env.h"

namespace velmora::hubtest {

using nettest::Reply;

inline constexpr const char* kNetErrorText = "网络异常，是否重试";
// Every automatic attempt of one request: the first and its retries.
inline constexpr int kAttempts = HTTP_MAX_RETRY_COUNT + 1;

// The screen the pieces are shown on, standing in for the hub; it hears the keys that
// reach it and its request flow is the hub's.
class StageLayer : public Layer {
public:
    static std::shared_ptr<StageLayer> create() {
        auto stage = std::make_shared<StageLayer>();
        auto background = Sprite::create("psd/MainLayerBg.png");
        Size visible = Director::current()->getVisibleSize();
        background->setPosition(visible.width / 2, visible.height / 2);
        stage->addChild(background, -10);
        auto keys = std::make_shared<KeyListener>();
        StageLayer* self = stage.get();
        keys->onKeyReleased = [self](KeyCode key) {
            self->keysHeard.push_back(key);
            return true;
        };
        stage->addEventListener(keys);
        return stage;
    }
    std::vector<KeyCode> keysHeard;
    std::vector<std::string> calls;
    int cancels = 0;
    std::shared_ptr<RequestFlow> flow;
};

class HubPiecesStage : public ::testing::Test {
protected:
    static GameTestEnv::Options optionsWith(bool pixels) {
        GameTestEnv::Options options;
        options.drawPixels = pixels;
        return options;
    }

    explicit HubPiecesStage(bool pixels = false) : env_(optionsWith(pixels)) {
        stage_ = env_.showLayer(StageLayer::create());
        char pattern[] = "/tmp/velmora-hub-pieces-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder_ = made;
        serverClock_ = std::make_shared<server::ManualServerClock>(env_.clock().nowSeconds() * 1000);
        server::ServerConfig config;
        config.dbPath = folder_ + "/service.db";
        config.clock = serverClock_;
        config.threads = 4;
        // Gold packages bought in a test stand for paid ones (no payment receipt reaches it).
        config.acceptUnverifiedPayments = true;
        started_ = service_.start(config);
        faulty_.forwardTo(service_.baseUrl());
        net::setServiceUrls(faulty_.baseUrl(), faulty_.baseUrl(), faulty_.baseUrl());
        context_.transport = &transport_;
        context_.requestIds = &ids_;
        context_.connectTimeoutMs = nettest::kTestConnectTimeoutMs;
        context_.totalTimeoutMs = nettest::kTestTotalTimeoutMs;
        bindStage();
    }
    // The player quits and starts the game again (same store, same clock); the splash
    // loads the sheets and the stage shows again.
    void restartGame() {
        env_.restart();
        env_.advance(GameTestEnv::kPastSplash);
        stage_ = env_.showLayer(StageLayer::create());
        bindStage();
    }
    void bindStage() {
        context_.profile = globalData;
        context_.device = g_device;
        RequestFlow::Setup setup;
        setup.retryText = kNetErrorText;
        StageLayer* self = stage_.get();
        setup.onCancel = [self] { ++self->cancels; };
        setup.context = &context_;
        stage_->flow = RequestFlow::create(stage_.get(), setup);
    }
    ~HubPiecesStage() override {
        transport_.closeIdleConnections();
        service_.stop();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // Logs the player in on the service (gold 60, stamina 60 for a new player).
    void login() {
        ASSERT_TRUE(started_) << service_.lastError();
        ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startLoginRequest(cb); }));
    }
    // A request straight to the service, no flow, no owner; true on success.
    bool direct(const std::function<void(HttpRequest&, HttpCallback)>& start) {
        bool done = false;
        start(*HttpRequest::create(context_), [&done](const HttpResult& r) { done = r.result == HTTP_REQUEST_SUCCESS; });
        return settle() && done;
    }
    // Raises the passed level on the service one won battle at a time, as play would: the
    // stamina spent, the win's gold and stamina, the level saved.
    void reachLevel(int level) {
        for (int l = globalData->getCurLevel() + 1; l <= level; ++l) {
            ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startSubPhyRequest(5, cb); })) << l;
            ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startAddGoldRequest(1, "game pass", cb); })) << l;
            ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startAddPhyRequest(5, "game pass", cb); })) << l;
            globalData->setCurLevel(l);
            ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.uploadPassLevel(cb); })) << l;
        }
        globalData->savePlayerCurLevel(level);
    }
    // The hub's way of sending, on the stage's flow.
    hub::SendHubRequest sender() {
        std::weak_ptr<RequestFlow> flow = stage_->flow;
        return [flow](std::string name, RequestFlow::Send send, RequestFlow::OnAnswer onAnswer) {
            auto f = flow.lock();
            return f && f->send(std::move(name), std::move(send), std::move(onAnswer));
        };
    }

    // One frame of the game; the service's clock keeps up with the game's wall clock.
    void frame(double dt = GameTestEnv::kTick) {
        env_.step(dt);
        if (followClock_) serverClock_->set(env_.clock().nowSeconds() * 1000);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void key(KeyCode code) {
        env_.pressKey(code);
        frame();
        env_.releaseKey(code);
        frame();
    }
    // Polls the transport and runs frames until done() holds; false if it never did.
    bool pump(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kPumpLimitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            transport_.waitForActivity(5);
            transport_.poll();
            frame();
        }
        return true;
    }
    bool settle() { return pump([this] { return transport_.pending() == 0; }); }
    // Polls the transport alone, no frame and no time passing, until nothing is in flight.
    bool drainTransport() {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kPumpLimitMs);
        while (transport_.pending() > 0) {
            if (std::chrono::steady_clock::now() > limit) return false;
            transport_.waitForActivity(5);
            transport_.poll();
        }
        return true;
    }
    // The service loses the answers of every automatic attempt on a path.
    void loseEveryAttempt(const std::string& path) {
        faulty_.queue(path, std::vector<Reply>(kAttempts, Reply::forwardThenDrop()));
    }
    std::shared_ptr<DialogLayer> boxOn(Node& parent, DialogLayer::Kind kind) {
        for (const auto& child : parent.getChildren())
            if (auto box = std::dynamic_pointer_cast<DialogLayer>(child); box && box->kind() == kind) return box;
        return nullptr;
    }
    std::shared_ptr<DialogLayer> retryBox() { return stage_->flow->retryBox(); }

    struct LedgerRow {
        std::string remark;
        std::string currency;
        int64_t amount = 0;
        int64_t balanceAfter = 0;
        std::string requestId;
    };
    // The service's book of gold and stamina changes, oldest first.
    std::vector<LedgerRow> ledger() {
        std::vector<LedgerRow> rows;
        server::SqliteConnection db(folder_ + "/service.db");
        server::SqliteQuery q =
            db.query("SELECT remark, currency, amount, balance_after, COALESCE(request_id, '') FROM ledger ORDER BY id");
        while (q.step()) rows.push_back({q.text(0), q.text(1), q.int64(2), q.int64(3), q.text(4)});
        return rows;
    }
    // The rows of one remark in one currency ("coin", "power", ...).
    std::vector<LedgerRow> ledgerRows(const std::string& remark, const std::string& currency) {
        std::vector<LedgerRow> rows;
        for (const LedgerRow& row : ledger())
            if (row.remark == remark && row.currency == currency) rows.push_back(row);
        return rows;
    }
    // The analytics points the host heard, as "code,value" texts.
    std::vector<std::string> analyticsTwoPara() {
        std::vector<std::string> points;
        for (const auto& call : env_.host().callsOf("uploadAnalysisTwoPara"))
            if (call.numbers.size() >= 2) points.push_back(std::to_string(call.numbers[0]) + "," + std::to_string(call.numbers[1]));
        return points;
    }

    GameTestEnv env_;
    std::shared_ptr<StageLayer> stage_;
    std::shared_ptr<server::ManualServerClock> serverClock_;
    server::GameServer service_;
    nettest::ScriptedServer faulty_;
    CurlHttpTransport transport_;
    nettest::CountingRequestIds ids_;
    net::NetContext context_;
    std::string folder_;
    bool started_ = false;
    // The service's clock keeps up with the game's; a test of the device's clock going
    // wrong turns this off (the service's clock is not the device's).
    bool followClock_ = true;
};

}  // namespace velmora::hubtest
