// The login chain against a scripted service: what a good chain stores, how each step reads
// its answer, the retry rule and its shared counter, the choice of login key and the bind
// with its 401 path, and that the chain always ends with exactly one callback.
#include <gtest/gtest.h>

#include "model/profile_keys.h"
#include "net/net_fixture.h"

namespace velmora::nettest {
namespace {

// The first four paths stand in the order a good chain requests them. The bind follows user info
// when one is due, so a chain refused at the bind can start over at the login path.
constexpr const char* kLogin = "/qeno/game/api/autoLogin";
constexpr const char* kPass = "/qeno/game/api/pass";
constexpr const char* kLoot = "/qeno/game/api/get/loot";
constexpr const char* kInfo = "/qeno/game/api/user/info";
constexpr const char* kBind = "/qeno/game/api/bind/imsi";
constexpr const char* kImsi = "4600012345678901";
constexpr const char* kDeviceUuid = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr const char* kStoredUuid = "11111111-2222-4333-8444-555555555555";

// Fills a reply queue with n equal answers. Five is the largest number of failures a step can
// absorb: the sixth attempt then finds the queue used up and gets the standing answer.
std::vector<Reply> times(int n, const Reply& reply) { return std::vector<Reply>(n, reply); }

// The login key a recorded login request used.
std::string keyOf(const RecordedRequest& r) {
    // For a body "ukey=abc&..." the ampersand is at 8, so three characters are taken from position
    // 5. Without an ampersand the length is still huge and substr stops at the end of the body.
    auto amp = r.body.find('&');
    return r.body.substr(5, amp - 5);  // after "ukey="
}

// Adds to NetTest a way to run a whole chain and to list what it asked for. login() returns one
// entry per callback, so a size of one is the check that the caller was told exactly once.
class LoginChainTest : public NetTest {
protected:
    std::vector<HttpResult> login(bool force = false) {
        // force is captured by value and handed to startLoginRequest; when true, the chain logs in
        // by IMSI even if a bind is due.
        return run([force](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb, force); });
    }
    // Lists the requests as recorded, retries included. Comparing the whole vector therefore
    // checks the order of the steps and also that nothing extra was sent.
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.path);
        return out;
    }
};

TEST_F(LoginChainTest, AGoodChainStoresWhatTheServiceReports) {
    answerWholeChain();
    // The stock answer does not mention this weapon, so a count of 9 set beforehand shows that an
    // unlisted weapon is kept and not reset to zero.
    profile->saveWeaponCountByKind(SK_WEAPON02, 9);

    auto results = login();
    // An ASSERT and not an EXPECT, because the next line indexes results[0] and must not run on an
    // empty vector. The other tests do the same.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(paths(), (std::vector<std::string>{kLogin, kPass, kLoot, kInfo}));

    EXPECT_EQ(profile->getUid(), "u-17");
    EXPECT_EQ(profile->getToken(), "tok-SECRET-9f3a");
    EXPECT_EQ(profile->getCurLevel(), 7);
    EXPECT_EQ(profile->getPlayerData().CurLevel, 7);
    EXPECT_EQ(profile->getPlayerData().MWeaponLevel, 7);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON01), 2);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON02), 9);  // not in the list: untouched
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON03), 5);
    EXPECT_EQ(profile->getPlayerGold(), 4321);
    EXPECT_EQ(profile->getPlayerAP(), 37);
    EXPECT_EQ(phyTimes, std::vector<double>{1.5});
    EXPECT_TRUE(profile->getIsHaveSimCard());
    // Written through to the store, not only held in memory.
    EXPECT_EQ(store.getInt(profile_keys::kGold), 4321);
    EXPECT_EQ(store.getInt(profile_keys::kAP), 37);
    EXPECT_EQ(store.getInt(profile_keys::kCurLevel), 7);
}

