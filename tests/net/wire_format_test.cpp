// What each operation puts on the wire, byte for byte: method, path and query (which values
// are encoded and which are not), body, the JSON content type where it is set, and the
// request id on the requests that change the account. Each of the three services is a
// server of its own here, so a request sent to the wrong base URL is caught too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/net_fixture.h"

namespace velmora::nettest {
namespace {

// The placeholder device's common query, log query and the uid and token below.
const std::string kCommon =
    "imsi=4600012345678901&imei=861234567890123&gameVer=1000&sysType=android&sysVer=28"
    "&screen=1920x1080&hsman=test&hstype=testbrand&apkName=123456789";
// Shared by the login log and the update check. Feedback cannot use it, because its package keys
// are spelled differently, so its row writes the query out. The channel is push because the custom
// label is not "google".
const std::string kLogQuery =
    "hsman=preinstalled&hstype=velmora&syshsman=test&syshstype=testbrand&screen=1920x1080"
    "&imsi=4600012345678901&network=WIFI&lan=lan&imei=861234567890123&wifimac=macaddress"
    "&android=28&apkName=123456789&apkVer=1000&channel=push";
// A uid and token that change when encoded, so the table shows where encoding happens.
const char* kUid = "u 17";
// Encoding changes three of its characters: "+" to %2B, "/" to %2F and "=" to %3D. A row that
// expects the raw form therefore fails if the client starts to encode, and the other way round.
const char* kToken = "tok+/=9f";
const std::string kAccount = "uid=u%2017&token=tok%2B%2F%3D9f";

// Names the base URL a row expects its request on; serverOf() turns it into the scripted server
// behind that URL.
enum class Service { Game, Log, Update };

// One operation and the first request it must send. The target holds path and query together, so
// the order of parameters counts as well.
struct WireCase {
    const char* name;
    // Called by run() with a fresh client and a callback that collects results. The login log row
    // ignores the callback, since that operation takes none.
    std::function<void(HttpRequest&, HttpCallback)> start;
    Service service;
    const char* method;
    std::string target;
    // Parsing both sides makes key order and spacing in a JSON body irrelevant; every other body
    // must match exactly, and an empty text means that no body may be sent.
    std::string body;  // compared as JSON when it starts with "{"
    bool jsonContentType;
    // Only the presence of X-Request-Id is compared, not its value, which counts up from row to
    // row.
    bool requestId;
};

// The profile is filled in directly, so an operation can be started on its own without a login
// before it.
class WireFormatTest : public NetTest {
protected:
    WireFormatTest() {
        // The base constructor has already pointed all three URLs at one server. This call
        // replaces them, and has to come before the first request is sent.
        net::setServiceUrls(server.baseUrl(), logServer.baseUrl(), updateServer.baseUrl());
        profile->setUid(kUid);
        profile->setToken(kToken);
        profile->setCurLevel(12);
    }
    // Returns a reference, so answers set and requests cleared through it act on the fixture's own
    // servers.
    ScriptedServer& serverOf(Service s) { return s == Service::Game ? server : s == Service::Log ? logServer : updateServer; }
};

TEST_F(WireFormatTest, EveryOperationSendsExactlyItsRequest) {
    // The rows fix where encoding happens. User info sends uid and token raw in its body, while
    // bind sends the same pair encoded in its body and the others encoded in the query. The
    // stamina rows also fix that Chinese text arrives in the JSON body unchanged.
    const std::vector<WireCase> cases = {
        {"passed level", [](HttpRequest& c, HttpCallback cb) { c.getPassLevel(cb); }, Service::Game, "GET",
         "/qeno/game/api/pass?" + kAccount + "&" + kCommon, "", true, false},
        {"owned sub-weapons", [](HttpRequest& c, HttpCallback cb) { c.getPropCount(cb); }, Service::Game, "GET",
         "/qeno/game/api/get/loot?" + kAccount + "&" + kCommon, "", true, false},
        {"user info", [](HttpRequest& c, HttpCallback cb) { c.startGetUserInfoRequest(cb); }, Service::Game, "POST",
         "/qeno/game/api/user/info", "uid=u 17&token=tok+/=9f&" + kCommon, false, false},
        {"bind", [](HttpRequest& c, HttpCallback cb) { c.startBindRequest(cb); }, Service::Game, "POST",
         "/qeno/game/api/bind/imsi", kAccount + "&" + kCommon, false, false},
        {"buy sub-weapon", [](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("weapon02", 600, 1, cb); },
         Service::Game, "POST", "/qeno/game/api/buy?" + kAccount + "&" + kCommon,
         R"({"gameItem":"weapon02","price":600,"num":1})", true, true},
        {"buy stamina", [](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("体力", 1320, 1, cb); },
         Service::Game, "POST", "/qeno/game/api/buy?" + kAccount + "&" + kCommon,
         R"({"gameItem":"体力","price":1320,"num":1})", true, true},
        {"add gold", [](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(350, "game pass", cb); },
         Service::Game, "POST", "/qeno/game/api/recharge/coin?" + kAccount + "&" + kCommon,
         R"({"price":350,"remark":"game pass"})", true, true},
        {"spend stamina", [](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(7, cb); }, Service::Game,
         "POST", "/qeno/game/api/subPower?&" + kAccount + "&" + kCommon, "5", true, true},
        {"add stamina", [](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(20, "buy phy", cb); },
         Service::Game, "POST", "/qeno/game/api/recharge/power?" + kAccount + "&" + kCommon,
         R"({"power":20,"remark":"buy phy"})", true, true},
        {"save passed level",
         [this](HttpRequest& c, HttpCallback cb) {
             // Earlier rows ran on the same profile, so the level is set again just before the
             // upload. The expected num=12 then does not depend on what they left behind.
             profile->setCurLevel(12);
             c.uploadPassLevel(cb);
         },
         Service::Game, "GET",
         "/qeno/game/api/pass/save?num=12&" + kAccount + "&" + kCommon, "", true, true},
        {"save sub-weapon count", [](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(4, 2, cb); },
         Service::Game, "GET", "/qeno/game/api/save/loot?num=4&lootId=2&" + kAccount + "&" + kCommon, "", true,
         true},
        {"login log", [](HttpRequest& c, HttpCallback) { c.startUploadLoginLogRequest(); }, Service::Log, "GET",
         "/qeno/game/api/log/login?" + kLogQuery, "", true, false},
        {"feedback", [](HttpRequest& c, HttpCallback cb) { c.startUploadSuggestRequest(3, std::string(" "), cb); },
         Service::Log, "GET",
         "/qeno/game/api/log/suggest?hsman=preinstalled&hstype=velmora&syshsman=test&syshstype=testbrand"
         "&screen=1920x1080&imsi=4600012345678901&network=WIFI&lan=lan&imei=861234567890123&wifimac=macaddress"
         "&android=28&apkname=123456789&app_ver=1000&channel=push&star=3&suggest=%20",
         "", true, false},
        {"update check", [](HttpRequest& c, HttpCallback cb) { c.startCheckUpdate(cb); }, Service::Update, "GET",
         "/brev/apk/api/update?" + kLogQuery, "", true, false},
    };
    // Answers that end each operation at its first attempt.
    const char* ok = R"({"code":200,"msg":"ok","data":1})";
    const std::vector<std::pair<const char*, const char*>> answers = {
        {"/qeno/game/api/pass", ok},
        {"/qeno/game/api/get/loot", kLootOk},
        {"/qeno/game/api/user/info", kUserInfoOk},
        {"/qeno/game/api/bind/imsi", ok},
        {"/qeno/game/api/buy", ok},
        {"/qeno/game/api/recharge/coin", ok},
        {"/qeno/game/api/subPower", ok},
        {"/qeno/game/api/recharge/power", ok},
        {"/qeno/game/api/pass/save", ok},
        {"/qeno/game/api/save/loot", ok},
        {"/qeno/game/api/log/login", ok},
        {"/qeno/game/api/log/suggest", ok},
        {"/brev/apk/api/update", R"({"code":404})"},
    };
    // All services know all the paths, so a request sent to the wrong one still gets an answer and
    // is then reported by the check for strays, not by a time-out.
    for (Service s : {Service::Game, Service::Log, Service::Update})
        for (const auto& [path, body] : answers) serverOf(s).standing(path, Reply::json(body));

    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, front() below would return the first request of an earlier row, and the
        // check for strays would count requests from rows already done.
        for (Service s : {Service::Game, Service::Log, Service::Update}) serverOf(s).clearRequests();
        // Returns once nothing is in flight, so the servers have seen all that the operation
        // sends.
        run(c.start);
        auto seen = serverOf(c.service).requests();
        // An operation may send further requests after its own, so only a minimum is asked for.
        // The check must be fatal, because front() on an empty list is undefined.
        ASSERT_GE(seen.size(), 1u);
        const RecordedRequest& r = seen.front();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        // The empty check comes first because front() may not be called on an empty string.
        if (!c.body.empty() && c.body.front() == '{') {
            EXPECT_EQ(nlohmann::json::parse(r.body), nlohmann::json::parse(c.body)) << r.body;
        } else {
            EXPECT_EQ(r.body, c.body);
        }
        if (c.jsonContentType) {
            EXPECT_EQ(r.header("Content-Type"), "application/json;charset=UTF-8");
        } else {
            // Any other content type passes here; only the JSON one is ruled out.
            EXPECT_NE(r.header("Content-Type"), "application/json;charset=UTF-8");
        }
        EXPECT_EQ(r.hasHeader("X-Request-Id"), c.requestId);
        // Nothing strays to the other services.
        for (Service other : {Service::Game, Service::Log, Service::Update}) {
            if (other != c.service) {
                EXPECT_TRUE(serverOf(other).requests().empty());
            }
        }
    }
}

TEST_F(WireFormatTest, LoginChainSendsItsStepsInOrderWithTheTokenItWasGiven) {
    // The answer hands out the same uid and token as the constants above, so kAccount also
    // describes the requests that follow the login.
    server.standing("/qeno/game/api/autoLogin", Reply::json(R"({"code":200,"data":{"uid":"u 17","token":"tok+/=9f"}})"));
    server.standing("/qeno/game/api/pass", Reply::json(kPassOk));
    server.standing("/qeno/game/api/get/loot", Reply::json(kLootOk));
    server.standing("/qeno/game/api/user/info", Reply::json(kUserInfoOk));
    // The fixture's constructor stored the same uid and token. With both emptied, the values in
    // the later requests can only come from the login answer.
    profile->setUid("");
    profile->setToken("");

    auto results = run([](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb); });
    // The callback runs once for the whole chain, not once for each step.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, HTTP_REQUEST_SUCCESS);

