// The client against the real game service on loopback: the login chain, purchases and the
// other account operations change the account as the screens expect, a repeat of one
// purchase is applied once, the bind and its refusal pick the right account, and the
// token never reaches the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "model/process_state.h"
#include "model/rule_tables.h"
#include "net/net_fixture.h"
#include "net/url_codec.h"
#include "server/game_server.h"
#include "server/server_clock.h"

namespace velmora::nettest {
namespace {

constexpr const char* kOtherImsi = "4600098765432109";

class GameServiceTest : public NetTest {
protected:
    GameServiceTest() {
        char pattern[] = "/tmp/velmora-net-service-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made) folder_ = made;
        server::ServerConfig config;
        config.dbPath = folder_ + "/service.db";
        config.latestVersion = "2000";
        config.clock = clock;
        // As the game's embedded service: the host's payments are credited.
        config.acceptUnverifiedPayments = true;
        started_ = service.start(config);
        net::setServiceUrls(service.baseUrl(), service.baseUrl(), service.baseUrl());
    }
    ~GameServiceTest() override {
        transport.closeIdleConnections();
        service.stop();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    void SetUp() override { ASSERT_TRUE(started_) << service.lastError(); }

    HttpResult one(const std::function<void(HttpRequest&, HttpCallback)>& start) {
        auto results = run(start);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? HttpResult{} : results[0];
    }
    HttpResult login(bool force = false) {
        return one([force](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb, force); });
    }
    // A won battle as the battle screen books it: the stamina spend when the game starts,
    // then the gold, the stamina bonus and the level reached.
    void winBattle(int gold, int newLevel) {
        ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }).code, 200);
        ASSERT_EQ(one([gold](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(gold, "game pass", cb); }).result,
                  HTTP_REQUEST_SUCCESS);
        ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(5, "game pass", cb); }).result,
                  HTTP_REQUEST_SUCCESS);
        profile->setCurLevel(newLevel);
        ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }).result, HTTP_REQUEST_SUCCESS)
            << "level " << newLevel;
    }
    void useImsi(const std::string& imsi) {
        host.answer(DEVICE_GET_IMSI, HostCallResult::text(imsi));
        g_device->initDeviceData();
    }

    // 2026-12-23 08:00 UTC; the tests move it where a day or the accrual must pass.
    std::shared_ptr<server::ManualServerClock> clock = std::make_shared<server::ManualServerClock>(1'798'012'800'000);
    server::GameServer service;
    std::string folder_;
    bool started_ = false;
};

// A paid package's credit kept in the profile is settled by its own request's answer: a
// credit the service applies (once, however often it is resent under its id) and one it
// refuses are both no longer owed; another request's answer leaves it owed.
TEST_F(GameServiceTest, AnOwedPackageCreditIsSettledByTheAnswerToItsOwnRequestId) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    auto resume = [this](int gold, const char* remark, const std::string& id) {
        return one([=](HttpRequest& c, HttpCallback cb) { c.resumeAddGoldRequest(gold, remark, id, cb); });
    };
    profile->saveOwedPackageCredit({7000, "owed-package-1"});
    EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(800, "sign add", cb); }).data, 860);
    ASSERT_TRUE(profile->owedPackageCredit().has_value());  // another request's answer

    EXPECT_EQ(resume(7000, "buy gold", "owed-package-1").data, 7860);
    EXPECT_FALSE(profile->owedPackageCredit().has_value());
    profile->saveOwedPackageCredit({7000, "owed-package-1"});  // as if that answer had been lost
    EXPECT_EQ(resume(7000, "buy gold", "owed-package-1").data, 7860);  // applied once
    EXPECT_FALSE(profile->owedPackageCredit().has_value());

    // A battle's reward with no battle behind it is refused to the last try.
    profile->saveOwedPackageCredit({500, "owed-package-2"});
    EXPECT_EQ(resume(500, "game pass", "owed-package-2").result, HTTP_REQUEST_FAILE);
    EXPECT_FALSE(profile->owedPackageCredit().has_value());
    EXPECT_EQ(profile->getPlayerGold(), 7860);
}