TEST_F(LoginChainTest, PassedLevelIsRaisedToAtLeastOneAndMustBeAWholeNumber) {
    struct Case {
        const char* answer;
        bool ok;
        int level;
    };
    // The level is the larger of 1 and the reported number: -4 and 0 become 1, while 50 stays 50.
    // A text, a missing number or a code other than 200 fails the step, and the level in those
    // rows is not read.
    const Case cases[] = {
        {R"({"code":200,"data":0})", true, 1},     {R"({"code":200,"data":-4})", true, 1},
        {R"({"code":200,"data":1})", true, 1},     {R"({"code":200,"data":50})", true, 50},
        {R"({"code":200,"data":"x"})", false, 0},  {R"({"code":500,"data":9})", false, 0},
        {R"({"code":200})", false, 0},
    };
    answerWholeChain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // 33 is none of the expected levels, so a successful case must overwrite it and a failed
        // one must leave it alone.
        profile->setCurLevel(33);
        // The new standing answer replaces the one of the previous case, and the request list is
        // emptied so that the counts below belong to this case.
        server.standing(kPass, Reply::json(c.answer));
        server.clearRequests();
        auto results = login();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].result, c.ok ? HTTP_REQUEST_SUCCESS : HTTP_REQUEST_FAILE);
        if (c.ok) {
            EXPECT_EQ(profile->getCurLevel(), c.level);
            EXPECT_EQ(profile->getPlayerData().CurLevel, c.level);
            EXPECT_EQ(profile->getPlayerData().MWeaponLevel, c.level);
        } else {
            EXPECT_EQ(profile->getCurLevel(), 33);
            // One first attempt and five retries make six. The chain ends there, so the stock is
            // never asked for.
            EXPECT_EQ(server.requestsTo(kPass).size(), 6u);
            EXPECT_TRUE(server.requestsTo(kLoot).empty());
        }
    }
}

TEST_F(LoginChainTest, OnlyStockEntriesOneToThreeAreTaken) {
    answerWholeChain();
    profile->saveWeaponCountByKind(SK_WEAPON01, 8);
    profile->saveWeaponCountByKind(SK_WEAPON02, 0);
    profile->saveWeaponCountByKind(SK_WEAPON03, 6);
    // Of the six entries only {2, 3} counts. Ids 4 and 0 are out of range, id 3 has no number, id
    // 1 has a text for its number and the last entry has no id. The counts go from 8, 0, 6 to 8,
    // 3, 6: a bad entry is skipped without spoiling the others.
    server.standing(kLoot, Reply::json(
        R"({"code":500,"data":[{"lootId":4,"num":9},{"lootId":2,"num":3},{"lootId":0,"num":7},)"
        R"({"lootId":3},{"lootId":1,"num":"many"},{"num":4}]})"));
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);  // its code is not examined
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON01), 8);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON02), 3);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON03), 6);

    // No list at all changes nothing and the chain goes on.
    server.standing(kLoot, Reply::json(R"({"code":200})"));
    results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(profile->getWeaponCountByKind(SK_WEAPON02), 3);
}

TEST_F(LoginChainTest, SixFailedLoginAttemptsOfAnyKindGiveFailure) {
    // Each row spoils one thing. The first two pair a good body with a bad status, and "code 500"
    // has both uid and token, so neither the body nor the status alone is enough for a login to
    // count.
    const std::pair<const char*, Reply> failures[] = {
        {"status 500", Reply::http(500, kLoginOk)},
        {"status 404", Reply::http(404, kLoginOk)},
        {"code 500", Reply::json(R"({"code":500,"data":{"uid":"u","token":"t"}})")},
        {"no token", Reply::json(R"({"code":200,"data":{"uid":"u"}})")},
        {"empty uid", Reply::json(R"({"code":200,"data":{"uid":"","token":"t"}})")},
        {"not json", Reply::json("<html>busy</html>")},
        {"json but not an object", Reply::json("[200]")},
        {"dropped", Reply::drop()},
        {"no answer", Reply::silence()},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        server.clearRequests();
        // A standing answer and not a queued one, so all six attempts meet the same failure.
        server.standing(kLogin, reply);
        auto results = login();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].result, HTTP_REQUEST_FAILE);
        // Six logins and nothing else: a step that fails does not let the next one start.
        EXPECT_EQ(paths(), std::vector<std::string>(6, kLogin));
        EXPECT_EQ(profile->getToken(), "");
    }
}

TEST_F(LoginChainTest, SuccessOnTheSixthAttemptStillCompletesTheChain) {
    answerWholeChain();
    // Five different failures use up the five retries. The queue is then empty, and the sixth
    // attempt gets the good standing answer set by answerWholeChain, which queued answers precede.
    server.queue(kLogin, {Reply::http(500), Reply::drop(), Reply::json("nope"), Reply::json(R"({"code":403})"),
                          Reply::http(502)});
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(server.requestsTo(kLogin).size(), 6u);
    EXPECT_EQ(server.requestsTo(kInfo).size(), 1u);
}

