// The libcurl transport against a scripted server on loopback: statuses and bodies come
// through as sent, every way of not answering becomes status 0 within the time-outs, and
// completions run only inside poll(), on the thread that polls.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "support/scripted_server.h"
#include "platform/curl_http_transport.h"
#include "platform/curl_library.h"

namespace velmora::nettest {
namespace {

// Total time-out that get() puts on a request. It has to stay well below
// ScriptedServer::kSilenceLimitMs, or the silent-server case could no longer tell the client's
// time-out from the server giving up.
constexpr int kShortTotalMs = 400;
// Upper bound on one pumpUntil() call, so a completion that never comes fails a test instead of
// hanging it.
constexpr int kPumpLimitMs = 10000;

class TransportTest : public ::testing::Test {
protected:
    // The path and query are appended as they are, so callers supply the leading slash and any
    // percent-escapes.
    HttpRequestSpec get(const std::string& pathAndQuery) {
        HttpRequestSpec outgoing;
        outgoing.url = server.baseUrl() + pathAndQuery;
        outgoing.totalTimeoutMs = kShortTotalMs;
        return outgoing;
    }

    // An empty optional means no completion ran before the pump limit, whereas status 0 is a
    // completion that reports failure. Tests therefore assert the optional before reading the
    // response.
    std::optional<HttpResponse> fetch(const HttpRequestSpec& outgoing) {
        std::optional<HttpResponse> got;
        transport.send(outgoing, [&got](const HttpResponse& r) { got = r; });
        pumpUntil([&] { return got.has_value(); });
        return got;
    }

    // Returns the same way whether the condition held or the limit passed, so callers check the
    // outcome themselves. The condition is tested before each round, and one already met costs no
    // poll.
    void pumpUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            transport.waitForActivity(10);
            transport.poll();
        }
    }

    // Declared before the transport so that it is destroyed after it, as members go in reverse
    // order.
    ScriptedServer server;
    CurlHttpTransport transport;
};

TEST_F(TransportTest, StatusAndBodyArriveAsTheServerSentThem) {
    struct Case {
        int status;
        std::string body;
    };
    // Error statuses and a body that is not JSON belong here: the transport passes them on
    // uninterpreted, and 404 or 500 must not turn into the 0 that stands for no answer.
    const Case cases[] = {
        {200, R"({"code":200,"data":5})"},
        {206, "partial"},
        {302, ""},
        {404, "not here"},
        {500, "<html>oops</html>"},
        {200, "not json at all"},
    };
    for (const Case& c : cases) {
        server.queue("/s", {Reply::http(c.status, c.body)});
        auto r = fetch(get("/s"));
        ASSERT_TRUE(r) << c.status;
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->body, c.body);
    }
}

TEST_F(TransportTest, EveryWayOfNotAnsweringIsStatusZero) {
    server.queue("/drop", {Reply::drop()});
    server.queue("/quiet", {Reply::silence()});

    auto dropped = fetch(get("/drop"));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->status, 0);
    EXPECT_FALSE(dropped->error.empty());

    auto start = std::chrono::steady_clock::now();
    auto silent = fetch(get("/quiet"));
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->status, 0);
    // The total time-out ends the attempt, not the server.
    EXPECT_LT(took, std::chrono::milliseconds(ScriptedServer::kSilenceLimitMs));

    // Nobody listens on a port taken and released again.
    HttpRequestSpec refused;
    {
        // The URL is copied while this server exists; the end of the block destroys it before the
        // request is sent.
        ScriptedServer gone;
        refused.url = gone.baseUrl() + "/x";
    }
    refused.totalTimeoutMs = kShortTotalMs;
    auto r = fetch(refused);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
}

TEST_F(TransportTest, MethodHeadersAndBodyReachTheServerUnchanged) {
    server.standing("/api/subPower", Reply::json("{}"));
    // The odd "?&" and the "%20" would expose any tidying or re-encoding of the URL when the
    // target is compared below.
    HttpRequestSpec outgoing = get("/api/subPower?&uid=a%20b&token=t");
    outgoing.method = "POST";
    outgoing.body = "5";
    outgoing.headers = {{"Content-Type", "application/json;charset=UTF-8"}, {"X-Request-Id", "abc"}};
    ASSERT_TRUE(fetch(outgoing));

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/api/subPower?&uid=a%20b&token=t");
    EXPECT_EQ(seen[0].body, "5");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(seen[0].header("X-Request-Id"), "abc");
    // libcurl can add "Expect: 100-continue" to larger POSTs by itself.
    EXPECT_FALSE(seen[0].hasHeader("Expect"));
}