TEST_F(GameServiceTest, ALoginChainAndAPurchaseWorkAndTheTokenStaysOutOfTheLog) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    const std::string token = profile->getToken();
    ASSERT_GE(token.size(), 16u);
    EXPECT_FALSE(profile->getUid().empty());
    EXPECT_EQ(profile->getCurLevel(), 1);  // a new player
    EXPECT_EQ(profile->getPlayerGold(), 60);
    EXPECT_EQ(profile->getPlayerAP(), 60);
    ASSERT_EQ(phyTimes.size(), 1u);

    HttpResult gold = one([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(800, "sign add", cb); });
    ASSERT_EQ(gold.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(gold.data, 860);

    HttpResult bought = one([](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("weapon01", 200, 1, cb); });
    ASSERT_EQ(bought.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(bought.code, 200);
    EXPECT_EQ(bought.data, 660);

    auto buyWeapon02 = [](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("weapon02", 300, 1, cb); };
    EXPECT_EQ(one(buyWeapon02).data, 360);
    EXPECT_EQ(one(buyWeapon02).data, 60);
    // More than the gold left: refused, which is an answer and not a failure.
    HttpResult refused = one(buyWeapon02);
    EXPECT_EQ(refused.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(refused.code, 400);

    ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(1, 1, cb); }).result, HTTP_REQUEST_SUCCESS);
    HttpResult spent = one([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); });
    EXPECT_EQ(spent.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(spent.code, 200);
    EXPECT_EQ(spent.data, 55);
    // The battle is won without gold: its gold, its stamina bonus, then the level.
    EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(0, "game pass", cb); }).data, 60);
    HttpResult phy = one([](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(5, "game pass", cb); });
    EXPECT_EQ(phy.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(phy.data, 60);
    profile->setCurLevel(2);
    ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }).result, HTTP_REQUEST_SUCCESS);

    // The next start reads back what the service kept.
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getCurLevel(), 2);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON01), 1);
    EXPECT_EQ(profile->getPlayerGold(), 60);  // 860 - 200 - 300 - 300

    std::string log = capturedLog();
    for (const std::string& t : {token, profile->getToken()}) {
        EXPECT_EQ(log.find(t), std::string::npos);
        EXPECT_EQ(log.find(net::urlEncode(t)), std::string::npos);
    }
}

TEST_F(GameServiceTest, ARepeatedPurchaseOnTheSameInstanceIsAppliedOnce) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(800, "sign add", cb); }).data, 860);

    auto client = HttpRequest::create(context);
    std::vector<HttpResult> results;
    auto record = [&](const HttpResult& r) { results.push_back(r); };
    client->startBuyPropRequest("weapon01", 200, 1, record);
    ASSERT_TRUE(drain());
    // As a screen's "try again" would after a lost answer: the same body and request id.
    client->startBuyPropRequest("weapon01", 200, 1, record, /*isRetry=*/true);
    ASSERT_TRUE(drain());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].data, 660);
    EXPECT_EQ(results[1].code, 200);
    EXPECT_EQ(results[1].data, 660);

    ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startGetUserInfoRequest(cb); }).result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getPlayerGold(), 660);
}

TEST_F(GameServiceTest, ADeviceAccountIsBoundToANewSimAndKeptFromThenOn) {
    host.answer(DEVICE_GET_IMSI, HostCallResult::text(""));
    g_device->initDeviceData();
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    const std::string deviceUid = profile->getUid();
    ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(800, "sign add", cb); }).data, 860);

    useImsi(kOtherImsi);
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_FALSE(profile->getIsNeedBind());
    EXPECT_EQ(profile->getUid(), deviceUid);

    // From now on the SIM logs in, to the same account and its gold.
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getUid(), deviceUid);
    EXPECT_EQ(profile->getPlayerGold(), 860);
}

