// Several velmora-server processes on one PostgreSQL database, as behind a load balancer:
// clients spread over them buy and add gold on shared accounts, and afterwards every
// balance equals its ledger and what the clients were told; one request id sent to two
// processes at once is applied once.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "game_client.h"
#include "server/child_server.h"
#include "server/ledger_audit.h"
#include "server/pg_connection.h"
#include "support/pg_test_cluster.h"

namespace velmora::server::testing {
namespace {

using velmora::testing::PgTestCluster;

constexpr int kProcesses = 3;
constexpr int kClients = 16;
constexpr int kAccounts = 4;
constexpr int kRounds = 25;
// "buy gold", the smallest package: the one credit with no play or time behind it, which
// these servers take unverified, as the embedded service does.
constexpr int64_t kAdded = 7000;
constexpr const char* kBuyGold = "buy gold";
constexpr int64_t kWeaponPrice = 300;
// A request whose answer was lost is sent again with its id, at most this often.
constexpr int kSends = 20;

class ServerProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgTestCluster::available()) GTEST_SKIP() << PgTestCluster::kMissing;
        cluster = std::make_unique<PgTestCluster>();
        ASSERT_TRUE(cluster->running()) << cluster->error();
    }

    // Starts n servers on the cluster and returns their ports.
    std::vector<int> startServers(int n) {
        std::vector<int> ports;
        for (int i = 0; i < n; ++i) {
            auto& child = children.emplace_back(
                std::make_unique<ChildServer>(std::vector<std::string>{"--port", "0", "--db", cluster->uri(),
                                                                      "--accept-unverified-payments"}));
            std::optional<int> port = child->port();
            if (!port) {
                ADD_FAILURE() << "server " << i << " did not start: " << cluster->log();
                return {};
            }
            ports.push_back(*port);
        }
        return ports;
    }

    // Every (request id, gold after) the ledger holds for changes that carried an id.
    std::map<std::string, int64_t> goldBookedPerRequest() {
        PgConnection db(cluster->uri());
        PgResult rows = db.exec(
            "SELECT request_id, balance_after FROM ledger WHERE currency = 'coin' AND request_id IS NOT NULL");
        std::map<std::string, int64_t> booked;
        for (int r = 0; r < rows.rows(); ++r) {
            bool fresh = booked.emplace(rows.text(r, 0), rows.int64(r, 1)).second;
            EXPECT_TRUE(fresh) << "request " << rows.text(r, 0) << " booked gold twice";
        }
        return booked;
    }

    std::unique_ptr<PgTestCluster> cluster;
    std::vector<std::unique_ptr<ChildServer>> children;
};

