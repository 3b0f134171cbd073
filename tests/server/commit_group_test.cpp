// Changes that wait for the SQLite writer together share one commit: one that fails, or
// whose token is not its account's, is rolled back alone, and every caller returns only
// once its change is committed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/api_error.h"
#include "server/secure_token.h"
#include "server/sqlite_account_store.h"
#include "server/sqlite_commit_group.h"
#include "server/sqlite_connection.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

using namespace std::chrono_literals;

int64_t rowCount(SqliteConnection& db, int64_t id) {
    SqliteQuery q = db.query("SELECT count(*) FROM moves WHERE id = ?");
    q.bind(1, id);
    q.step();
    return q.int64(0);
}

TEST(CommitGroup, AFailedChangeInAGroupIsUndoneAloneAndTheOthersCommitTogether) {
    TempFolder folder;
    std::string path = (folder.path() / "group.db").string();
    SqliteConnection writer(path);
    writer.exec("CREATE TABLE moves (id INTEGER PRIMARY KEY, amount INTEGER NOT NULL CHECK (amount >= 0))");
    SqliteCommitGroup group(writer);

    // The first change holds the writer until the others are all queued behind it.
    std::atomic<bool> entered{false}, release{false};
    std::thread first([&] {
        group.run([&](SqliteConnection& db) {
            db.query("INSERT INTO moves (id, amount) VALUES (1, 5)").run();
            entered = true;
            while (!release) std::this_thread::sleep_for(1ms);
        });
    });
    while (!entered) std::this_thread::sleep_for(1ms);
    struct Case {
        int64_t id;
        int64_t amount;  // a negative amount breaks the table's check
    };
    const std::vector<Case> cases = {{2, 10}, {3, -1}, {4, 20}, {5, 30}};
    std::vector<int> failed(cases.size(), 0);
    std::vector<std::thread> others;
    for (size_t i = 0; i < cases.size(); ++i) {
        others.emplace_back([&, i] {
            try {
                group.run([&](SqliteConnection& db) {
                    // Two statements, so a failure in the second must undo the first as well.
                    SqliteQuery note = db.query("INSERT INTO moves (id, amount) VALUES (?, 0)");
                    note.bind(1, cases[i].id + 100);
                    note.run();
                    SqliteQuery q = db.query("INSERT INTO moves (id, amount) VALUES (?, ?)");
                    q.bind(1, cases[i].id).bind(2, cases[i].amount);
                    q.run();
                });
            } catch (const StoreError&) {
                failed[i] = 1;
            }
        });
    }
    auto waitedFrom = std::chrono::steady_clock::now();
    while (group.waiting() < cases.size() && std::chrono::steady_clock::now() - waitedFrom < 5s) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(group.waiting(), cases.size()) << "the changes queue while the writer is busy";
    release = true;
    first.join();
    for (std::thread& t : others) t.join();

    EXPECT_EQ(group.commits(), 2u) << "the four queued changes share one commit";
    SqliteConnection reader(path);
    EXPECT_EQ(rowCount(reader, 1), 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        bool refused = cases[i].amount < 0;
        EXPECT_EQ(failed[i], refused ? 1 : 0) << "change " << cases[i].id;
        EXPECT_EQ(rowCount(reader, cases[i].id), refused ? 0 : 1) << "change " << cases[i].id;
        EXPECT_EQ(rowCount(reader, cases[i].id + 100), refused ? 0 : 1) << "the first statement of " << cases[i].id;
    }
}

RuleOutcome addGold(AccountState& state) {
    state.coin += 10;
    RuleOutcome outcome;
    outcome.apply = true;
    outcome.answer.body = {{"code", 200}, {"data", state.coin}};
    return outcome;
}

// A change whose token opens nothing is refused by a plain read: it is answered while the
// writer is busy with another account's change, never queues, and leaves nothing behind.
TEST(CommitGroup, AChangeWithTheWrongTokenIsRefusedWithoutTheWriterAndTheOthersCommitTogether) {
    TempFolder folder;
    SqliteAccountStore store((folder.path() / "service.db").string());
    const std::string token(SecureToken::kTokenHexLength, 'e');
    std::vector<ChangeRequest> changes;
    for (int i = 0; i < 4; ++i) {
        LoginResult account = store.login("key-" + std::to_string(i), SecureToken::digest(token), 1000);
        // The third comes with a token that is not its account's.
        changes.push_back(ChangeRequest{account.uid, "/qeno/game/api/recharge/coin", "test", "id-1", 2000,
                                        PresentedToken(i == 2 ? std::string(token.size(), 'f') : token)});
    }

    // The first change holds the writer until released.
    std::atomic<bool> entered{false}, release{false};
    std::thread first([&] {
        store.change(changes[0], [&](AccountState& state) {
            entered = true;
            while (!release) std::this_thread::sleep_for(1ms);
            return addGold(state);
        });
    });
    while (!entered) std::this_thread::sleep_for(1ms);
    try {
        store.change(changes[2], addGold);
        ADD_FAILURE() << "a wrong token was let through";
    } catch (const ApiError& error) {
        EXPECT_EQ(error.status(), 401);
    }
    EXPECT_FALSE(release) << "answered while the writer is still held";

    std::vector<int> statuses(changes.size(), 0);
    std::vector<std::thread> others;
    for (size_t i : {1u, 3u}) others.emplace_back([&, i] { statuses[i] = store.change(changes[i], addGold).status; });
    auto waitedFrom = std::chrono::steady_clock::now();
    while (store.waitingWrites() < 2 && std::chrono::steady_clock::now() - waitedFrom < 5s) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(store.waitingWrites(), 2u) << "the other changes queue while the writer is busy";
    size_t commitsBefore = store.commits();
    release = true;
    first.join();
    for (std::thread& t : others) t.join();

    EXPECT_EQ(store.commits(), commitsBefore + 2) << "the two queued changes share one commit";
    EXPECT_EQ(statuses[1], 200);
    EXPECT_EQ(statuses[3], 200);
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(store.load(changes[i].uid)->coin, i == 2 ? 60 : 70) << i;
    // The refused one left no request id behind: with its own token it applies now.
    changes[2].token = PresentedToken(token);
    EXPECT_EQ(store.change(changes[2], addGold).status, 200);
    EXPECT_EQ(store.load(changes[2].uid)->coin, 70);
}

TEST(CommitGroup, ACommitThatFailsIsTheChangesFaultAndLeavesTheWriterReady) {
    TempFolder folder;
    std::string path = (folder.path() / "group.db").string();
    SqliteConnection writer(path);
    // A deferred foreign key is checked at COMMIT: the change that breaks it fails the
    // commit, and with it every change of the same transaction.
    writer.exec("CREATE TABLE owners (id INTEGER PRIMARY KEY)");
    writer.exec(
        "CREATE TABLE moves (id INTEGER PRIMARY KEY, owner INTEGER REFERENCES owners (id) DEFERRABLE INITIALLY "
        "DEFERRED)");
    SqliteCommitGroup group(writer);
    EXPECT_THROW(group.run([](SqliteConnection& db) { db.query("INSERT INTO moves (id, owner) VALUES (1, 9)").run(); }),
                 StoreError);
    SqliteConnection reader(path);
    EXPECT_EQ(rowCount(reader, 1), 0);
    EXPECT_FALSE(writer.inTransaction()) << "the writer is ready for the next group";
    group.run([](SqliteConnection& db) { db.query("INSERT INTO moves (id, owner) VALUES (2, NULL)").run(); });
    EXPECT_EQ(rowCount(reader, 2), 1);
}

}  // namespace
}  // namespace velmora::server::testing