TEST_F(GameServiceTest, ASimWithAnAccountOfItsOwnIsPlayedOnThatAccount) {
    // The SIM's own account exists first...
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    const std::string simUid = profile->getUid();
    // ...and this device also made one by UUID, which now wants binding.
    profile->satLocalUuid("22222222-3333-4444-8555-666666666666");
    profile->setIsNeedBind(true);
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getUid(), simUid);
    EXPECT_TRUE(profile->getIsNeedBind());
}

TEST_F(GameServiceTest, TheUpdateCheckAndTheUploadsAreAnswered) {
    HttpResult update = one([](HttpRequest& c, HttpCallback cb) { c.startCheckUpdate(cb); });
    ASSERT_EQ(update.result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(update.code, 200);
    EXPECT_EQ(update.fileName, "123456789_2000.apk");
    EXPECT_EQ(update.downloadUrl.rfind(service.baseUrl() + "/brev/apk/api/download/", 0), 0u) << update.downloadUrl;

    HttpResult feedback = one([](HttpRequest& c, HttpCallback cb) { c.startUploadSuggestRequest(5, std::string(" "), cb); });
    EXPECT_EQ(feedback.result, HTTP_REQUEST_SUCCESS);
    log::clearCaptured();
    HttpRequest::create(context)->startUploadLoginLogRequest();
    ASSERT_TRUE(drain());
    EXPECT_NE(capturedLog().find("uploadLoginLogRequestCB success"), std::string::npos);
}


// What each screen sends, at the level it sends it, as the service must take it: every
// price and amount of the game reaches the service from the client and is booked.
TEST_F(GameServiceTest, EveryAmountTheScreensSendIsTakenByTheService) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    // Wins raise the level one at a time, as the battle books them.
    constexpr int kLevel = 12;
    for (int level = 2; level <= kLevel; ++level) winBattle(0, level);
    auto addGold = [this](int gold, const char* remark) {
        return one([gold, remark](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(gold, remark, cb); });
    };
    auto buy = [this](const char* item, int price) {
        return one([item, price](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest(item, price, 1, cb); });
    };
    auto addPhy = [this](int amount, const char* remark) {
        return one([amount, remark](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(amount, remark, cb); });
    };
    ASSERT_EQ(addGold(28888, "buy gold").result, HTTP_REQUEST_SUCCESS);

    struct Step {
        const char* name;
        std::function<HttpResult()> send;
        int code;
        int data;  // the balance the answer carries afterwards
    };
    // 60 gold to begin with, plus the package above.
    int gold = 60 + 28888;
    int power = 60;
    const std::vector<Step> steps = {
        {"sub-weapon 1 at 200 a level", [&] { return buy("weapon01", 200 * kLevel); }, 200, gold -= 200 * kLevel},
        {"sub-weapon 2 at 300 a level", [&] { return buy("weapon02", 300 * kLevel); }, 200, gold -= 300 * kLevel},
        {"sub-weapon 3 at 250 a level", [&] { return buy("weapon03", 250 * kLevel); }, 200, gold -= 250 * kLevel},
        {"stamina above level 10", [&] { return buy("体力", 120 * kLevel); }, 200, gold -= 120 * kLevel},
        {"the bought stamina", [&] { return addPhy(20, "buy phy"); }, 200, power += 20},
        {"a revive", [&] { return buy("复活", 50 * kLevel); }, 200, gold -= 50 * kLevel},
        {"a game started", [&] { return one([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }); },
         200, power -= 5},
        {"a won battle's whole gold, doubled", [&] { return addGold(2 * (100 * kLevel + 100), "game pass"); }, 200,
         gold += 2 * (100 * kLevel + 100)},
        {"a won battle's stamina", [&] { return addPhy(5, "game pass"); }, 200, power += 5},
        {"another game started", [&] { return one([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }); },
         200, power -= 5},
        {"a lost battle without gold", [&] { return addGold(0, "game fail"); }, 200, gold},
        {"accrued gold at its cap, one step past it",
         [&] {
             clock->advance(24LL * 3600 * 1000);
             return addGold(200 * kLevel + 2, "auto add");
         },
         200, gold += 200 * kLevel + 2},
        {"sign-in day 1", [&] { return addGold(800, "sign add"); }, 200, gold += 800},
        {"sign-in day 7", [&] { return addGold(12888, "sign add"); }, 200, gold += 12888},
        {"package 1", [&] { return addGold(7000, "buy gold"); }, 200, gold += 7000},
        {"package 2", [&] { return addGold(15000, "buy gold"); }, 200, gold += 15000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        HttpResult r = step.send();
        ASSERT_EQ(r.result, HTTP_REQUEST_SUCCESS);
        EXPECT_EQ(r.code, step.code);
        EXPECT_EQ(r.data, step.data);
    }
    // The stock saves of a purchase and of a game started with a sub-weapon.
    for (auto [count, kind] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{1, 3}}) {
        EXPECT_EQ(one([count = count, kind = kind](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(count, kind, cb); })
                      .result,
                  HTTP_REQUEST_SUCCESS)
            << "kind " << kind;
    }

    // The next start reads back what the client counted.
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getCurLevel(), kLevel);
    EXPECT_EQ(profile->getPlayerGold(), gold);
    EXPECT_EQ(profile->getPlayerAP(), power);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON01), 1);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON02), 0);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON03), 1);
}