TEST_F(LoginChainTest, LoginPassedLevelAndUserInfoEachStartTheCountAgain) {
    answerWholeChain();
    // Fifteen failures in all, five at each of three steps. One count of five retries for the
    // whole chain would end it at the passed level, so success here depends on the count starting
    // again between these steps.
    server.queue(kLogin, times(5, Reply::http(500)));
    server.queue(kPass, times(5, Reply::http(500)));
    server.queue(kInfo, times(5, Reply::http(500)));
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(server.requestsTo(kInfo).size(), 6u);
}

TEST_F(LoginChainTest, TheSubWeaponReadDoesNotStartTheCountAgain) {
    // Three retries of the stock read leave two for user info: its third failure ends the chain.
    answerWholeChain();
    server.queue(kLoot, times(3, Reply::drop()));
    server.queue(kInfo, times(3, Reply::http(500)));
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_FAILE);
    // Four stock requests are three failures and the success. The three user info requests are a
    // first attempt and two retries, so both steps together spend the five retries.
    EXPECT_EQ(server.requestsTo(kLoot).size(), 4u);
    EXPECT_EQ(server.requestsTo(kInfo).size(), 3u);
    // What login stored stays stored.
    EXPECT_EQ(profile->getUid(), "u-17");
    EXPECT_EQ(profile->getToken(), "tok-SECRET-9f3a");
}

TEST_F(LoginChainTest, UserInfoNeedsAllThreeFiguresAndHandsOverSeconds) {
    struct Case {
        const char* answer;
        bool ok;
        double seconds;
    };
    // nextUpdatePower arrives in thousandths of a second and is handed over divided by 1000:
    // 450000 gives 450.0. Zero is a valid figure and differs from a missing one, which fails the
    // step just as a missing coin or power does.
    const Case cases[] = {
        {R"({"code":200,"data":{"coin":1,"power":2,"nextUpdatePower":450000}})", true, 450.0},
        {R"({"code":200,"data":{"coin":1,"power":2,"nextUpdatePower":123400}})", true, 123.4},
        {R"({"code":200,"data":{"coin":1,"power":2,"nextUpdatePower":0}})", true, 0.0},
        {R"({"code":200,"data":{"coin":1,"power":2}})", false, 0},
        {R"({"code":200,"data":{"coin":1,"nextUpdatePower":5}})", false, 0},
        {R"({"code":200,"data":{"power":2,"nextUpdatePower":5}})", false, 0},
        {R"({"code":400,"data":{"coin":1,"power":2,"nextUpdatePower":5}})", false, 0},
    };
    // User info is requested here without a login before it, so the uid and token that a login
    // would have stored are set by hand.
    profile->setUid("u");
    profile->setToken("t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Emptied for each case, so that the one entry expected on success, or none on failure,
        // comes from this request.
        phyTimes.clear();
        server.clearRequests();
        server.standing(kInfo, Reply::json(c.answer));
        auto results = run([](HttpRequest& r, HttpCallback cb) { r.startGetUserInfoRequest(cb); });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].result, c.ok ? HTTP_REQUEST_SUCCESS : HTTP_REQUEST_FAILE);
        if (c.ok) {
            ASSERT_EQ(phyTimes.size(), 1u);
            // Compared with a small tolerance because a value such as 123.4 has no exact binary
            // form.
            EXPECT_DOUBLE_EQ(phyTimes[0], c.seconds);
            EXPECT_EQ(server.requestsTo(kInfo).size(), 1u);
        } else {
            EXPECT_TRUE(phyTimes.empty());
            EXPECT_EQ(server.requestsTo(kInfo).size(), 6u);
        }
    }
}

