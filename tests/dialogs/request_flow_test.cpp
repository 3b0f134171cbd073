// The request flow every screen uses, against the real game service on loopback behind a
// scripted faulty server that can lose the service's answers: the waiting box, the retry
// box whose OK resends the same request (applied once on the service's ledger), Cancel,
// chains, refusals, "not now", and a screen that goes away at any moment hears nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "dialog_stage.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "engine/label.h"
#include "net/net_fixture.h"
#include "server/game_server.h"

namespace velmora::testing {
namespace {

using nettest::CountingRequestIds;
using nettest::Reply;
using nettest::ScriptedServer;

constexpr const char* kRetryText = "网络错误，是否重试";
constexpr int kGoldBefore = 860;  // a new player's 60 and 800 added
constexpr int kStaminaBefore = 60;
// Every automatic attempt of one request (the first and its retries).
constexpr int kAttempts = HTTP_MAX_RETRY_COUNT + 1;

// A screen that sends through its flow; its handlers touch the screen itself, so a run
// after it died is a use after free under ASan, besides the counts.
class AskingScreen : public Layer {
public:
    static std::shared_ptr<AskingScreen> create() { return std::make_shared<AskingScreen>(); }
    int answers = 0;
    int cancels = 0;
    HttpResult last;
    std::shared_ptr<RequestFlow> flow;
};

enum class Kind { Buy, AddGold, SubStamina, UserInfo };

struct KindInfo {
    const char* path;
    int gold;     // after the request is applied once
    int stamina;
};

KindInfo infoOf(Kind kind) {
    switch (kind) {
        case Kind::Buy: return {"/qeno/game/api/buy", kGoldBefore - 200, kStaminaBefore};
        case Kind::AddGold: return {"/qeno/game/api/recharge/coin", kGoldBefore + 800, kStaminaBefore};
        case Kind::SubStamina: return {"/qeno/game/api/subPower", kGoldBefore, kStaminaBefore - 5};
        case Kind::UserInfo: return {"/qeno/game/api/user/info", kGoldBefore, kStaminaBefore};
    }
    return {"", 0, 0};
}

RequestFlow::Send sendOf(Kind kind) {
    switch (kind) {
        case Kind::Buy:
            return [](HttpRequest& r, HttpCallback done, bool again) { r.startBuyPropRequest("weapon01", 200, 1, done, again); };
        case Kind::AddGold:
            return [](HttpRequest& r, HttpCallback done, bool again) { r.startAddGoldRequest(800, "sign add", done, again); };
        case Kind::SubStamina:
            return [](HttpRequest& r, HttpCallback done, bool again) { r.startSubPhyRequest(5, done, again); };
        case Kind::UserInfo:
            return [](HttpRequest& r, HttpCallback done, bool) { r.startGetUserInfoRequest(done); };
    }
    return {};
}

class RequestFlowTest : public DialogStage {
protected:
    RequestFlowTest() {
        char pattern[] = "/tmp/velmora-flow-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder_ = made;
        server::ServerConfig config;
        config.dbPath = folder_ + "/service.db";
        started_ = service_.start(config);
        faulty_.forwardTo(service_.baseUrl());
        net::setServiceUrls(faulty_.baseUrl(), faulty_.baseUrl(), faulty_.baseUrl());
        context_.transport = &transport_;
        context_.profile = globalData;
        context_.device = g_device;
        context_.requestIds = &ids_;
        context_.connectTimeoutMs = nettest::kTestConnectTimeoutMs;
        context_.totalTimeoutMs = nettest::kTestTotalTimeoutMs;
    }
    ~RequestFlowTest() override {
        transport_.closeIdleConnections();
        service_.stop();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    void SetUp() override {
        ASSERT_TRUE(started_) << service_.lastError();
        ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startLoginRequest(cb); }));
        ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startAddGoldRequest(800, "sign add", cb); }));
        ASSERT_EQ(globalData->getPlayerGold(), kGoldBefore);
        ASSERT_EQ(globalData->getPlayerAP(), kStaminaBefore);
        asking_ = AskingScreen::create();
        screen_->addChild(asking_, 1);
        frames(1);
    }

    // A request without flow or owner, as the test's own look at the service.
    bool direct(const std::function<void(HttpRequest&, HttpCallback)>& start) {
        bool done = false;
        start(*HttpRequest::create(context_), [&done](const HttpResult& r) { done = r.result == HTTP_REQUEST_SUCCESS; });
        return pump([this] { return transport_.pending() == 0; }) && done;
    }
    // Polls the transport and runs frames until done() holds; false if it never did.
    bool pump(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::kPumpLimitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            transport_.waitForActivity(10);
            transport_.poll();
            env_.step();
        }
        return true;
    }
    bool settle() { return pump([this] { return transport_.pending() == 0; }); }

    // The flow a screen makes for itself, its handlers counting on the screen.
    std::shared_ptr<RequestFlow> flowOn(AskingScreen& screen) {
        AskingScreen* self = &screen;
        RequestFlow::Setup setup;
        setup.retryText = kRetryText;
        setup.onCancel = [self] { ++self->cancels; };
        setup.context = &context_;
        screen.flow = RequestFlow::create(self, setup);
        return screen.flow;
    }
    bool sendKind(AskingScreen& screen, Kind kind) {
        AskingScreen* self = &screen;
        return screen.flow->send("test", sendOf(kind), [self](const HttpResult& r) {
            ++self->answers;
            self->last = r;
        });
    }
    // The service loses every automatic attempt's answer, so the retry box opens.
    void loseEveryAttempt(Kind kind) {
        faulty_.queue(infoOf(kind).path, std::vector<Reply>(kAttempts, Reply::forwardThenDrop()));
    }
    std::shared_ptr<DialogLayer> boxOn(Node& parent, DialogLayer::Kind kind) {
        for (const auto& child : parent.getChildren())
            if (auto box = std::dynamic_pointer_cast<DialogLayer>(child); box && box->kind() == kind) return box;
        return nullptr;
    }
    // The service's own figures, read back into the profile.
    void readBack() { ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startGetUserInfoRequest(cb); })); }

    server::GameServer service_;
    ScriptedServer faulty_;
    CurlHttpTransport transport_;
    CountingRequestIds ids_;
    net::NetContext context_;
    std::string folder_;
    bool started_ = false;
    std::shared_ptr<AskingScreen> asking_;
};

