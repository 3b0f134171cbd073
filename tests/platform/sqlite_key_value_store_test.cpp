// The profile on disk: typed values that survive a restart, writes that wait for flush,
// hostile keys and values, and what happens to a file that is not a readable profile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <climits>

#include "platform/log.h"
#include "platform/sqlite_key_value_store.h"
#include "temp_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr int kShortBusyMs = 50;

class ProfileStore : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        log::setCapture(true);
    }
    void TearDown() override {
        log::setCapture(false);
        log::setEchoToStderr(true);
    }
    std::unique_ptr<SqliteKeyValueStore> open() { return SqliteKeyValueStore::open(path_, kShortBusyMs); }

    // Runs SQL on the file through a connection of its own, as another program would.
    void rawExec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string why = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << why;
    }

    test::TempFolder folder_;
    std::string path_ = folder_.file("profile.sqlite");
};

TEST_F(ProfileStore, ValuesKeepTheirTypeAcrossARestart) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setBool("b", true);
        store->setInt("i", 1);
        store->setString("s", "1");
        store->setInt("max", INT64_MAX);
        store->setInt("min", INT64_MIN);
        store->setBool("off", false);
        store->setString("empty", "");
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->getBool("b"));
    EXPECT_EQ(store->getInt("i"), 1);
    EXPECT_EQ(store->getString("s"), "1");
    EXPECT_EQ(store->getInt("max"), INT64_MAX);
    EXPECT_EQ(store->getInt("min"), INT64_MIN);
    EXPECT_FALSE(store->getBool("off", true));
    EXPECT_TRUE(store->has("empty"));
    EXPECT_EQ(store->getString("empty", "fallback"), "");
    // A value read as another type than it was written is as good as absent.
    EXPECT_EQ(store->getInt("b", -5), -5);
    EXPECT_FALSE(store->getBool("i", false));
    EXPECT_EQ(store->getString("i", "none"), "none");
    EXPECT_EQ(store->getInt("s", -7), -7);
    EXPECT_FALSE(store->has("never"));
    EXPECT_EQ(store->getInt("never"), 0);
}

TEST_F(ProfileStore, WritesReachTheFileOnlyThroughFlush) {
    {
        auto store = open();
        store->setInt("gold", 100);
        ASSERT_TRUE(store->flush());
        store->setInt("gold", 250);
        store->setString("name", "pilot");
        // Reads see the writes at once, before any flush.
        EXPECT_EQ(store->getInt("gold"), 250);
        EXPECT_EQ(store->pendingWrites(), 2);
    }  // closed without a flush: the pending writes are dropped, not half-saved
    auto store = open();
    EXPECT_EQ(store->getInt("gold"), 100);
    EXPECT_FALSE(store->has("name"));
}

TEST_F(ProfileStore, AKeyRewrittenWithAnotherTypeKeepsOnlyTheLastOne) {
    {
        auto store = open();
        store->setInt("k", 5);
        store->setString("k", "five");
        ASSERT_TRUE(store->flush());
        store->setBool("k", true);
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_TRUE(store->getBool("k"));
    EXPECT_EQ(store->getString("k", "gone"), "gone");
}

TEST_F(ProfileStore, ReadsAreServedFromMemoryAfterOpen) {
    {
        auto store = open();
        store->setInt("gold", 1);
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    rawExec("UPDATE profile_values SET value = 999 WHERE key = 'gold'");
    EXPECT_EQ(store->getInt("gold"), 1);
}

TEST_F(ProfileStore, HostileKeysAndValuesAreStoredAsTheyAre) {
    const std::string hostile[] = {
        "'); DROP TABLE profile_values; --",
        "\" OR 1=1 --",
        std::string("nul\0inside", 10),
        "外星人: 37%",
        "a'b\"c\\d;e",
        "",
    };
    {
        auto store = open();
        for (size_t i = 0; i < std::size(hostile); ++i) {
            store->setString(hostile[i], hostile[(i + 1) % std::size(hostile)]);
        }
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < std::size(hostile); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(store->has(hostile[i]));
        EXPECT_EQ(store->getString(hostile[i]), hostile[(i + 1) % std::size(hostile)]);
    }
    EXPECT_TRUE(store->movedAsideTo().empty());
}

TEST_F(ProfileStore, AFailedFlushSaysSoAndKeepsItsWritesForTheNextOne) {
    auto store = open();
    store->setInt("stamina", 60);
    ASSERT_TRUE(store->flush());
    store->setInt("stamina", 55);
    store->setInt("gold", 10);

    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 2);
    EXPECT_THAT(log::captured(), Contains(HasSubstr("save not started")));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 0);
    store.reset();
    store = open();
    EXPECT_EQ(store->getInt("stamina"), 55);
    EXPECT_EQ(store->getInt("gold"), 10);
}

