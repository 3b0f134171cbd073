// The account operations against a scripted service: each one's rule for an answer, the
// retry that resends the identical body and request id, and a fresh id for a new request.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "net/net_fixture.h"

namespace velmora::nettest {
namespace {

// The scripted service is set up and asked by bare path. The uploads add a query to theirs, and
// requestsTo still finds them by these constants.
constexpr const char* kBuy = "/qeno/game/api/buy";
constexpr const char* kCoin = "/qeno/game/api/recharge/coin";
constexpr const char* kSubPower = "/qeno/game/api/subPower";
constexpr const char* kPower = "/qeno/game/api/recharge/power";
constexpr const char* kPassSave = "/qeno/game/api/pass/save";
constexpr const char* kSaveLoot = "/qeno/game/api/save/loot";

// Runs a hook each time a request goes out, after the client has built it.
class SpyTransport : public HttpTransport {
public:
    // The inner transport is held by reference and not owned, so it has to outlive the spy.
    explicit SpyTransport(HttpTransport& inner) : inner_(inner) {}
    // The request is counted and copied and the hook run before it is passed on. A hook can
    // therefore change what the next attempt reads, but not the request already built.
    void send(const HttpRequestSpec& request, Completion done) override {
        ++sent;
        last = request;
        // Calling an empty std::function throws, and a test may leave the hook unset. The number
        // passed starts at 1, as the count has just gone up.
        if (onSend) onSend(sent);
        inner_.send(request, std::move(done));
    }
    // Polling and the pending count go straight to the inner transport, so waiting for the answers
    // works as it does without the spy.
    void poll() override { inner_.poll(); }
    int pending() const override { return inner_.pending(); }
    std::function<void(int)> onSend;
    int sent = 0;
    // Holds the latest request only, as each send overwrites it.
    HttpRequestSpec last;

private:
    HttpTransport& inner_;
};

class AccountOperationsTest : public NetTest {
protected:
    // The account is set before each test body, so the requests carry its uid, as the query of the
    // stock save shows.
    AccountOperationsTest() {
        profile->setUid("u-17");
        profile->setToken("tok-SECRET-9f3a");
    }
    // Checks that the callback ran exactly once. ASSERT can't be used in a function that returns a
    // value, so an empty list yields a default result and the test goes on to report its own
    // checks.
    HttpResult only(const std::vector<HttpResult>& results) {
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? HttpResult{} : results[0];
    }
};

TEST_F(AccountOperationsTest, ABuyRetriedAfterAFailedAttemptSendsTheIdenticalBodyAndRequestId) {
    // Four ways for an attempt to fail: a lost connection, an error status, a body that does not
    // parse and no reply at all. Each must lead to the same repeat.
    const std::pair<const char*, Reply> firstAttempts[] = {
        {"dropped", Reply::drop()},
        {"status 500", Reply::http(500)},
        {"not json", Reply::json("Service Unavailable")},
        {"no answer", Reply::silence()},
    };
    std::set<std::string> ids;
    for (const auto& [name, first] : firstAttempts) {
        SCOPED_TRACE(name);
        // Requests of the pass before would spoil the count of two below.
        server.clearRequests();
        // Queued replies are used up in order: the failure meets the first attempt, the answer
        // meets the retry.
        server.queue(kBuy, {first, Reply::json(R"({"code":200,"data":880})")});
        HttpResult r = only(run([](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("复活", 350, 1, cb); }));
        EXPECT_EQ(r.result, HTTP_REQUEST_SUCCESS);
        EXPECT_EQ(r.code, 200);
        EXPECT_EQ(r.data, 880);
        auto sent = server.requestsTo(kBuy);
        ASSERT_EQ(sent.size(), 2u);
        // The two bodies are compared byte for byte, while the content is compared as parsed JSON,
        // where key order and escaping do not matter.
        EXPECT_EQ(sent[0].body, sent[1].body);
        EXPECT_EQ(nlohmann::json::parse(sent[0].body),
                  nlohmann::json::parse(R"({"gameItem":"复活","price":350,"num":1})"));
        // Two missing headers would also compare as equal, so the id is first checked to be there.
        EXPECT_FALSE(sent[0].header("X-Request-Id").empty());
        EXPECT_EQ(sent[0].header("X-Request-Id"), sent[1].header("X-Request-Id"));
        ids.insert(sent[0].header("X-Request-Id"));
    }
    // Every new purchase has an id of its own.
    EXPECT_EQ(ids.size(), std::size(firstAttempts));
}

TEST_F(AccountOperationsTest, EveryAnsweredBuyReachesTheCallerWithItsCode) {
    struct Case {
        const char* answer;
        int code;
        std::optional<int> data;
    };
    // For a buy, any JSON object counts as an answer. A missing code reads as 0 and missing data
    // as no value, so success only means that the service replied, and the caller has to look at
    // the code.
    const Case cases[] = {
        {R"({"code":200,"data":880})", 200, 880},
        {R"({"code":400,"msg":"not enough gold"})", 400, std::nullopt},
        {R"({"code":999,"data":5})", 999, 5},
        {R"({"data":5})", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.clearRequests();
        // A standing reply answers every request, so a wrong retry would show up as a second
        // request and not as a hang.
        server.standing(kBuy, Reply::json(c.answer));
        HttpResult r = only(run([](HttpRequest& h, HttpCallback cb) { h.startBuyPropRequest("weapon01", 200, 1, cb); }));
        EXPECT_EQ(r.result, HTTP_REQUEST_SUCCESS);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.data, c.data);
        EXPECT_EQ(server.requestsTo(kBuy).size(), 1u);  // an answer is never retried
    }
}

TEST_F(AccountOperationsTest, SixFailedAttemptsOfEachOperationGiveFailureAlone) {
    struct Case {
        const char* name;
        const char* path;
        Reply reply;
        std::function<void(HttpRequest&, HttpCallback)> start;
    };
    // Each reply breaks the rule of its own operation: an array is no answer to a buy, added gold
    // needs code 200, and spending stamina needs "ok" with 200 or else code 400. For added
    // stamina, HTTP status 500 outweighs the code 200 in its body.
    const std::vector<Case> cases = {
        {"buy", kBuy, Reply::json("[1,2]"), [](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("weapon03", 250, 1, cb); }},
        {"add gold refused", kCoin, Reply::json(R"({"code":400,"data":1})"),
         [](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(100, "auto add", cb); }},
        {"spend stamina not ok", kSubPower, Reply::json(R"({"code":200,"msg":"busy","data":3})"),
         [](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }},
        {"spend stamina odd code", kSubPower, Reply::json(R"({"code":302})"),
         [](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }},
        {"add stamina", kPower, Reply::http(500, R"({"code":200,"data":25})"),
         [](HttpRequest& c, HttpCallback cb) { c.startAddPhyRequest(5, "game pass", cb); }},
        {"pass save", kPassSave, Reply::drop(), [](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }},
        {"stock save", kSaveLoot, Reply::http(404), [](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(3, 1, cb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.standing(c.path, c.reply);
        HttpResult r = only(run(c.start));
        // A failure carries nothing from the last answer: the data 1 and 3 of the refused replies
        // must not reach the caller.
        EXPECT_EQ(r.result, HTTP_REQUEST_FAILE);
        EXPECT_EQ(r.code, 0);
        EXPECT_FALSE(r.data.has_value());
        auto sent = server.requestsTo(c.path);
        // One first attempt and five retries.
        ASSERT_EQ(sent.size(), 6u);
        for (const auto& s : sent) {
            EXPECT_EQ(s.body, sent[0].body);
            EXPECT_EQ(s.header("X-Request-Id"), sent[0].header("X-Request-Id"));
        }
    }
}

TEST_F(AccountOperationsTest, AddingGoldOrStaminaSucceedsOnlyWithCode200) {
    // Code 500 here stands in the body of a normal HTTP answer. For a grant that is a failed
    // attempt, so the second reply is fetched and its data handed on.
    server.queue(kCoin, {Reply::json(R"({"code":500})"), Reply::json(R"({"code":200,"data":9000})")});
    HttpResult gold = only(run([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(1200, "sign add", cb); }));
    EXPECT_EQ(gold.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(gold.data, 9000);
    auto coins = server.requestsTo(kCoin);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(coins[1].body), nlohmann::json::parse(R"({"price":1200,"remark":"sign add"})"));

    // The client is created by hand because its retry count is read after the request has ended.
    auto client = HttpRequest::create(context);
    std::vector<HttpResult> results;
    server.queue(kPower, {Reply::http(503), Reply::json(R"({"code":200,"data":25})")});
    client->startAddPhyRequest(20, "buy phy", [&](const HttpResult& r) { results.push_back(r); });
    // The callback writes into the local results, so the request has to be finished before they
    // are read.
    ASSERT_TRUE(drain());
    HttpResult phy = only(results);
    EXPECT_EQ(phy.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(phy.data, 25);
    EXPECT_EQ(client->retryCount(), 0);  // set back once the grant went through
}

TEST_F(AccountOperationsTest, SpendingStaminaTellsAShortfallFromASuccess) {
    // One reply for each of the two calls. If the first call were retried, it would use up the
    // shortfall meant for the second.
    server.queue(kSubPower, {Reply::json(R"({"code":200,"msg":"ok","data":32})"), Reply::json(R"({"code":400,"data":2})")});
    HttpResult spent = only(run([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(5, cb); }));
    EXPECT_EQ(spent.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(spent.code, 200);
    EXPECT_EQ(spent.data, 32);

    // Code 400 is a final answer: it is not retried and counts as a success of the request. Only
    // the code tells it from a paid spend, and the data 2 of the reply is not passed on.
    HttpResult shortfall = only(run([](HttpRequest& c, HttpCallback cb) { c.startSubPhyRequest(12, cb); }));
    EXPECT_EQ(shortfall.result, HTTP_REQUEST_SUCCESS);
    EXPECT_EQ(shortfall.code, 400);
    EXPECT_FALSE(shortfall.data.has_value());

    auto sent = server.requestsTo(kSubPower);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, "5");  // whatever amount was asked for
    // Two spends are two requests, so the service must not take the second for a repeat of the
    // first.
    EXPECT_NE(sent[0].header("X-Request-Id"), sent[1].header("X-Request-Id"));
}

TEST_F(AccountOperationsTest, ThePassedLevelSaveTakesAnyAnswerAndReadsTheLevelAtEachAttempt) {
    SpyTransport spy(transport);
    // The client gets its transport from the context, so the spy has to be in place before the
    // request starts.
    context.transport = &spy;
    profile->setCurLevel(12);
    // The battle books the next level while the first attempt is out.
    spy.onSend = [this](int n) {
        if (n == 1) profile->setCurLevel(13);
    };
    // The HTTP status alone decides here: a 200 with text that is not JSON ends the retries.
    server.queue(kPassSave, {Reply::http(500), Reply::http(200, "whatever this is")});
    HttpResult r = only(run([](HttpRequest& c, HttpCallback cb) { c.uploadPassLevel(cb); }));
    EXPECT_EQ(r.result, HTTP_REQUEST_SUCCESS);
    auto sent = server.requestsTo(kPassSave);
    ASSERT_EQ(sent.size(), 2u);
    // Searching backwards from position 0 tests for a prefix. The closing "&" makes sure the
    // number ends there, and the rest of the query is left open. The first attempt was built with
    // 12 before the hook ran, the second reads 13.
    EXPECT_EQ(sent[0].target.rfind("/qeno/game/api/pass/save?num=12&", 0), 0u) << sent[0].target;
    EXPECT_EQ(sent[1].target.rfind("/qeno/game/api/pass/save?num=13&", 0), 0u) << sent[1].target;
}

TEST_F(AccountOperationsTest, AnArgumentThatIsNotUtf8IsSentAsValidJson) {
    server.standing(kCoin, Reply::json(R"({"code":200,"data":1})"));
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text by default. The
    // request still has to go out, on the first attempt.
    HttpResult r = only(run([](HttpRequest& c, HttpCallback cb) { c.startAddGoldRequest(5, "bad \xff text", cb); }));
    EXPECT_EQ(r.result, HTTP_REQUEST_SUCCESS);
    auto sent = server.requestsTo(kCoin);
    ASSERT_EQ(sent.size(), 1u);
    // With exceptions turned off, a bad body gives a discarded value, which is no object, so the
    // next check reports it with the text that was sent.
    auto body = nlohmann::json::parse(sent[0].body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << sent[0].body;
    EXPECT_EQ(body["price"], 5);
}

TEST_F(AccountOperationsTest, EveryAttemptCarriesTheTimeOutsOfItsContext) {
    // A context made without the fixture has the default limits, while the fixture's context has
    // the test limits checked below.
    EXPECT_EQ(net::NetContext{}.connectTimeoutMs, kHttpConnectTimeoutMs);
    EXPECT_EQ(net::NetContext{}.totalTimeoutMs, kHttpTotalTimeoutMs);
    SpyTransport spy(transport);
    context.transport = &spy;
    server.standing(kSaveLoot, Reply::json("{}"));
    run([](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(1, 2, cb); });
    // With exactly one request sent, the copy in the spy is surely the one of this upload.
    ASSERT_EQ(spy.sent, 1);
    EXPECT_EQ(spy.last.connectTimeoutMs, kTestConnectTimeoutMs);
    EXPECT_EQ(spy.last.totalTimeoutMs, kTestTotalTimeoutMs);
}

TEST_F(AccountOperationsTest, TheStockSaveResendsItsCountAndKind) {
    // Any JSON is unnecessary here: status 206 with an empty body is enough for the stock save.
    server.queue(kSaveLoot, {Reply::drop(), Reply::http(206, "")});
    HttpResult r = only(run([](HttpRequest& c, HttpCallback cb) { c.uploadPropCount(7, 3, cb); }));
    EXPECT_EQ(r.result, HTTP_REQUEST_SUCCESS);
    auto sent = server.requestsTo(kSaveLoot);
    ASSERT_EQ(sent.size(), 2u);
    // The count comes first and the kind second, as in the call: 7 and 3. Both attempts must carry
    // the same figures.
    for (const auto& s : sent) EXPECT_EQ(s.target.rfind("/qeno/game/api/save/loot?num=7&lootId=3&uid=u-17&", 0), 0u);
}

TEST_F(AccountOperationsTest, ARetryOnTheSameInstanceRepeatsTheFailedRequestExactly) {
    server.standing(kBuy, Reply::http(500));
    // The failed request is remembered by the instance, so the same client has to serve both
    // calls.
    auto client = HttpRequest::create(context);
    std::vector<HttpResult> results;
    auto record = [&](const HttpResult& r) { results.push_back(r); };
    client->startBuyPropRequest("weapon02", 600, 1, record);
    ASSERT_TRUE(drain());
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].result, HTTP_REQUEST_FAILE);

    // The screen's "try again": the same purchase, whatever the arguments say now.
    server.standing(kBuy, Reply::json(R"({"code":200,"data":10})"));
    // The arguments differ from the first call on purpose: if they were used, the body check below
    // would fail.
    client->startBuyPropRequest("ignored", 1, 9, record, /*isRetry=*/true);
    ASSERT_TRUE(drain());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].result, HTTP_REQUEST_SUCCESS);
    auto sent = server.requestsTo(kBuy);
    // Six failed attempts and one repeat, which is therefore entry 6.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[6].body, sent[0].body);
    EXPECT_EQ(sent[6].header("X-Request-Id"), sent[0].header("X-Request-Id"));

    // On a fresh instance there is nothing to repeat: the arguments are sent.
    run([](HttpRequest& c, HttpCallback cb) { c.startBuyPropRequest("weapon03", 250, 1, cb, true); });
    sent = server.requestsTo(kBuy);
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(nlohmann::json::parse(sent[7].body), nlohmann::json::parse(R"({"gameItem":"weapon03","price":250,"num":1})"));
    EXPECT_NE(sent[7].header("X-Request-Id"), sent[0].header("X-Request-Id"));
}

// The uploads carry their figures in the query: a retry on the same instance sends the same
// query under the same request id, so a stock figure whose answer was lost is set once.
TEST_F(AccountOperationsTest, AnUploadRetriedOnTheSameInstanceKeepsItsQueryAndRequestId) {
    struct Case {
        const char* name;
        const char* path;
        std::function<void(HttpRequest&, HttpCallback, bool)> start;
    };
    const Case cases[] = {
        {"stock", kSaveLoot, [](HttpRequest& c, HttpCallback cb, bool again) { c.uploadPropCount(again ? 1 : 7, 3, cb, again); }},
        {"level", kPassSave, [](HttpRequest& c, HttpCallback cb, bool again) { c.uploadPassLevel(cb, again); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The connection is lost each time, so the client can't know whether the figure arrived.
        // That is why the repeat has to keep its id.
        server.standing(c.path, Reply::drop());
        auto client = HttpRequest::create(context);
        std::vector<HttpResult> results;
        auto record = [&](const HttpResult& r) { results.push_back(r); };
        c.start(*client, record, false);
        ASSERT_TRUE(drain());
        ASSERT_EQ(results.size(), 1u);
        ASSERT_EQ(results[0].result, HTTP_REQUEST_FAILE);
        server.standing(c.path, Reply::json(R"({"code":200})"));
        c.start(*client, record, true);
        ASSERT_TRUE(drain());
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[1].result, HTTP_REQUEST_SUCCESS);
        auto sent = server.requestsTo(c.path);
        // The first attempt, its automatic retries and the one repeat, which is answered at once.
        ASSERT_EQ(sent.size(), 1u + HTTP_MAX_RETRY_COUNT + 1u);
        for (const auto& s : sent) {
            EXPECT_EQ(s.target, sent[0].target);
            EXPECT_EQ(s.header("X-Request-Id"), sent[0].header("X-Request-Id"));
        }
        // Without this check the comparison above would also pass if no request carried an id.
        EXPECT_FALSE(sent[0].header("X-Request-Id").empty());
    }
}

}  // namespace
}  // namespace velmora::nettest