// ---- the ownership table

enum class When { WhileWaiting, OffSceneWhileWaiting, DuringRetryBox, DuringResend };

struct GoneCase {
    const char* name;
    Kind kind;
    When when;
};
std::ostream& operator<<(std::ostream& out, const GoneCase& c) { return out << c.name; }

class ScreenGoes : public RequestFlowTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ScreenGoes, NoHandlerOfTheGoneScreenRunsAndTheProfileHasWhatTheServiceConfirmed) {
    const GoneCase& c = GetParam();
    const KindInfo want = infoOf(c.kind);
    if (c.kind == Kind::UserInfo) globalData->savePlayerGold(1);  // stale: user info brings 860 back
    const int goldShownBefore = globalData->getPlayerGold();
    // Counts that outlive the screen.
    auto answers = std::make_shared<int>(0);
    auto cancels = std::make_shared<int>(0);
    std::weak_ptr<AskingScreen> weakScreen = asking_;
    std::weak_ptr<RequestFlow> weakFlow;
    {
        auto flow = flowOn(*asking_);
        weakFlow = flow;
        AskingScreen* self = asking_.get();
        RequestFlow::OnCancel onCancel = [self, cancels] {
            ++*cancels;
            ++self->cancels;
        };
        if (c.when == When::DuringRetryBox || c.when == When::DuringResend) loseEveryAttempt(c.kind);
        ASSERT_TRUE(flow->send("test", sendOf(c.kind), [self, answers](const HttpResult&) {
            ++*answers;
            ++self->answers;
        }, onCancel));
        ASSERT_TRUE(boxOn(*asking_, DialogLayer::Kind::Waiting));
        if (c.when == When::DuringRetryBox || c.when == When::DuringResend) {
            ASSERT_TRUE(pump([&] { return flow->offeringRetry(); }));
            ASSERT_TRUE(boxOn(*asking_, DialogLayer::Kind::Message));
        }
        if (c.when == When::DuringResend) {
            key(KeyCode::Center);  // "确 定" has the focus: send it again
            ASSERT_TRUE(flow->waiting());
        }
    }
    std::shared_ptr<AskingScreen> keptOffScene;
    if (c.when == When::OffSceneWhileWaiting) {
        // Another scene runs; someone still holds the old screen.
        keptOffScene = asking_;
        env_.director().replaceScene(Scene::create());
        env_.step();
    } else {
        asking_->removeFromParent();
    }
    asking_.reset();
    if (c.when != When::OffSceneWhileWaiting) {
        EXPECT_TRUE(weakScreen.expired());
    }
    ASSERT_TRUE(settle());
    keys({KeyCode::Center, KeyCode::Back});

