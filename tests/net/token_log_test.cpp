// The player's token goes on the wire but never into the log: not in a URL, a body or an
// answer, plain or URL-encoded, and not even when the log's own secret filter is empty.
// The login key and the device ids show only their last characters.
#include <gtest/gtest.h>

#include <set>

#include "net/log_text.h"
#include "net/net_fixture.h"
#include "net/url_codec.h"

namespace velmora::nettest {
namespace {

// A token with characters that change when URL-encoded, so both forms are looked for.
constexpr const char* kToken = "T0k+en/SECRET=42";
constexpr const char* kLoginWithToken = R"({"code":200,"data":{"uid":"u-5","token":"T0k+en/SECRET=42"}})";

class TokenLogTest : public NetTest {
protected:
    void expectNoToken(const std::string& log) {
        EXPECT_EQ(log.find(kToken), std::string::npos) << log;
        EXPECT_EQ(log.find(net::urlEncode(kToken)), std::string::npos) << log;
        EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
    }
    void answerEverything() {
        answerWholeChain();
        server.standing("/qeno/game/api/autoLogin", Reply::json(kLoginWithToken));
        // A careless service that echoes the token back in its answers.
        server.standing("/qeno/game/api/buy", Reply::json(R"({"code":200,"data":70,"token":"T0k+en/SECRET=42"})"));
        server.standing("/qeno/game/api/recharge/coin", Reply::json(R"({"code":200,"data":90,"echo":"token=T0k%2Ben%2FSECRET%3D42"})"));
        server.standing("/qeno/game/api/subPower", Reply::json(R"({"code":200,"msg":"ok","data":3})"));
        server.standing("/qeno/game/api/recharge/power", Reply::json(R"({"code":200,"data":8})"));
        server.standing("/qeno/game/api/pass/save", Reply::http(200, "saved T0k+en/SECRET=42"));
        server.standing("/qeno/game/api/save/loot", Reply::json("{}"));
    }
    void accountOperations() {
        run([](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("weapon01", 200, 1, cb); });
        run([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(40, "game pass", cb); });
        run([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); });
        run([](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(5, "game pass", cb); });
        run([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); });
        run([](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(1, 1, cb); });
        run([](HttpRequest& c, HttpCallback cb) { c.startGetUserInfoRequest(cb); });
    }
};

TEST_F(TokenLogTest, ALoginChainAndAPurchaseLeaveNoTokenInTheLog) {
    answerEverything();
    profile->satLocalUuid("11111111-2222-4333-8444-555555555555");
    profile->setIsNeedBind(true);  // the chain binds too
    auto results = run([](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb); });
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);
    ASSERT_EQ(server.requestsTo("/qeno/game/api/bind/imsi").size(), 1u);
    accountOperations();

    // The token did go out, so the test looked where it could have leaked.
    std::string wire;
    for (const auto& r : server.requests()) wire += r.target + " " + r.body + "\n";
    EXPECT_NE(wire.find(net::urlEncode(kToken)), std::string::npos);
    EXPECT_NE(wire.find(std::string("token=") + kToken), std::string::npos);  // user info's plain body

    std::string log = capturedLog();
    expectNoToken(log);
    // The lines are there, with the token's place masked.
    EXPECT_NE(log.find("startGetUserInfoRequest data=uid=u-5&token=***&"), std::string::npos) << log;
    EXPECT_NE(log.find("dealLoginResponse data:"), std::string::npos);
    EXPECT_NE(log.find("getPassLevel url="), std::string::npos);
    EXPECT_NE(log.find("startBuyPropRequest url="), std::string::npos);
}

TEST_F(TokenLogTest, TheClientKeepsTheTokenOutEvenWithoutTheLogsOwnFilter) {
    answerEverything();
    ASSERT_EQ(run([](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb); })[0].result, HTTP_REQUEST_SUCCESS);
    // From here the log's filter no longer knows the token: only the client keeps it out.
    log::clearSecrets();
    log::clearCaptured();
    profile->satLocalUuid("11111111-2222-4333-8444-555555555555");
    profile->setIsNeedBind(true);
    run([](HttpRequest& c, HttpCallback cb) { c.startBindRequest(cb); });
    accountOperations();
    std::string log = capturedLog();
    ASSERT_NE(log.find("startBindRequest data="), std::string::npos);
    expectNoToken(log);
}

TEST_F(TokenLogTest, TheLoginKeyAndDeviceIdsShowOnlyTheirLastCharacters) {
    answerEverything();
    log::clearCaptured();  // only the client's own lines are looked at
    profile->satLocalUuid("11111111-2222-4333-8444-555555555555");
    profile->setIsNeedBind(true);
    run([](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb); });
    std::string log = capturedLog();
    EXPECT_EQ(log.find("11111111-2222-4333-8444-555555555555"), std::string::npos);
    EXPECT_EQ(log.find("4600012345678901"), std::string::npos);
    EXPECT_EQ(log.find("861234567890123"), std::string::npos);
    EXPECT_NE(log.find("startLoginRequest data=ukey=********************************5555&imsi=************8901&"
                       "imei=***********0123&gameVer=1000"),
              std::string::npos)
        << log;
}

TEST(TokenlessAnswer, MasksTokenMembersAtAnyDepthAndTheKnownTokenAnywhere) {
    struct Case {
        const char* body;
        const char* known;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"code":200,"data":{"uid":"u","token":"abc"}})", "", R"({"code":200,"data":{"token":"***","uid":"u"}})"},
        {R"({"list":[{"token":7}],"note":"was xyz+/"})", "xyz+/", R"({"list":[{"token":"***"}],"note":"was ***"})"},
        {"plain xyz%2B%2F and xyz+/", "xyz+/", "plain *** and ***"},
        {"nothing to hide", "", "nothing to hide"},
    };
    for (const Case& c : cases) EXPECT_EQ(net::tokenlessAnswer(c.body, c.known), c.expected) << c.body;
}

TEST(RequestIds, SecureIdsAreLongHexAndNeverRepeat) {
    net::SecureRequestIds ids;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string id = ids.next();
        ASSERT_EQ(id.size(), 32u);
        ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace velmora::nettest