TEST_F(ServerProcesses, ClientsSpreadOverThreeServersKeepEveryBalanceOnItsLedger) {
    std::vector<int> ports = startServers(kProcesses);
    ASSERT_EQ(ports.size(), static_cast<size_t>(kProcesses));
    // A login hands out a new token and ends the old one, so each account logs in once and
    // its clients share the token, on whichever server they reach.
    std::vector<Session> accounts;
    {
        GameClient setup;
        for (int a = 0; a < kAccounts; ++a) accounts.push_back(setup.login(ports[a % kProcesses], "shared-" + std::to_string(a)));
    }
    for (const Session& s : accounts) ASSERT_FALSE(s.uid.empty());

    std::atomic<int64_t> added[kAccounts] = {};
    std::atomic<int64_t> spent[kAccounts] = {};
    std::mutex toldMutex;
    std::map<std::string, int64_t> told;  // request id -> gold the client was told
    std::atomic<int> unanswered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            GameClient game;
            const int a = c % kAccounts;
            const Session& s = accounts[static_cast<size_t>(a)];
            int turn = c;
            // Each request goes to the next server; a resend goes to yet another one.
            auto send = [&](auto&& call) {
                for (int attempt = 0; attempt < kSends; ++attempt) {
                    Answer answer = call(ports[static_cast<size_t>(turn++ % kProcesses)]);
                    if (answer.status == 200) return answer;
                }
                ++unanswered;
                return Answer{};
            };
            for (int round = 0; round < kRounds; ++round) {
                std::string addId = "c" + std::to_string(c) + "-add-" + std::to_string(round);
                Answer add = send([&](int port) { return game.addCoin(port, s, kAdded, kBuyGold, addId); });
                if (add.done()) {
                    added[a] += kAdded;
                    std::lock_guard<std::mutex> lock(toldMutex);
                    told[addId] = add.body["data"].get<int64_t>();
                }
                std::string buyId = "c" + std::to_string(c) + "-buy-" + std::to_string(round);
                Answer buy = send([&](int port) { return game.buy(port, s, "weapon02", kWeaponPrice, buyId); });
                if (buy.done()) {
                    spent[a] += kWeaponPrice;
                    std::lock_guard<std::mutex> lock(toldMutex);
                    told[buyId] = buy.body["data"].get<int64_t>();
                }
            }
        });
    }
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(unanswered.load(), 0);

    GameClient check;
    for (int a = 0; a < kAccounts; ++a) {
        for (int p = 0; p < kProcesses; ++p) {
            EXPECT_EQ(check.coin(ports[static_cast<size_t>(p)], accounts[static_cast<size_t>(a)]),
                      60 + added[a] - spent[a])
                << "account " << a << " as server " << p << " sees it";
        }
    }
    std::map<std::string, int64_t> booked = goldBookedPerRequest();
    EXPECT_EQ(booked.size(), told.size()) << "every applied change and nothing else is booked";
    for (const auto& [id, gold] : told) {
        auto found = booked.find(id);
        ASSERT_NE(found, booked.end()) << id << " was answered but not booked";
        EXPECT_EQ(found->second, gold) << id;
    }
    LedgerAuditResult audit = LedgerAudit::run(cluster->uri());
    EXPECT_EQ(audit.accounts, kAccounts);
    for (const LedgerMismatch& m : audit.mismatches) {
        ADD_FAILURE() << "uid " << m.uid << " " << m.currency << " balance " << m.balance << " ledger " << m.ledgerSum;
    }
    std::printf("ledger check: %lld accounts, %lld rows, %zu answered changes, %zu mismatches\n",
                static_cast<long long>(audit.accounts), static_cast<long long>(audit.ledgerRows), told.size(),
                audit.mismatches.size());
}

TEST_F(ServerProcesses, OneRequestIdAtTwoServersAtOnceIsAppliedOnce) {
    constexpr int kTwins = 20;
    std::vector<int> ports = startServers(2);
    ASSERT_EQ(ports.size(), 2u);
    GameClient setup;
    Session s = setup.login(ports[0], "twin");
    ASSERT_FALSE(s.uid.empty());
    for (int i = 0; i < kTwins; ++i) {
        const std::string id = "twin-" + std::to_string(i);
        Answer answers[2];
        std::latch ready(2);
        std::vector<std::thread> pair;
        for (int side = 0; side < 2; ++side) {
            pair.emplace_back([&, side] {
                GameClient game;
                game.coin(ports[static_cast<size_t>(side)], s);  // connected before the race starts
                ready.arrive_and_wait();
                answers[side] = game.addCoin(ports[static_cast<size_t>(side)], s, kAdded, kBuyGold, id);
            });
        }
        for (std::thread& t : pair) t.join();
        ASSERT_TRUE(answers[0].done()) << answers[0].body.dump();
        ASSERT_TRUE(answers[1].done()) << answers[1].body.dump();
        EXPECT_EQ(answers[0].body, answers[1].body) << "both servers answer what the one change did";
        EXPECT_EQ(answers[0].body["data"], 60 + kAdded * (i + 1));
    }
    EXPECT_EQ(setup.coin(ports[1], s), 60 + kAdded * kTwins);

    // A retry that lands on the other server after gold moved gets the first answer back.
    Answer first = setup.buy(ports[0], s, "weapon01", 200, "moved-on");
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(setup.addCoin(ports[0], s, kAdded, kBuyGold, "").done());
    Answer retry = setup.buy(ports[1], s, "weapon01", 200, "moved-on");
    EXPECT_EQ(retry.body, first.body);
    EXPECT_EQ(setup.coin(ports[1], s), 60 + kAdded * (kTwins + 1) - 200);

    std::map<std::string, int64_t> booked = goldBookedPerRequest();
    for (int i = 0; i < kTwins; ++i) EXPECT_EQ(booked.count("twin-" + std::to_string(i)), 1u);
    EXPECT_TRUE(LedgerAudit::run(cluster->uri()).mismatches.empty());
}

}  // namespace
}  // namespace velmora::server::testing