// The game's own price table and sign-in gold, at the level bands where prices change,
// are what the service charges and credits; one level off is refused.
TEST_F(GameServiceTest, TheGamesOwnPricesAreTheServicesAtEveryLevelBand) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    auto addGold = [this](int gold, const char* remark) {
        return one([gold, remark](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(gold, remark, cb); });
    };
    auto buy = [this](std::string item, int price) {
        return one([item, price](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest(item, price, 1, cb); });
    };
    for (int day = 0; day < kSignCycleDays; ++day) {
        ASSERT_EQ(addGold(g_signGoldCount[day], "sign add").result, HTTP_REQUEST_SUCCESS) << "day " << day + 1;
        clock->advance(24LL * 3600 * 1000);
    }
    for (int i = 0; i < 4; ++i) ASSERT_EQ(addGold(28888, "buy gold").result, HTTP_REQUEST_SUCCESS);

    struct Band {
        int level;
        int staminaPrice;
    };
    const Band bands[] = {{1, 1000}, {10, 1000}, {11, 1320}, {50, 6000}};
    int reached = 1;
    for (const Band& band : bands) {
        SCOPED_TRACE("level " + std::to_string(band.level));
        while (reached < band.level) winBattle(0, ++reached);
        for (int kind = SK_WEAPON01; kind <= SK_WEAPON03; ++kind) {
            char item[16];
            std::snprintf(item, sizeof item, "weapon%02d", kind);
            std::optional<int> price = rules::weaponCost(kind, band.level);
            ASSERT_TRUE(price);
            HttpResult bought = buy(item, *price);
            EXPECT_EQ(bought.result, HTTP_REQUEST_SUCCESS) << item;
            EXPECT_EQ(bought.code, 200) << item;
        }
        EXPECT_EQ(buy("体力", band.staminaPrice).code, 200);
        EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(20, "buy phy", cb); }).result,
                  HTTP_REQUEST_SUCCESS);
        EXPECT_EQ(buy("复活", 50 * band.level).code, 200);
        EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }).code, 200);
        EXPECT_EQ(addGold(2 * (100 * band.level + 100), "game pass").result, HTTP_REQUEST_SUCCESS);
        // The price of the level below is no price of this one.
        if (band.level > 1) {
            EXPECT_EQ(buy("weapon01", *rules::weaponCost(SK_WEAPON01, band.level - 1)).result, HTTP_REQUEST_FAILE);
        }
    }
    // A win at the last level books it again, unchanged.
    ASSERT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }).result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getCurLevel(), 50);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON02), 4);
}

// The game's own flows against a service that ties rewards to play: each is taken, and
// the same reward sent again without the play behind it is not.
class GameFlowsTest : public GameServiceTest {
protected:
    HttpResult addGold(int gold, const char* remark) {
        return one([gold, remark](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(gold, remark, cb); });
    }
    HttpResult spend() { return one([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }); }
    static constexpr int64_t kDayMs = 24LL * 3600 * 1000;
};