    EXPECT_EQ(*answers, 0);
    EXPECT_EQ(*cancels, 0);
    if (keptOffScene) {
        EXPECT_EQ(keptOffScene->answers + keptOffScene->cancels, 0);
        // Its boxes were left as they were: nothing touches a screen that is not shown.
        EXPECT_TRUE(boxOn(*keptOffScene, DialogLayer::Kind::Waiting));
        keptOffScene->flow->retryNow();
        keptOffScene->flow->cancelByPlayer();
        EXPECT_EQ(keptOffScene->answers + keptOffScene->cancels, 0);
    }
    // A flow of a destroyed screen does not linger once its request is done.
    if (!keptOffScene) {
        EXPECT_TRUE(weakFlow.expired());
    }
    // What the service confirmed to the game is in the profile; a lost answer confirmed nothing.
    const bool confirmed = c.when != When::DuringRetryBox;
    EXPECT_EQ(globalData->getPlayerGold(), confirmed ? want.gold : goldShownBefore);
    if (confirmed) {
        EXPECT_EQ(globalData->getPlayerAP(), want.stamina);
    }
    // The service applied it once, however often it was sent.
    readBack();
    EXPECT_EQ(globalData->getPlayerGold(), want.gold);
    EXPECT_EQ(globalData->getPlayerAP(), want.stamina);
    keptOffScene.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenGoes,
    ::testing::Values(GoneCase{"BuyWhileWaiting", Kind::Buy, When::WhileWaiting},
                      GoneCase{"BuyOffSceneWhileWaiting", Kind::Buy, When::OffSceneWhileWaiting},
                      GoneCase{"BuyDuringRetryBox", Kind::Buy, When::DuringRetryBox},
                      GoneCase{"BuyDuringResend", Kind::Buy, When::DuringResend},
                      GoneCase{"AddGoldWhileWaiting", Kind::AddGold, When::WhileWaiting},
                      GoneCase{"AddGoldDuringRetryBox", Kind::AddGold, When::DuringRetryBox},
                      GoneCase{"AddGoldDuringResend", Kind::AddGold, When::DuringResend},
                      GoneCase{"SubStaminaWhileWaiting", Kind::SubStamina, When::WhileWaiting},
                      GoneCase{"SubStaminaOffSceneWhileWaiting", Kind::SubStamina, When::OffSceneWhileWaiting},
                      GoneCase{"SubStaminaDuringResend", Kind::SubStamina, When::DuringResend},
                      GoneCase{"UserInfoWhileWaiting", Kind::UserInfo, When::WhileWaiting},
                      GoneCase{"UserInfoDuringRetryBox", Kind::UserInfo, When::DuringRetryBox}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// ---- the flow itself, with the screen present

TEST_F(RequestFlowTest, TheRetryResendsTheSameRequestAndTheServiceAppliesItOnce) {
    auto flow = flowOn(*asking_);
    loseEveryAttempt(Kind::Buy);
    ASSERT_TRUE(sendKind(*asking_, Kind::Buy));
    auto waiting = boxOn(*asking_, DialogLayer::Kind::Waiting);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->getLabel(DialogLayer::kMessageTag)->getString(), "请稍候...");
    ASSERT_TRUE(pump([&] { return flow->offeringRetry(); }));
    EXPECT_FALSE(boxOn(*asking_, DialogLayer::Kind::Waiting));
    auto retry = boxOn(*asking_, DialogLayer::Kind::Message);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->getLabel(DialogLayer::kMessageTag)->getString(), kRetryText);
    EXPECT_EQ(asking_->answers, 0);
    EXPECT_EQ(globalData->getPlayerGold(), kGoldBefore);  // the answers were lost

