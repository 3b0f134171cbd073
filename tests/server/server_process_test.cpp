// velmora-server as its own process: bad arguments are named and exit with 2, and the
// accounts survive a kill of the process.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>
#include <vector>

#include "child_server.h"
#include "server/cli_options.h"
#include "server/ledger_audit.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

TEST(CliOptions, ReadsEveryOption) {
    // --log-requests stands alone without a value, so the option after it must still be read as an
    // option.
    CliResult r = CliOptions::parse({"--port", "0", "--bind", "0.0.0.0", "--db", "/tmp/a.db", "--latest-version",
                                     "1.2.3", "--packages", "/srv/apk", "--threads", "8", "--log-requests",
                                     "--idle-timeout-ms", "1500", "--head-timeout-ms", "2500", "--body-timeout-ms",
                                     "3500"});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.config.port, 0);
    EXPECT_EQ(r.config.bind, "0.0.0.0");
    EXPECT_EQ(r.config.dbPath, "/tmp/a.db");
    EXPECT_EQ(r.config.latestVersion, "1.2.3");
    EXPECT_EQ(r.config.packagesDir, "/srv/apk");
    EXPECT_EQ(r.config.threads, 8u);
    EXPECT_TRUE(r.config.logRequests);
    EXPECT_EQ(r.config.idleTimeout.count(), 1500);
    EXPECT_EQ(r.config.headTimeout.count(), 2500);
    EXPECT_EQ(r.config.bodyTimeout.count(), 3500);
    // An empty argument list is valid and leaves the defaults, checked here in milliseconds.
    CliResult defaults = CliOptions::parse({});
    EXPECT_EQ(defaults.config.bind, "127.0.0.1") << "only loopback unless asked";
    EXPECT_EQ(defaults.config.idleTimeout.count(), 5000);
    EXPECT_EQ(defaults.config.headTimeout.count(), 5000);
    EXPECT_EQ(defaults.config.bodyTimeout.count(), 10000);
}

TEST(CliOptions, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    // 70000 is above the highest TCP port, 65535, and a lone --port lacks its value. 999999999 ms
    // is more than eleven days, too long for a body timeout, and "5s" is refused because the value
    // must be a bare number.
    const std::vector<Case> cases = {
        {{"--port", "http"}, "--port"},       {{"--port", "70000"}, "--port"},  {{"--port", "-1"}, "--port"},
        {{"--port"}, "--port"},               {{"--bind", "localhost;rm"}, "--bind"},
        {{"--db", ""}, "--db"},               {{"--latest-version", "../x"}, "--latest-version"},
        {{"--threads", "0"}, "--threads"},    {{"--verbose"}, "--verbose"},
        {{"--idle-timeout-ms", "0"}, "--idle-timeout-ms"}, {{"--head-timeout-ms", "5s"}, "--head-timeout-ms"},
        {{"--body-timeout-ms", "999999999"}, "--body-timeout-ms"},
    };
    for (const Case& c : cases) {
        CliResult r = CliOptions::parse(c.arguments);
        // The check must stop the test here, because the next line reads the error text, which
        // exists only if parsing failed.
        ASSERT_TRUE(r.error) << c.named;
        EXPECT_NE(r.error->find(c.named), std::string::npos) << *r.error;
    }
}

TEST(ServerProcess, BadArgumentExitsWithTwo) {
    ChildServer child({"--port", "not-a-port"});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.waitExit(), 2);
}

// Killed while many purchases are being written together: every purchase that was answered
// is in the books afterwards, and the books balance.
TEST(ServerProcess, AKillUnderLoadLosesNoAnsweredChange) {
    TempFolder folder;
    std::string db = (folder.path() / "service.db").string();
    constexpr int kClients = 6;
    constexpr int kStartGold = 60;
    constexpr int kPackage = 7000;
    // Each client thread writes only its own Player and the main thread reads them after the join,
    // so the plain int needs no atomic.
    struct Player {
        std::string uid, token;
        int answered = 0;
    };
    // Sized in full before the threads start, because growing the vector later would move the
    // elements they hold references to.
    std::vector<Player> players(kClients);
    {
        // The flag lets the "buy gold" additions through, as a service run on its own refuses
        // unverified payments. The second service below only reads balances and does without it.
        ChildServer first({"--port", "0", "--db", db, "--threads", "8", "--accept-unverified-payments"});
        std::optional<int> port = first.port();
        // This must come before the threads are made. Leaving the test while a thread is still
        // joinable would end the whole test program, which is also why the check on the purchase
        // count waits until after the join.
        ASSERT_TRUE(port);
        std::atomic<int> purchases{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&, i] {
                httplib::Client http("127.0.0.1", *port);
                auto login = http.Post("/qeno/game/api/autoLogin", "ukey=buyer-" + std::to_string(i) + "&" + kCommonQuery,
                                       "application/x-www-form-urlencoded");
                // A client that cannot log in leaves its uid empty, and the check after the
                // restart reports that.
                if (!login || login->status != 200) return;
                nlohmann::json data = nlohmann::json::parse(login->body)["data"];
                Player& p = players[static_cast<size_t>(i)];
                p.uid = data["uid"];
                p.token = data["token"];
                std::string query = "?uid=" + p.uid + "&token=" + p.token + "&" + kCommonQuery;
                // The loop has no end of its own: it stops when a request fails, which the kill
                // brings about. Joining the threads before the signal would wait forever on a
                // healthy service.
                while (true) {
                    auto add = http.Post(("/qeno/game/api/recharge/coin" + query).c_str(),
                                         R"({"price":7000,"remark":"buy gold"})", "application/json;charset=UTF-8");
                    if (!add || add->status != 200) return;
                    // Counted only once the answer has arrived, so the number never runs ahead of
                    // what the service promised.
                    ++p.answered;
                    ++purchases;
                }
            });
        }
        auto from = std::chrono::steady_clock::now();
        // Waits until 200 purchases are answered so that the kill lands under load. The ten-second
        // limit keeps a stalled service from hanging the test, and the count check below then
        // fails it.
        while (purchases < 200 && std::chrono::steady_clock::now() - from < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        first.signal(SIGKILL);
        for (std::thread& t : clients) t.join();
        // A death by signal is reported the way a shell does it, 128 plus the signal number, so
        // 137 for SIGKILL.
        EXPECT_EQ(first.waitExit(), 128 + SIGKILL);
        ASSERT_GE(purchases, 200);
    }
    // Same database, but again a free port, so the clients must ask for the new number.
    ChildServer second({"--port", "0", "--db", db});
    std::optional<int> port = second.port();
    ASSERT_TRUE(port);
    httplib::Client http("127.0.0.1", *port);
    for (const Player& p : players) {
        ASSERT_FALSE(p.uid.empty());
        auto info = http.Post("/qeno/game/api/user/info", "uid=" + p.uid + "&token=" + p.token + "&" + kCommonQuery,
                              "application/x-www-form-urlencoded");
        ASSERT_TRUE(info);
        int64_t coin = nlohmann::json::parse(info->body)["data"]["coin"];
        // With 50 answered additions this is 60 + 350000 = 350060, and the balance may be that or
        // 357060. The gap is at most one package because each client waits for an answer before it
        // sends again. The multiplication is done in 64 bits.
        int64_t told = kStartGold + int64_t{kPackage} * p.answered;
        // The one purchase on its way at the kill may have been committed without its answer.
        EXPECT_TRUE(coin == told || coin == told + kPackage) << "uid " << p.uid << ": " << coin << " after " << p.answered;
    }
    // The service is stopped before the audit, so nothing writes to the database while the books
    // are added up.
    second.signal(SIGTERM);
    EXPECT_EQ(second.waitExit(), 0);
    EXPECT_TRUE(LedgerAudit::run(db).mismatches.empty());
}

