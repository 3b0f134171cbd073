// The service under clients that do not play by the rules: crowds of slow and idle sockets,
// bodies framed to slip past the size limit, odd requests, and repeats of rewards that no
// play earned. Loopback only; every case is bounded in sockets and time.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <chrono>
#include <memory>
#include <vector>

#include "raw_socket.h"
#include "server/server_log.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

using namespace std::chrono_literals;

std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

class HostileClients : public ServerFixture {
protected:
    // The crowd comes from one address here, so the cap per address is raised for it.
    void SetUp() override {
        config.maxConnectionsPerAddress = 1000;
        ServerFixture::SetUp();
    }

    std::string exchange(const std::string& request, std::chrono::milliseconds limit = 2000ms) {
        RawSocket socket(server.port());
        EXPECT_TRUE(socket.connected());
        socket.send(request);
        return socket.readAll(limit);
    }
};

TEST_F(HostileClients, ACrowdOfSlowAndIdleSocketsDoesNotStopAnswers) {
    Session s = login("patient-player");
    // 300 that never send anything, 300 that send a head one line at a time and never end it.
    std::vector<std::unique_ptr<RawSocket>> crowd;
    for (int i = 0; i < 600; ++i) {
        crowd.push_back(std::make_unique<RawSocket>(server.port()));
        if (i % 2 == 1) crowd.back()->send("GET /qeno/game/api/pass HTTP/1.1\r\n");
    }
    std::vector<double> millis;
    for (int round = 0; round < 30; ++round) {
        for (size_t i = 1; i < crowd.size(); i += 2) crowd[i]->send("X-Slow: " + std::to_string(round) + "\r\n");
        auto started = std::chrono::steady_clock::now();
        Reply reply = userInfo(s);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        ASSERT_EQ(reply.code(), 200) << "round " << round;
    }
    std::sort(millis.begin(), millis.end());
    EXPECT_LT(millis[millis.size() / 2], 100.0) << "median answer time";
    EXPECT_LT(millis.back(), 1000.0) << "slowest answer time";
}

TEST_F(HostileClients, AHeadTrickledForeverIsCutOff) {
    RawSocket slow(server.port());
    slow.send("GET /qeno/game/api/pass HTTP/1.1\r\n");
    auto started = std::chrono::steady_clock::now();
    // A line every half second keeps any idle timer from firing; the head's deadline does.
    while (!slow.closedByPeer() && std::chrono::steady_clock::now() - started < 15s) {
        slow.send("X-Slow: 1\r\n");
        slow.readAll(500ms);
    }
    EXPECT_TRUE(slow.closedByPeer());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 9s);
}

// Shorter deadlines set by the operator are the ones kept, for each step of an exchange.
TEST_F(HostileClients, ShorterDeadlinesAreHonoured) {
    server.stop();
    config.idleTimeout = 400ms;
    config.headTimeout = 400ms;
    config.bodyTimeout = 400ms;
    ASSERT_TRUE(server.start(config));
    struct Case {
        const char* step;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"idle", ""},
        {"head", "GET /brev/apk/api/update HTTP/1.1\r\nHost: x\r\n"},
        {"body", "POST /qeno/game/api/user/info HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nuid=1"},
    };
    for (const Case& c : cases) {
        RawSocket socket(server.port());
        ASSERT_TRUE(socket.connected()) << c.step;
        auto started = std::chrono::steady_clock::now();
        if (!c.sent.empty()) socket.send(c.sent);
        // Well short of every default deadline (5 s and 10 s).
        socket.readAll(3000ms);
        auto took = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(socket.closedByPeer()) << c.step;
        EXPECT_GE(took, 300ms) << c.step << " closed before its deadline";
        EXPECT_LT(took, 2500ms) << c.step;
    }
}