    auto seen = server.requests();
    // Four exactly: no step is repeated and no bind is sent. It also guards the indexes below.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/qeno/game/api/autoLogin");
    // With a SIM present the login key is the IMSI, which then appears a second time inside the
    // common query.
    EXPECT_EQ(seen[0].body, "ukey=4600012345678901&" + kCommon);
    EXPECT_FALSE(seen[0].hasHeader("X-Request-Id"));
    EXPECT_EQ(seen[1].target, "/qeno/game/api/pass?" + kAccount + "&" + kCommon);
    EXPECT_EQ(seen[2].target, "/qeno/game/api/get/loot?" + kAccount + "&" + kCommon);
    EXPECT_EQ(seen[3].target, "/qeno/game/api/user/info");
    EXPECT_EQ(seen[3].body, "uid=u 17&token=tok+/=9f&" + kCommon);
}

TEST_F(WireFormatTest, TheKeyOfALoginByDeviceUuidGoesUnencoded) {
    // Must run before the login starts, because it reads the device data again. The key then falls
    // back to the uuid that the fixture gave the host, while "imsi=" stays in the query with no
    // value.
    removeSim();
    // A refused login hands out no token, so the chain goes no further. The test asks only for at
    // least one login request, not for a number of attempts.
    server.standing("/qeno/game/api/autoLogin", Reply::json(R"({"code":500})"));
    run([](HttpRequest& c, HttpCallback cb) { c.startLoginRequest(cb); });
    auto seen = server.requestsTo("/qeno/game/api/autoLogin");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].body,
              "ukey=0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b&imsi=&imei=861234567890123&gameVer=1000&sysType=android"
              "&sysVer=28&screen=1920x1080&hsman=test&hstype=testbrand&apkName=123456789");
}

TEST_F(WireFormatTest, TheCommonQueryFollowsTheVisibleScreen) {
    // Has to be set before run(), which creates the client from this context. In the other tests,
    // where it is not set, the query reports 1920x1080.
    context.visibleSize = [] { return Size2{1920, 1440}; };
    server.standing("/qeno/game/api/pass", Reply::json(kPassOk));
    server.standing("/qeno/game/api/get/loot", Reply::json("{}"));
    server.standing("/qeno/game/api/user/info", Reply::json(kUserInfoOk));
    run([](HttpRequest& c, HttpCallback cb) { c.getPassLevel(cb); });
    auto seen = server.requestsTo("/qeno/game/api/pass");
    ASSERT_FALSE(seen.empty());
    // The "&" on both sides makes 1920x1440 the whole value, so a longer number such as 14400
    // would not match.
    EXPECT_NE(seen[0].target.find("&screen=1920x1440&"), std::string::npos) << seen[0].target;
}

}  // namespace
}  // namespace velmora::nettest