TEST_F(LoginChainTest, TheLoginKeyFollowsTheSimAndTheStoredDeviceAccount) {
    struct Case {
        const char* situation;
        bool sim;
        const char* storedUuid;
        bool needBind;
        const char* key;
        bool binds;
    };
    // Without a SIM the key is the UUID the host reports, whatever was stored. With a SIM the
    // stored UUID is used only while it still waits for its bind; otherwise the key is the IMSI.
    // The third row shows that the bind flag alone is not enough: with no stored UUID there is no
    // device account to bind.
    const Case cases[] = {
        {"no SIM", false, "", true, kDeviceUuid, false},
        {"no SIM, an older UUID stored", false, kStoredUuid, true, kDeviceUuid, false},
        {"SIM, never ran without one", true, "", true, kImsi, false},
        {"SIM, device account waiting for its bind", true, kStoredUuid, true, kStoredUuid, true},
        {"SIM, device account already bound", true, kStoredUuid, false, kImsi, false},
    };
    answerWholeChain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        if (!c.sim) removeSim();
        profile->satLocalUuid(c.storedUuid);
        profile->setIsNeedBind(c.needBind);
        server.clearRequests();

        auto results = login();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
        auto logins = server.requestsTo(kLogin);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(keyOf(logins[0]), c.key);
        EXPECT_EQ(server.requestsTo(kBind).size(), c.binds ? 1u : 0u);
        EXPECT_EQ(profile->getIsHaveSimCard(), c.sim);
        if (!c.sim) {
            // The UUID used as key is also kept in the profile and the store, replacing an older
            // one. A later start with a SIM needs it to log in to the same account and bind it.
            EXPECT_EQ(profile->getLocalUuid(), kDeviceUuid);
            EXPECT_EQ(store.getString(profile_keys::kBindLocalUuid), kDeviceUuid);
        }
        if (c.binds) {
            EXPECT_FALSE(profile->getIsNeedBind());
            // The default is true, so a key missing from the store would fail the check. It passes
            // only if the bind wrote false.
            EXPECT_FALSE(store.getBool(profile_keys::kIsNeedBind, true));
        }
        // Put the SIM back for the next case.
        host.answer(DEVICE_GET_IMSI, HostCallResult::text(kImsi));
        // Changing the host's answer is not enough on its own; the device facts are read again
        // here so that the next case starts with a SIM.
        g_device->initDeviceData();
    }
}