TEST(ConnectionCaps, ConnectionsPastTheCapOfOneAddressAreClosedAtOnce) {
    TempFolder folder;
    ServerConfig config;
    config.dbPath = (folder.path() / "service.db").string();
    config.maxConnectionsPerAddress = 4;
    config.threads = 1;
    GameServer server;
    ASSERT_TRUE(server.start(config)) << server.lastError();
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawSocket>(server.port()));
    // Let the service take the first four before the fifth comes.
    held.back()->readAll(200ms);
    RawSocket excess(server.port());
    excess.send("GET /qeno/game/api/pass HTTP/1.1\r\nHost: x\r\n\r\n");
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(excess.readAll(2000ms), "");
    EXPECT_TRUE(excess.closedByPeer());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // Another address is not held up by the first one's crowd.
    RawSocket other(server.port(), "127.0.0.2");
    other.send("GET /qeno/game/api/pass HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusLine(other.readAll(2000ms)), "HTTP/1.1 400 Bad Request");
}

struct FramingCase {
    const char* name;
    std::string request;
    const char* status;
};

std::string chunked(const std::string& body, size_t piece) {
    std::string out;
    char size[16];
    for (size_t at = 0; at < body.size(); at += piece) {
        std::string part = body.substr(at, piece);
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

const std::string kCoinHead = "POST /qeno/game/api/recharge/coin?uid=1&token=x HTTP/1.1\r\nHost: x\r\n";

const std::vector<FramingCase> kFramings = {
    {"a chunked body of 4 MiB", kCoinHead + "Transfer-Encoding: chunked\r\n\r\n" +
                                    chunked(std::string(4 << 20, ' '), 64 * 1024),
     "HTTP/1.1 413 Content Too Large"},
    {"a chunked JSON nested a million deep",
     kCoinHead + "Transfer-Encoding: chunked\r\n\r\n" + chunked(std::string(1'000'000, '[') + "1", 32 * 1024),
     "HTTP/1.1 413 Content Too Large"},
    {"a length above the limit", kCoinHead + "Content-Length: 100000\r\n\r\n", "HTTP/1.1 413 Content Too Large"},
    {"two lengths that disagree", kCoinHead + "Content-Length: 2\r\nContent-Length: 30\r\n\r\n{}",
     "HTTP/1.1 400 Bad Request"},
    {"a length and chunks at once", kCoinHead + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
     "HTTP/1.1 400 Bad Request"},
    {"a header line without a colon", kCoinHead + "NoColonHere\r\nContent-Length: 2\r\n\r\n{}",
     "HTTP/1.1 400 Bad Request"},
};

TEST_F(HostileClients, BodiesAndFramingsOutsideTheRulesAreRefused) {
    for (const FramingCase& c : kFramings) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusLine(exchange(c.request, 5000ms)), c.status);
    }
    // And the service still answers.
    EXPECT_EQ(login("after-the-framings").uid.empty(), false);
}