TEST_F(ProfileStore, TheFileIsKeptInWalMode) {
    auto store = open();
    EXPECT_TRUE(store->flush());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(ProfileStore, ARowOfAnUnknownFormIsLeftUnreadAndTheRestLoads) {
    {
        auto store = open();
        store->setInt("gold", 3);
        ASSERT_TRUE(store->flush());
    }
    // Written by hand: a text-kind row holding a number, a bool-kind row holding text.
    rawExec("INSERT INTO profile_values VALUES ('odd', 2, 5), ('odder', 0, 'yes')");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsideTo().empty());
    EXPECT_EQ(store->getInt("gold"), 3);
    EXPECT_FALSE(store->has("odd"));
    EXPECT_FALSE(store->has("odder"));
    EXPECT_THAT(log::captured(), Contains(HasSubstr("value of odd has an unknown form")));
}

// --- files that are not a readable profile ---------------------------------------------

// Builds a sound store with many rows, then overwrites its pages after the first with
// a pattern, as a failing disk might: the header still says SQLite, the content is rubbish.
void writeDamagedStore(const std::string& path) {
    {
        auto store = SqliteKeyValueStore::open(path, kShortBusyMs);
        for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store->flush());
    }
    std::string bytes = test::readWholeFile(path);
    constexpr size_t kPage = 4096;
    ASSERT_GT(bytes.size(), 3 * kPage);
    for (size_t i = kPage; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
    test::writeWholeFile(path, bytes);
}

struct BrokenFileCase {
    const char* name;
    void (*make)(const std::string& path);
};

const BrokenFileCase kBrokenFiles[] = {
    {"not sqlite at all", [](const std::string& p) { test::writeWholeFile(p, "player=1\ngold=100\n"); }},
    {"damaged pages", writeDamagedStore},
    {"a table of our name with other columns",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE profile_values (name TEXT); INSERT INTO profile_values VALUES ('x')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST_F(ProfileStore, ABrokenFileIsLoggedKeptAsideAndTheStoreStartsEmpty) {
    for (const auto& c : kBrokenFiles) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        log::clearCaptured();
        c.make(path_);
        std::string original = test::readWholeFile(path_);

        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->movedAsideTo(), path_ + ".broken");
        EXPECT_TRUE(test::readWholeFile(path_ + ".broken") == original) << "the broken file was changed";
        EXPECT_FALSE(store->has("key1"));
        EXPECT_THAT(log::captured(), Contains(HasSubstr("kept as " + path_ + ".broken")));

        store->setInt("gold", 7);
        ASSERT_TRUE(store->flush());
        store.reset();
        store = open();
        EXPECT_EQ(store->getInt("gold"), 7);
        EXPECT_TRUE(store->movedAsideTo().empty());
    }
}

TEST_F(ProfileStore, AnEarlierBrokenCopyIsNeverOverwritten) {
    test::writeWholeFile(path_ + ".broken", "first broken file");
    test::writeWholeFile(path_, "second broken file");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->movedAsideTo(), path_ + ".broken.1");
    EXPECT_EQ(test::readWholeFile(path_ + ".broken"), "first broken file");
    EXPECT_EQ(test::readWholeFile(path_ + ".broken.1"), "second broken file");
}

TEST_F(ProfileStore, AFileLockedByAnotherProgramIsLeftAloneAndNoStoreIsMade) {
    rawExec("CREATE TABLE profile_values (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
            "INSERT INTO profile_values VALUES ('gold', 1, 42)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE profile_values SET value = 43", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(open());
    EXPECT_FALSE(fs::exists(path_ + ".broken"));
    EXPECT_THAT(log::captured(), Contains(HasSubstr("cannot be opened")));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("gold"), 42);
}

TEST_F(ProfileStore, AFileThatCannotBeReadIsKeptAside) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    test::writeWholeFile(path_, "secret profile");
    fs::permissions(path_, fs::perms::none);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->movedAsideTo(), path_ + ".broken");
    EXPECT_TRUE(fs::exists(path_ + ".broken"));
}

TEST_F(ProfileStore, NoStoreInAFolderThatIsNotThere) {
    EXPECT_FALSE(SqliteKeyValueStore::open(folder_.file("missing/profile.sqlite"), kShortBusyMs));
    EXPECT_THAT(log::captured(), Contains(HasSubstr("cannot be opened")));
}

}  // namespace
}  // namespace velmora