TEST_F(TransportTest, CompletionsRunOnlyInsidePollOnThePollingThread) {
    server.standing("/s", Reply::json("{}"));
    bool done = false;
    std::thread::id ranOn;
    transport.send(get("/s"), [&](const HttpResponse&) {
        done = true;
        ranOn = std::this_thread::get_id();
    });
    // Sending alone only registers the request: it counts as pending, and its callback has not
    // run.
    EXPECT_EQ(transport.pending(), 1);
    EXPECT_FALSE(done);
    // Let curl put the request on the wire, then leave the answer waiting: however long
    // it waits, it is not delivered until the next poll().
    for (int i = 0; i < 500 && server.requests().empty(); ++i) {
        transport.poll();
        transport.waitForActivity(10);
    }
    ASSERT_EQ(server.requests().size(), 1u);
    // A poll in the loop above may already have delivered the answer on a fast loopback. Both
    // outcomes are accepted; what must hold is that nothing changes during the sleep, when nobody
    // polls.
    bool deliveredEarly = done;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(done, deliveredEarly);
    EXPECT_EQ(transport.pending(), deliveredEarly ? 0 : 1);
    pumpUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(transport.pending(), 0);
}

TEST_F(TransportTest, ACompletionMaySendTheNextRequest) {
    server.standing("/s", Reply::json("{}"));
    int answers = 0;
    // A named std::function lets the lambda capture itself by reference. Answers 1 and 2 each send
    // another request and answer 3 does not, which makes three requests in all.
    std::function<void(const HttpResponse&)> again = [&](const HttpResponse& r) {
        EXPECT_EQ(r.status, 200);
        if (++answers < 3) transport.send(get("/s"), again);
    };
    transport.send(get("/s"), again);
    // Waiting for pending() to reach 0 as well shows that no fourth request is under way.
    pumpUntil([&] { return answers == 3 && transport.pending() == 0; });
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(TransportTest, ClosingIdleConnectionsLeavesTheTransportUsable) {
    server.standing("/s", Reply::json("{}"));
    ASSERT_TRUE(fetch(get("/s")));
    transport.closeIdleConnections();
    auto again = fetch(get("/s"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

TEST_F(TransportTest, AnAnswerPastTheSizeLimitIsNoAnswer) {
    // One byte over the limit is the smallest body that must be rejected. The server's 200 is then
    // reported as 0, with no truncated body left for a caller to mistake for a whole one.
    server.queue("/big", {Reply::http(200, std::string(CurlHttpTransport::kMaxResponseBytes + 1, 'x'))});
    auto r = fetch(get("/big"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(TransportTest, DroppingTheTransportWithTransfersOpenCallsNothing) {
    server.standing("/quiet", Reply::silence());
    bool called = false;
    {
        // A transport of its own, so the end of the block destroys it while the request is
        // unanswered. The flag lives outside the block and would still record a callback made
        // during destruction.
        CurlHttpTransport local;
        HttpRequestSpec outgoing = get("/quiet");
        local.send(outgoing, [&](const HttpResponse&) { called = true; });
        local.poll();
    }
    EXPECT_FALSE(called);
}

// libcurl is opened at run time; a machine without it (or with something else under its
// name) still runs the game: every request fails, at the next poll like any failure,
// with an error that names the library.
TEST(TransportWithoutLibcurl, EveryRequestFailsAtTheNextPollAndSaysWhy) {
    struct Case {
        std::string soname;
        std::string says;
    };
    // The first name cannot be opened at all; the second is a real library that lacks curl's
    // functions, so the failure comes at symbol lookup.
    const Case cases[] = {
        {"libvelmora-no-such-curl.so.4", "libvelmora-no-such-curl.so.4"},
        {"libm.so.6", "no curl_global_init in libm.so.6"},
    };
    for (const Case& c : cases) {
        CurlLibrary library(c.soname);
        library.loadInBackground();
        CurlHttpTransport transport(library);
        HttpRequestSpec outgoing;
        outgoing.url = "http://127.0.0.1:1/login";
        std::vector<HttpResponse> answers;
        transport.send(outgoing, [&](const HttpResponse& r) { answers.push_back(r); });
        EXPECT_TRUE(answers.empty()) << "not from inside send()";
        EXPECT_EQ(transport.pending(), 1) << c.soname;
        // A single wait and poll, not pumpUntil(), because the failure has to arrive at the very
        // next poll.
        transport.waitForActivity(10);
        transport.poll();
        ASSERT_EQ(answers.size(), 1u) << c.soname;
        EXPECT_EQ(answers[0].status, 0);
        // A refused connection would also give status 0, so the error text is what proves the
        // library was the cause.
        EXPECT_NE(answers[0].error.find("network library"), std::string::npos) << answers[0].error;
        EXPECT_NE(answers[0].error.find(c.says), std::string::npos) << answers[0].error;
        EXPECT_EQ(transport.pending(), 0);
        // This call must also cope with a library that never loaded.
        transport.closeIdleConnections();
    }
}

}  // namespace
}  // namespace velmora::nettest