TEST_F(HostileClients, ABadFieldNameIsBadInputWithNoInternalText) {
    std::vector<std::string> lines;
    ServerLog::Sink previous = ServerLog::setSink([&lines](const std::string& line) { lines.push_back(line); });
    std::string answer =
        exchange("GET /qeno/game/api/log/login?%FF%FE=1&%FF%FE=2 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    Reply again = get("/qeno/game/api/log/login?hsman=%FF&hsman=%FF");
    ServerLog::setSink(previous);
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 400 Bad Request");
    std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << body;
    EXPECT_EQ(parsed["code"], 400);
    // The fault this used to raise named the JSON library's exception in a header.
    for (const char* internal : {"[json.", "exception", "EXCEPTION", "type_error", "invalid UTF-8"}) {
        EXPECT_EQ(answer.find(internal), std::string::npos) << internal << " in " << answer;
    }
    EXPECT_EQ(again.status, 400);
    EXPECT_TRUE(lines.empty()) << "bad input is no fault of the service: " << lines.front();
}

TEST_F(HostileClients, HeadNeverChangesAnything) {
    Session s = login("header-only");
    ASSERT_EQ(subPower(s).code(), 200);
    ASSERT_EQ(addCoin(s, 0, "game pass").code(), 200);
    auto head = client->Head(("/qeno/game/api/pass/save?num=2&" + s.auth()).c_str());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 405);
    EXPECT_EQ(head->get_header_value("Allow"), "GET");
    // A path the service has is told apart from one it does not, by what it takes.
    struct Case {
        const char* path;
        int status;
        const char* allow;
    };
    for (const Case& c : {Case{"/qeno/game/api/buy", 405, "POST"}, Case{"/qeno/game/api/user/info", 405, "POST"},
                          Case{"/qeno/game/api/no/such/path", 404, ""}}) {
        auto answer = client->Head((std::string(c.path) + "?" + s.auth()).c_str());
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, c.status) << c.path;
        EXPECT_EQ(answer->get_header_value("Allow"), c.allow) << c.path;
    }
    EXPECT_EQ(get("/qeno/game/api/pass?" + s.auth()).data(), 1);
    // The won battle still raises the level once, by the game's own GET.
    EXPECT_EQ(passSave(s, 2).data(), 2);
}

TEST_F(HostileClients, LogLinesCarryNoRawControlBytes) {
    server.stop();
    config.logRequests = true;
    ASSERT_TRUE(server.start(config));
    std::vector<std::string> lines;
    ServerLog::Sink previous = ServerLog::setSink([&lines](const std::string& line) { lines.push_back(line); });
    exchange(std::string("GET /qeno/\x1b[2J%00evil\x01 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    ServerLog::setSink(previous);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        for (unsigned char c : line) EXPECT_FALSE(c < 0x20 || c == 0x7f) << line;
    }
}

// Each reward the wire allows is taken after the play that earns it, and its repeat is not.
TEST_F(HostileClients, FarmingLoopsAreRefusedAfterTheirFirstLegitimateUse) {
    Session s = login("farmer");
    // A battle: one reward.
    ASSERT_EQ(subPower(s).code(), 200);
    EXPECT_EQ(addCoin(s, 400, "game pass").code(), 200);
    EXPECT_EQ(addPower(s, 5, "game pass").code(), 200);
    EXPECT_EQ(passSave(s, 2).code(), 200);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(addCoin(s, 400, "game pass").status, 403);
        EXPECT_EQ(addPower(s, 5, "game pass").status, 403);
        EXPECT_EQ(passSave(s, 3).status, 403);
        EXPECT_EQ(addCoin(s, 4800, "sign add").code(), i < 2 ? 200 : 403) << i;
        EXPECT_EQ(addCoin(s, 400, "auto add").code(), 200);
    }
    // Two sign-ins, the battle's 400 and no accrual: nothing else came in.
    EXPECT_EQ(coinOf(s), 60 + 400 + 2 * 4800);
    EXPECT_EQ(get("/qeno/game/api/pass?" + s.auth()).data(), 2);
}

TEST_F(HostileClients, ManyRangesOfAPackageAnswerItOnceAtMost) {
    server.stop();
    std::filesystem::path packages = folder.path() / "packages";
    std::filesystem::create_directory(packages);
    std::ofstream(packages / "game_2.apk", std::ios::binary) << std::string(1 << 20, 'p');
    config.packagesDir = packages.string();
    ASSERT_TRUE(server.start(config));
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 100; ++i) ranges += ",0-";
    std::string answer = exchange("GET /brev/apk/api/download/game_2.apk HTTP/1.1\r\nHost: x\r\nRange: " + ranges +
                                      "\r\nConnection: close\r\n\r\n",
                                  5000ms);
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_LT(answer.size(), (1u << 20) + 1024u);
    EXPECT_GT(answer.size(), 1u << 20);
}

}  // namespace
}  // namespace velmora::server::testing