    key(KeyCode::Center);
    EXPECT_FALSE(boxOn(*asking_, DialogLayer::Kind::Message));
    EXPECT_TRUE(boxOn(*asking_, DialogLayer::Kind::Waiting));
    ASSERT_TRUE(pump([&] { return !flow->pending(); }));
    EXPECT_FALSE(boxOn(*asking_, DialogLayer::Kind::Waiting));
    ASSERT_EQ(asking_->answers, 1);
    EXPECT_EQ(asking_->last.code, 200);
    EXPECT_EQ(asking_->last.data, kGoldBefore - 200);
    EXPECT_EQ(globalData->getPlayerGold(), kGoldBefore - 200);

    // Every attempt, lost or answered, was the same request.
    auto sent = faulty_.requestsTo(infoOf(Kind::Buy).path);
    ASSERT_EQ(sent.size(), static_cast<size_t>(kAttempts + 1));
    for (const auto& r : sent) {
        EXPECT_EQ(r.body, sent[0].body);
        EXPECT_EQ(r.header("X-Request-Id"), sent[0].header("X-Request-Id"));
    }
    readBack();
    EXPECT_EQ(globalData->getPlayerGold(), kGoldBefore - 200);
}

TEST_F(RequestFlowTest, CancelOnTheRetryBoxRunsTheScreensCancelAndNothingElse) {
    auto flow = flowOn(*asking_);
    loseEveryAttempt(Kind::AddGold);
    ASSERT_TRUE(sendKind(*asking_, Kind::AddGold));
    ASSERT_TRUE(pump([&] { return flow->offeringRetry(); }));
    key(KeyCode::Back);
    EXPECT_EQ(asking_->cancels, 1);
    EXPECT_EQ(asking_->answers, 0);
    EXPECT_FALSE(flow->pending());
    EXPECT_FALSE(boxOn(*asking_, DialogLayer::Kind::Message));
    // The flow is free for the next request.
    ASSERT_TRUE(sendKind(*asking_, Kind::UserInfo));
    ASSERT_TRUE(pump([&] { return !flow->pending(); }));
    EXPECT_EQ(asking_->answers, 1);
}

// A declined retry may hide an applied request; sent again later it is the same request,
// so the service applies it once however often the player comes back.
TEST_F(RequestFlowTest, ADeclinedRequestSentAgainLaterIsTheSameRequestAppliedOnce) {
    auto flow = flowOn(*asking_);
    loseEveryAttempt(Kind::AddGold);
    ASSERT_TRUE(sendKind(*asking_, Kind::AddGold));
    ASSERT_TRUE(pump([&] { return flow->offeringRetry(); }));
    key(KeyCode::Back);
    EXPECT_EQ(asking_->cancels, 1);
    ASSERT_TRUE(flow->hasDeclined());
    ASSERT_TRUE(flow->resendDeclined());
    EXPECT_TRUE(boxOn(*asking_, DialogLayer::Kind::Waiting));
    ASSERT_TRUE(pump([&] { return !flow->pending(); }));
    ASSERT_EQ(asking_->answers, 1);
    EXPECT_EQ(asking_->last.data, kGoldBefore + 800);
    EXPECT_FALSE(flow->hasDeclined());
    EXPECT_FALSE(flow->resendDeclined());  // nothing is owed any more
    // The set-up's own gold addition went first; then the lost attempts and the resend.
    auto sent = faulty_.requestsTo(infoOf(Kind::AddGold).path);
    ASSERT_EQ(sent.size(), static_cast<size_t>(1 + kAttempts + 1));
    sent.erase(sent.begin());
    for (const auto& r : sent) {
        EXPECT_EQ(r.body, sent[0].body);
        EXPECT_EQ(r.header("X-Request-Id"), sent[0].header("X-Request-Id"));
    }
    readBack();
    EXPECT_EQ(globalData->getPlayerGold(), kGoldBefore + 800);

    // A new send forgets what was declined before it.
    loseEveryAttempt(Kind::AddGold);
    ASSERT_TRUE(sendKind(*asking_, Kind::AddGold));
    ASSERT_TRUE(pump([&] { return flow->offeringRetry(); }));
    key(KeyCode::Back);
    ASSERT_TRUE(sendKind(*asking_, Kind::UserInfo));
    ASSERT_TRUE(pump([&] { return !flow->pending(); }));
    EXPECT_FALSE(flow->resendDeclined());
}

