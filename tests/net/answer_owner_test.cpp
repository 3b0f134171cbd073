// Answers bound to whoever asked: against the real game service on loopback, an answer
// whose owner is gone, no longer shown, or that was cancelled runs no callback and is
// named once in the log, while the balances the service confirmed still reach the profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "net/net_fixture.h"
#include "server/game_server.h"

namespace velmora::nettest {
namespace {

enum class Kind { Buy, AddGold, SubStamina, AddStamina, UserInfo };
enum class Gone { Destroyed, NotShown, Cancelled };

struct OwnerCase {
    const char* name;
    Kind kind;
    Gone gone;
};
std::ostream& operator<<(std::ostream& out, const OwnerCase& c) { return out << c.name; }

// What a new player has after the setup below: 60 gold + 800, 60 stamina.
constexpr int kGoldBefore = 860;
constexpr int kStaminaBefore = 60;

struct Expected {
    const char* operation;
    int gold;
    int stamina;
};

Expected expectedAfter(Kind kind) {
    switch (kind) {
        case Kind::Buy: return {"startBuyPropRequest", kGoldBefore - 200, kStaminaBefore};
        case Kind::AddGold: return {"startAddGoldRequest", kGoldBefore + 800, kStaminaBefore};
        case Kind::SubStamina: return {"startSubPhyRequest", kGoldBefore, kStaminaBefore - 5};
        // After the won battle's spend of 5.
        case Kind::AddStamina: return {"startAddPhyRequest", kGoldBefore, kStaminaBefore};
        case Kind::UserInfo: return {"startGetUserInfoRequest", kGoldBefore, kStaminaBefore};
    }
    return {"", 0, 0};
}

void start(Kind kind, HttpRequest& request, HttpCallback done) {
    switch (kind) {
        case Kind::Buy: request.startBuyPropRequest("weapon01", 200, 1, done); break;
        case Kind::AddGold: request.startAddGoldRequest(800, "sign add", done); break;
        case Kind::SubStamina: request.startSubPhyRequest(5, done); break;
        case Kind::AddStamina: request.startAddPhyRequest(5, "game pass", done); break;
        case Kind::UserInfo: request.startGetUserInfoRequest(done); break;
    }
}

class AnswerOwnerTest : public NetTest, public ::testing::WithParamInterface<OwnerCase> {
protected:
    AnswerOwnerTest() {
        char pattern[] = "/tmp/velmora-net-owner-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder_ = made;
        server::ServerConfig config;
        config.dbPath = folder_ + "/service.db";
        started_ = service.start(config);
        net::setServiceUrls(service.baseUrl(), service.baseUrl(), service.baseUrl());
    }
    ~AnswerOwnerTest() override {
        transport.closeIdleConnections();
        service.stop();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    void SetUp() override {
        ASSERT_TRUE(started_) << service.lastError();
        auto ok = run([](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb); });
        ASSERT_EQ(ok.size(), 1u);
        ASSERT_EQ(ok[0].result, HTTP_REQUEST_SUCCESS);
        auto gold = run([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(800, "sign add", cb); });
        ASSERT_EQ(gold.size(), 1u);
        ASSERT_EQ(profile->getPlayerGold(), kGoldBefore);
        ASSERT_EQ(profile->getPlayerAP(), kStaminaBefore);
    }
    int countInLog(const std::string& text) const {
        int n = 0;
        for (const auto& line : log::captured()) n += line.find(text) != std::string::npos;
        return n;
    }

    server::GameServer service;
    std::string folder_;
    bool started_ = false;
};

TEST_P(AnswerOwnerTest, TheGoneOwnerHearsNothingAndTheProfileKeepsWhatTheServiceConfirmed) {
    const OwnerCase& c = GetParam();
    const Expected want = expectedAfter(c.kind);
    // A stale local figure, so user info visibly brings the service's figures back.
    if (c.kind == Kind::UserInfo) profile->savePlayerGold(1);
    if (c.kind == Kind::AddStamina) {
        // The stamina bonus follows a won battle: its spend, then its gold (none here).
        ASSERT_EQ(run([](HttpRequest& r, HttpCallback cb) { r.startSubPhyRequest(5, cb); }).size(), 1u);
        ASSERT_EQ(run([](HttpRequest& r, HttpCallback cb) { r.startAddGoldRequest(0, "game pass", cb); }).size(), 1u);
    }

    auto screen = std::make_shared<int>(0);
    bool shown = true;
    int calls = 0;
    auto request = HttpRequest::create(context);
    request->ownedBy(AnswerOwner(screen, [&shown] { return shown; }));
    // The callback touches the screen it belongs to: a run after the screen died is a
    // use after free that ASan reports, besides the count.
    int* screenState = screen.get();
    start(c.kind, *request, [&calls, screenState](const HttpResult&) {
        ++calls;
        ++*screenState;
    });
    switch (c.gone) {
        case Gone::Destroyed: screen.reset(); break;
        case Gone::NotShown: shown = false; break;
        case Gone::Cancelled: request->cancel(); break;
    }
    request.reset();
    ASSERT_TRUE(drain());

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(countInLog(std::string("the answer to ") + want.operation + " is dropped"), 1) << capturedLog();
    EXPECT_EQ(profile->getPlayerGold(), want.gold);
    EXPECT_EQ(profile->getPlayerAP(), want.stamina);
    // And the service's own ledger agrees: the change was applied once.
    auto info = run([](HttpRequest& r, HttpCallback cb) { r.startGetUserInfoRequest(cb); });
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(profile->getPlayerGold(), want.gold);
    EXPECT_EQ(profile->getPlayerAP(), want.stamina);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AnswerOwnerTest,
    ::testing::Values(OwnerCase{"BuyOwnerDestroyed", Kind::Buy, Gone::Destroyed},
                      OwnerCase{"BuyOwnerNotShown", Kind::Buy, Gone::NotShown},
                      OwnerCase{"BuyCancelled", Kind::Buy, Gone::Cancelled},
                      OwnerCase{"AddGoldOwnerDestroyed", Kind::AddGold, Gone::Destroyed},
                      OwnerCase{"AddGoldCancelled", Kind::AddGold, Gone::Cancelled},
                      OwnerCase{"SubStaminaOwnerDestroyed", Kind::SubStamina, Gone::Destroyed},
                      OwnerCase{"SubStaminaOwnerNotShown", Kind::SubStamina, Gone::NotShown},
                      OwnerCase{"AddStaminaOwnerDestroyed", Kind::AddStamina, Gone::Destroyed},
                      OwnerCase{"UserInfoOwnerDestroyed", Kind::UserInfo, Gone::Destroyed},
                      OwnerCase{"UserInfoCancelled", Kind::UserInfo, Gone::Cancelled}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

// An owner that is still there gets its answer; one without an owner always does.
TEST_F(AnswerOwnerTest, APresentOwnerAndNoOwnerBothGetTheAnswer) {
    auto screen = std::make_shared<int>(0);
    std::vector<HttpResult> got;
    auto owned = HttpRequest::create(context);
    owned->ownedBy(AnswerOwner(screen, [] { return true; }))
        .startAddGoldRequest(800, "sign add", [&got](const HttpResult& r) { got.push_back(r); });
    HttpRequest::create(context)->startGetUserInfoRequest([&got](const HttpResult& r) { got.push_back(r); });
    ASSERT_TRUE(drain());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(countInLog("is dropped"), 0);
}

}  // namespace
}  // namespace velmora::nettest