TEST(ServerProcess, AccountsSurviveAKill) {
    TempFolder folder;
    std::string db = (folder.path() / "service.db").string();
    // Declared outside the block because they are needed again after the first process is gone.
    std::string uid, token;
    {
        ChildServer first({"--port", "0", "--db", db});
        ASSERT_TRUE(first.started());
        std::optional<int> port = first.port();
        ASSERT_TRUE(port);
        httplib::Client http("127.0.0.1", *port);
        auto login = http.Post("/qeno/game/api/autoLogin", "ukey=survivor&" + kCommonQuery,
                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        nlohmann::json data = nlohmann::json::parse(login->body)["data"];
        uid = data["uid"];
        token = data["token"];
        std::string query = "?uid=" + uid + "&token=" + token + "&" + kCommonQuery;
        auto add = http.Post(("/qeno/game/api/recharge/coin" + query).c_str(), R"({"price":4800,"remark":"sign add"})",
                             "application/json;charset=UTF-8");
        ASSERT_TRUE(add);
        // 60 opening gold plus 4800.
        ASSERT_EQ(nlohmann::json::parse(add->body)["data"], 4860);
        // A won battle: the stamina spend, its gold, then the level.
        ASSERT_TRUE(http.Post(("/qeno/game/api/subPower?&uid=" + uid + "&token=" + token).c_str(), "5",
                              "application/json;charset=UTF-8"));
        // A battle gold of 0 keeps the balance at 4860, the figure expected again after the
        // restart.
        ASSERT_TRUE(http.Post(("/qeno/game/api/recharge/coin" + query).c_str(), R"({"price":0,"remark":"game pass"})",
                              "application/json;charset=UTF-8"));
        auto level = http.Get(("/qeno/game/api/pass/save" + query + "&num=2").c_str());
        ASSERT_TRUE(level);
        ASSERT_EQ(level->status, 200) << level->body;
        // SIGKILL cannot be caught, so the process gets no chance to save anything on its way out.
        // Whatever the second one finds was already in the database.
        first.signal(SIGKILL);
        EXPECT_EQ(first.waitExit(), 128 + SIGKILL);
    }
    ChildServer second({"--port", "0", "--db", db});
    std::optional<int> port = second.port();
    ASSERT_TRUE(port);
    httplib::Client http("127.0.0.1", *port);
    // The token handed out before the crash still works.
    auto info = http.Post("/qeno/game/api/user/info", "uid=" + uid + "&token=" + token + "&" + kCommonQuery,
                          "application/x-www-form-urlencoded");
    ASSERT_TRUE(info);
    EXPECT_EQ(nlohmann::json::parse(info->body)["data"]["coin"], 4860);
    auto pass = http.Get(("/qeno/game/api/pass?uid=" + uid + "&token=" + token).c_str());
    ASSERT_TRUE(pass);
    // The level saved just before the kill.
    EXPECT_EQ(nlohmann::json::parse(pass->body)["data"], 2);
    // Logging in with the same key must find the existing account. A different uid would mean that
    // a new one had been opened.
    auto again = http.Post("/qeno/game/api/autoLogin", "ukey=survivor&" + kCommonQuery,
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(again);
    EXPECT_EQ(nlohmann::json::parse(again->body)["data"]["uid"], uid);
    second.signal(SIGTERM);
    EXPECT_EQ(second.waitExit(), 0) << "a polite stop ends cleanly";
}

}  // namespace
}  // namespace velmora::server::testing