// A refusal is an answer: the success handler decides, no retry box opens.
TEST_F(RequestFlowTest, ARefusedPurchaseReachesTheSuccessHandler) {
    auto buy = [](HttpRequest& r, HttpCallback done) { r.startBuyPropRequest("weapon02", 300, 1, done); };
    ASSERT_TRUE(direct(buy));
    ASSERT_TRUE(direct(buy));
    ASSERT_EQ(globalData->getPlayerGold(), kGoldBefore - 600);
    auto flow = flowOn(*asking_);
    AskingScreen* self = asking_.get();
    ASSERT_TRUE(flow->send("buy", [](HttpRequest& r, HttpCallback done, bool again) {
        r.startBuyPropRequest("weapon02", 300, 1, done, again);
    }, [self](const HttpResult& r) {
        ++self->answers;
        self->last = r;
    }));
    ASSERT_TRUE(pump([&] { return !flow->pending(); }));
    ASSERT_EQ(asking_->answers, 1);
    EXPECT_EQ(asking_->last.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(asking_->last.code, 400);
    EXPECT_FALSE(boxOn(*asking_, DialogLayer::Kind::Message));
    EXPECT_EQ(globalData->getPlayerGold(), kGoldBefore - 600);
}

// add gold -> add stamina -> upload level, each step started by the previous one's success;
// the second step's answer is lost once and retried from its own box.
TEST_F(RequestFlowTest, AChainRunsEachStepFromThePreviousSuccess) {
    auto flow = flowOn(*asking_);
    AskingScreen* self = asking_.get();
    std::vector<std::string> steps;
    // The battle began with its stamina spend; it has just been won at level 1.
    ASSERT_TRUE(direct([](HttpRequest& r, HttpCallback cb) { r.startSubPhyRequest(5, cb); }));
    faulty_.queue("/qeno/game/api/recharge/power", std::vector<Reply>(kAttempts, Reply::forwardThenDrop()));
    globalData->setCurLevel(2);  // the level just won
    ASSERT_TRUE(flow->send("add gold", [](HttpRequest& r, HttpCallback done, bool again) {
        r.startAddGoldRequest(400, "game pass", done, again);
    }, [self, &steps](const HttpResult& gold) {
        steps.push_back("gold " + std::to_string(gold.data.value_or(-1)));
        self->flow->send("add stamina", [](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddPhyRequest(5, "game pass", done, again);
        }, [self, &steps](const HttpResult& stamina) {
            steps.push_back("stamina " + std::to_string(stamina.data.value_or(-1)));
            self->flow->send("upload level", [](HttpRequest& r, HttpCallback done, bool) { r.uploadPassLevel(done); },
                             [&steps](const HttpResult&) { steps.push_back("level"); });
        });
    }));
    ASSERT_TRUE(pump([&] { return flow->offeringRetry(); }));
    EXPECT_EQ(flow->pendingName(), "add stamina");
    EXPECT_EQ(steps, std::vector<std::string>{"gold 1260"});
    key(KeyCode::Center);
    ASSERT_TRUE(pump([&] { return !flow->pending(); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"gold 1260", "stamina 60", "level"}));
    EXPECT_EQ(faulty_.requestsTo("/qeno/game/api/recharge/power").size(), static_cast<size_t>(kAttempts + 1));
    readBack();
    EXPECT_EQ(globalData->getPlayerGold(), 1260);
    EXPECT_EQ(globalData->getPlayerAP(), 60);
}

// "Not now": the screen lets go of the pending request; its answer runs nothing, the boxes
// come down at once, and what the service confirmed still reaches the profile.
TEST_F(RequestFlowTest, CancellingThePendingRequestDropsItsAnswer) {
    auto flow = flowOn(*asking_);
    ASSERT_TRUE(sendKind(*asking_, Kind::SubStamina));
    EXPECT_FALSE(sendKind(*asking_, Kind::UserInfo)) << "one request at a time";
    flow->cancel();
    EXPECT_FALSE(flow->pending());
    EXPECT_FALSE(boxOn(*asking_, DialogLayer::Kind::Waiting));
    ASSERT_TRUE(settle());
    EXPECT_EQ(asking_->answers + asking_->cancels, 0);
    EXPECT_EQ(globalData->getPlayerAP(), kStaminaBefore - 5);
}

}  // namespace
}  // namespace velmora::testing