TEST_F(LoginChainTest, ADeviceThatGainsASimBindsOnceAndThenUsesTheImsi) {
    answerWholeChain();
    removeSim();
    ASSERT_EQ(login()[0].result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(keyOf(server.requestsTo(kLogin).back()), kDeviceUuid);

    // The next start of the game finds a SIM: the profile is loaded again from the store.
    hostObjects.reset();
    profile.reset();
    host.answer(DEVICE_GET_IMSI, HostCallResult::text(kImsi));
    // The new profile is built on the same store, so what it knows of the first run is what that
    // run wrote there: the device UUID and the bind still due.
    profile = std::make_unique<GlobalData>(store, clock, random, Size2{1920, 1080});
    hostObjects = std::make_unique<HostObjects>(host);
    // The context holds plain pointers. They must be set again after the profile and host objects
    // are replaced and before a request is made, or the client would work on destroyed objects.
    context.profile = profile.get();
    context.device = g_device;
    server.clearRequests();
    ASSERT_EQ(login()[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(keyOf(server.requestsTo(kLogin).back()), kDeviceUuid);
    auto binds = server.requestsTo(kBind);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_NE(binds[0].body.find("&imsi=4600012345678901&"), std::string::npos);

    // And the start after that logs in by IMSI without binding.
    server.clearRequests();
    ASSERT_EQ(login()[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(keyOf(server.requestsTo(kLogin).back()), kImsi);
    EXPECT_TRUE(server.requestsTo(kBind).empty());
}

TEST_F(LoginChainTest, ABindRefusedWith401LogsInByImsiAndLeavesTheBindForNextTime) {
    answerWholeChain();
    server.standing(kBind, Reply::json(R"({"code":401})"));
    profile->satLocalUuid(kStoredUuid);
    profile->setIsNeedBind(true);

    // The client is created here and not through login(), because isLoginByImsi() has to be asked
    // of the same instance after the chain has ended.
    auto client = HttpRequest::create(context);
    std::vector<HttpResult> results;
    client->startLoginRequest([&](const HttpResult& r) { results.push_back(r); });
    ASSERT_TRUE(drain());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    // Nine requests for one callback. The first chain runs by device UUID up to the refused bind,
    // then a full second chain runs by IMSI and ends without another bind. The 401 is not retried.
    EXPECT_EQ(paths(), (std::vector<std::string>{kLogin, kPass, kLoot, kInfo, kBind, kLogin, kPass, kLoot, kInfo}));
    auto logins = server.requestsTo(kLogin);
    EXPECT_EQ(keyOf(logins[0]), kStoredUuid);
    EXPECT_EQ(keyOf(logins[1]), kImsi);
    EXPECT_EQ(client->isLoginByImsi(), true);
    EXPECT_TRUE(profile->getIsNeedBind());
    EXPECT_TRUE(profile->isNeedBind());

    // Next start: the device account and the bind are tried again.
    server.clearRequests();
    login();
    // login() works with a fresh client, so the choice of the IMSI does not carry over. The first
    // request is the one to check, since the standing 401 leads to a second login by IMSI again.
    EXPECT_EQ(keyOf(server.requestsTo(kLogin).front()), kStoredUuid);
    EXPECT_EQ(server.requestsTo(kBind).size(), 1u);
}

TEST_F(LoginChainTest, AFailedAttemptOfTheForcedLoginIsRetriedByImsiToo) {
    // Retrying by device UUID would bind again, meet the 401 again and never end.
    answerWholeChain();
    server.standing(kBind, Reply::json(R"({"code":401})"));
    // The first answer lets the device account log in and reach the bind. The 503 and the dropped
    // connection then hit the forced login, and its third attempt gets the standing good answer,
    // which makes four logins.
    server.queue(kLogin, {Reply::json(kLoginOk), Reply::http(503), Reply::drop()});
    profile->satLocalUuid(kStoredUuid);
    profile->setIsNeedBind(true);
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    auto logins = server.requestsTo(kLogin);
    ASSERT_EQ(logins.size(), 4u);
    EXPECT_EQ(keyOf(logins[0]), kStoredUuid);
    for (size_t i = 1; i < logins.size(); ++i) EXPECT_EQ(keyOf(logins[i]), kImsi) << i;
    EXPECT_EQ(server.requestsTo(kBind).size(), 1u);
}

TEST_F(LoginChainTest, ABindThatKeepsFailingEndsTheChainWithFailure) {
    answerWholeChain();
    server.standing(kBind, Reply::json(R"({"code":500})"));
    profile->satLocalUuid(kStoredUuid);
    profile->setIsNeedBind(true);
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_FAILE);
    // Unlike a 401, a code 500 is retried like other failures, so there are six binds and no
    // switch to the IMSI. The bind stays due, and the token from the login before it is kept.
    EXPECT_EQ(server.requestsTo(kBind).size(), 6u);
    EXPECT_TRUE(profile->getIsNeedBind());
    EXPECT_EQ(profile->getToken(), "tok-SECRET-9f3a");
}

TEST_F(LoginChainTest, AUserInfoRefreshNeverBinds) {
    answerWholeChain();
    profile->satLocalUuid(kStoredUuid);
    profile->setIsNeedBind(true);
    // No login runs in this test to record the SIM in the profile, so it is set by hand. The
    // assertion below makes sure a bind really is due; otherwise the empty bind list would prove
    // nothing.
    profile->setIsHaveSimCard(true);
    ASSERT_TRUE(profile->isNeedBind());
    auto results = run([](HttpRequest& c, HttpCallback cb) { c.startGetUserInfoRequest(cb); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_TRUE(server.requestsTo(kBind).empty());
}

TEST_F(LoginChainTest, AForcedLoginUsesTheImsiEvenWhenABindIsDue) {
    answerWholeChain();
    profile->satLocalUuid(kStoredUuid);
    profile->setIsNeedBind(true);
    profile->setIsHaveSimCard(true);
    // The state is the one in which an ordinary login would take the stored UUID and then bind, so
    // the IMSI and the missing bind can be put down to force.
    auto results = login(/*force=*/true);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(keyOf(server.requestsTo(kLogin).front()), kImsi);
    EXPECT_TRUE(server.requestsTo(kBind).empty());
}

TEST_F(LoginChainTest, AHostWithoutADeviceUuidKeepsTheStoredOne) {
    answerWholeChain();
    removeSim();
    // When the host cannot name a UUID, the stored one remains the key and is not overwritten with
    // an empty value. This is the counterpart of the "older UUID stored" case, where the host's
    // answer replaces it.
    host.fail(DEVICE_GET_UUID, "no identity service");
    profile->satLocalUuid(kStoredUuid);
    auto results = login();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(keyOf(server.requestsTo(kLogin).front()), kStoredUuid);
    EXPECT_EQ(profile->getLocalUuid(), kStoredUuid);
}

}  // namespace
}  // namespace velmora::nettest
