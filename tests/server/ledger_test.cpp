// The books: after many clients buy and add at once, every balance equals the sum of its
// ledger rows and no gold went negative; and the audit does notice books that disagree.
#include "server/ledger_audit.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "both_stores.h"

namespace velmora::server::testing {
namespace {

// Every reading moves time on by a quarter of an hour, so each collection of accrued gold
// finds the full 200 gold of level 1 accrued whichever client comes first.
class RushingClock : public ServerClock {
public:
    explicit RushingClock(int64_t start) : now_(start) {}
    // fetch_add returns the value before the step, so the first reading is the start itself and
    // the second is 900,000 ms later. The counter is atomic because several service threads may
    // read the clock at once, and mutable because reading is a const operation here.
    int64_t nowMillis() const override { return now_.fetch_add(kStep); }

private:
    static constexpr int64_t kStep = 15 * 60 * 1000;
    mutable std::atomic<int64_t> now_;
};

using Ledger = BothStores;

// The service reads this clock instead of the fixture's manual one, so moving the manual clock
// would change nothing in these tests.
class ConcurrentLedger : public BothStores {
protected:
    std::shared_ptr<ServerClock> serviceClock() override { return std::make_shared<RushingClock>(kStartMillis); }
};

// Six accounts with three clients each make 18 threads, and 40 rounds each give 720 additions and
// 720 purchase attempts.
constexpr int kAccounts = 6;
constexpr int kClientsPerAccount = 3;
constexpr int kRoundsPerClient = 40;
constexpr time_t kPatientSeconds = 60;

TEST_P(ConcurrentLedger, PurchasesAndAdditionsKeepEveryBalanceOnItsLedger) {
    std::vector<Session> sessions;
    // All logins finish before a client thread starts. The vector is not changed after that, so
    // the threads can read it without a lock.
    for (int i = 0; i < kAccounts; ++i) sessions.push_back(login("crowd-" + std::to_string(i)));

    // The three clients of an account share its counters, hence the atomics. They hold what the
    // service confirmed, to be compared with its books at the end.
    std::atomic<int64_t> added[kAccounts] = {};
    std::atomic<int64_t> spent[kAccounts] = {};
    std::atomic<int> bought[kAccounts] = {};
    std::atomic<int> failures{0};
    std::mutex firstFailureMutex;
    std::string firstFailure;
    // Counts every failure but keeps the text of the first only. The mutex guards the string,
    // which several threads may try to set together.
    auto noteFailure = [&](const httplib::Result& result) {
        ++failures;
        std::lock_guard<std::mutex> lock(firstFailureMutex);
        if (firstFailure.empty()) {
            firstFailure = result ? "status " + std::to_string(result->status) + " " + result->body
                                  : "transport error " + httplib::to_string(result.error());
        }
    };
    std::vector<std::thread> clients;
    for (int a = 0; a < kAccounts; ++a) {
        for (int c = 0; c < kClientsPerAccount; ++c) {
            // The account index is copied because the loop goes on changing it. Everything else is
            // taken by reference and outlives the threads, which are joined below.
            clients.emplace_back([&, a] {
                // Each thread has a client of its own, so the requests reach the service over
                // separate connections.
                httplib::Client http("127.0.0.1", server.port());
                http.set_keep_alive(true);
                // Correctness, not speed, is tested here: a slow sanitizer build must not time out.
                http.set_read_timeout(kPatientSeconds);
                const Session& s = sessions[a];
                const std::string query = "?" + s.auth() + "&" + kCommonQuery;
                for (int round = 0; round < kRoundsPerClient; ++round) {
                    auto add = http.Post(("/qeno/game/api/recharge/coin" + query).c_str(),
                                         R"({"price":200,"remark":"auto add"})", "application/json;charset=UTF-8");
                    if (add && add->status == 200) {
                        added[a] += 200;
                    } else {
                        noteFailure(add);
                    }
                    // Costs more than one addition, so some purchases meet too little gold.
                    auto buy = http.Post(("/qeno/game/api/buy" + query).c_str(),
                                         R"({"gameItem":"weapon02","price":300,"num":1})",
                                         "application/json;charset=UTF-8");
                    nlohmann::json answer = buy ? nlohmann::json::parse(buy->body, nullptr, false) : nlohmann::json();
                    if (!buy || buy->status != 200) {
                        // HTTP 200 with another code in the body is a refused purchase: it is
                        // neither a failure nor money spent. A client alone on its account would
                        // have 60 + 200 = 260 gold in its first round, too little for 300, and 460
                        // in its second, which leaves 160 after buying.
                        noteFailure(buy);
                    } else if (answer["code"] == 200) {
                        spent[a] += 300;
                        ++bought[a];
                    }
                }
            });
        }
    }
    for (std::thread& t : clients) t.join();
    // Counters are compared only after the join, when no request is still under way.
    EXPECT_EQ(failures.load(), 0) << firstFailure;

    for (int a = 0; a < kAccounts; ++a) {
        // 60 is the opening gold. With 120 additions and 70 purchases, the balance would have to
        // be 60 + 24000 - 21000 = 3060.
        EXPECT_EQ(coinOf(sessions[a]), 60 + added[a] - spent[a]) << "account " << a;
        Reply loot = get("/qeno/game/api/get/loot?" + sessions[a].auth());
        // Each purchase asks for one piece, so the number owned equals the number of purchases
        // that went through.
        EXPECT_EQ(loot.data()[1]["num"], bought[a].load());
    }
    LedgerAuditResult audit = LedgerAudit::run(config.dbPath);
    EXPECT_EQ(audit.accounts, kAccounts);
    // Every mismatch is reported as its own failure, so one run shows all the accounts that
    // disagree.
    for (const LedgerMismatch& m : audit.mismatches) {
        ADD_FAILURE() << "uid " << m.uid << " " << m.currency << " balance " << m.balance << " ledger " << m.ledgerSum;
    }
}

TEST_P(Ledger, EveryRowNamesItsRequest) {
    Session s = login("booked");
    ASSERT_EQ(addCoin(s, 800, "sign add", {{"X-Request-Id", "r-1"}}).code(), 200);
    auto rows = sql(
        "SELECT path, remark, amount, balance_after, request_id, time_ms FROM ledger WHERE uid = $1 AND currency = 'coin' "
        "ORDER BY id",
        {s.uid});
    // The opening gold has a row too. Without it the rows would add up to 60 less than the
    // balance.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "open");
    EXPECT_EQ(rows[0][2], "60");
    EXPECT_EQ(rows[1][0], "/qeno/game/api/recharge/coin");
    EXPECT_EQ(rows[1][1], "sign add");
    EXPECT_EQ(rows[1][2], "800");
    EXPECT_EQ(rows[1][3], "860");
    EXPECT_EQ(rows[1][4], "r-1");
    // The manual clock is not moved in this test, so the row carries the start time exactly.
    EXPECT_EQ(rows[1][5], std::to_string(kStartMillis));
}

TEST_P(Ledger, AuditFindsABalanceChangedBehindTheLedgersBack) {
    Session s = login("tampered");
    ASSERT_EQ(addCoin(s, 800, "sign add").code(), 200);
    // The audit must be content first, so that the mismatch found later can come only from the
    // update below.
    ASSERT_TRUE(LedgerAudit::run(config.dbPath).mismatches.empty());
    // Raises the balance from 860 to 861 without a ledger row, while the rows still add up to 60 +
    // 800.
    sql("UPDATE accounts SET coin = coin + 1 WHERE uid = $1", {s.uid});
    LedgerAuditResult audit = LedgerAudit::run(config.dbPath);
    ASSERT_EQ(audit.mismatches.size(), 1u);
    EXPECT_EQ(audit.mismatches[0].currency, "coin");
    EXPECT_EQ(audit.mismatches[0].balance, 861);
    EXPECT_EQ(audit.mismatches[0].ledgerSum, 860);
}

VELMORA_ON_BOTH_STORES(ConcurrentLedger);
VELMORA_ON_BOTH_STORES(Ledger);

}  // namespace
}  // namespace velmora::server::testing