TEST_F(GameFlowsTest, ARestartFromTheLeaveMenuIsRewardedOnceForItsOneSpend) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(spend().data, 55);
    // "重新游戏" replaces the battle without a spend; the restarted battle is then won.
    EXPECT_EQ(addGold(300, "game pass").data, 360);
    EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(5, "game pass", cb); }).data, 60);
    profile->setCurLevel(2);
    EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }).result, HTTP_REQUEST_SUCCESS);
    // The same rewards again, with no battle behind them.
    EXPECT_EQ(addGold(300, "game pass").result, HTTP_REQUEST_FAILE);
    EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(5, "game pass", cb); }).result,
              HTTP_REQUEST_FAILE);
    profile->setCurLevel(3);
    EXPECT_EQ(one([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }).result, HTTP_REQUEST_FAILE);
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getCurLevel(), 2);
    EXPECT_EQ(profile->getPlayerGold(), 360);
}

TEST_F(GameFlowsTest, ARevivedBattleThatIsLostStillPaysItsGold) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(spend().code, 200);
    HttpResult revive = one([](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("复活", 50, 1, cb); });
    EXPECT_EQ(revive.code, 200);
    EXPECT_EQ(revive.data, 10);
    EXPECT_EQ(addGold(150, "game fail").data, 160);
}

TEST_F(GameFlowsTest, AccruedGoldIsCreditedAsTheTimeSinceTheLastCollectionAllows) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    // Level 1 accrues 1 gold per 5 s step; ten minutes give far more than the panel's 30.
    clock->advance(10 * 60 * 1000);
    EXPECT_EQ(addGold(30, "auto add").data, 90);
    // Collected again at once: the service has nothing accrued to credit.
    HttpResult again = addGold(30, "auto add");
    EXPECT_EQ(again.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(again.data, 90);
}

TEST_F(GameFlowsTest, SignInIsCreditedAsOftenAsCalendarDaysCanPass) {
    ASSERT_EQ(login().result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(addGold(800, "sign add").data, 860);
    // Just past midnight, or after a flight east: a second date within hours.
    clock->advance(3600 * 1000);
    EXPECT_EQ(addGold(1200, "sign add").data, 2060);
    EXPECT_EQ(addGold(2000, "sign add").result, HTTP_REQUEST_FAILE);
    clock->advance(kDayMs);
    EXPECT_EQ(addGold(2000, "sign add").data, 4060);
}

// The standalone service takes no payment it cannot verify unless its operator says so:
// the client sees a failed credit, which the package screen shows as a failed payment.
TEST(StandaloneGameService, RefusesUnverifiedPaymentsUnlessAccepted) {
    char pattern[] = "/tmp/velmora-net-standalone-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    for (bool accepted : {false, true}) {
        server::ServerConfig config;
        config.dbPath = folder + (accepted ? "/accepting.db" : "/refusing.db");
        config.acceptUnverifiedPayments = accepted;
        server::GameServer service;
        ASSERT_TRUE(service.start(config)) << service.lastError();
        httplib::Client http("127.0.0.1", service.port());
        auto login = http.Post("/qeno/game/api/autoLogin", "ukey=payer", "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        nlohmann::json data = nlohmann::json::parse(login->body)["data"];
        std::string query = "?uid=" + data["uid"].get<std::string>() + "&token=" + data["token"].get<std::string>();
        auto paid = http.Post(("/qeno/game/api/recharge/coin" + query).c_str(), R"({"price":7000,"remark":"buy gold"})",
                              "application/json;charset=UTF-8");
        ASSERT_TRUE(paid);
        nlohmann::json answer = nlohmann::json::parse(paid->body);
        if (accepted) {
            EXPECT_EQ(answer["data"], 7060);
        } else {
            EXPECT_EQ(paid->status, 403);
            EXPECT_NE(answer["code"], 200) << "the client retries, then shows the payment as failed";
        }
        service.stop();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace velmora::nettest
