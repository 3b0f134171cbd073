// A save cut off at any moment: a child process saves whole profiles in a loop and is
// killed with SIGKILL at random moments, over and over. Each time the file is opened
// again it must hold one whole profile (every key from the same save), the last one the
// child saw committed or the one it was committing, never a mix and never a broken file.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/log.h"
#include "platform/sqlite_key_value_store.h"
#include "temp_folder.h"

namespace velmora {
namespace {

constexpr int kKills = 200;
constexpr int kMaxKillDelayUs = 4000;
// Every fourth child is killed at a random moment after it starts, most often while it opens
// the file and recovers the last kill's leftovers; the others once their first save is in,
// so the kills land among the saves however slowly the child starts (under the sanitizers).
constexpr int kEarlyKillEvery = 4;
constexpr int kFirstSaveWaitMs = 10000;
constexpr int kChildMaxSaves = 1'000'000;  // never reached: the child is always killed first
constexpr int kCounters = 16;
// A long text spreads one save over several pages, so a kill can land between them.
constexpr size_t kLongTextBytes = 6000;

std::string longText(int64_t generation) {
    std::string text = "save " + std::to_string(generation) + " ";
    while (text.size() < kLongTextBytes) text += static_cast<char>('a' + generation % 26);
    return text;
}

void writeProfile(KeyValueStore& store, int64_t generation) {
    store.setInt("generation", generation);
    store.setBool("odd", generation % 2 == 1);
    store.setString("name", "pilot-" + std::to_string(generation));
    store.setString("notes", longText(generation));
    for (int i = 0; i < kCounters; ++i) store.setInt("counter" + std::to_string(i), generation * 100 + i);
}

// Empty when the store holds one whole profile of its generation; else what is wrong.
std::string profileFault(const KeyValueStore& store, int64_t generation) {
    if (generation == 0) return store.has("name") ? "keys without a generation" : "";
    if (store.getBool("odd", generation % 2 == 0) != (generation % 2 == 1)) return "odd";
    if (store.getString("name") != "pilot-" + std::to_string(generation)) return "name " + store.getString("name");
    if (store.getString("notes") != longText(generation)) return "notes";
    for (int i = 0; i < kCounters; ++i) {
        if (store.getInt("counter" + std::to_string(i), -1) != generation * 100 + i) return "counter" + std::to_string(i);
    }
    return "";
}

// The child: continues from the profile on disk and reports every committed save.
[[noreturn]] void saveForever(const std::string& path, int reportFd) {
    log::setEchoToStderr(false);
    auto store = SqliteKeyValueStore::open(path);
    if (!store) _exit(3);
    int64_t generation = store->getInt("generation");
    for (int i = 0; i < kChildMaxSaves; ++i) {
        writeProfile(*store, ++generation);
        if (!store->flush()) _exit(4);
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(5);
    }
    _exit(0);
}

// Waits (bounded) until the child has reported a save or has died.
void awaitFirstSave(int fd) {
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, kFirstSaveWaitMs);
}

int64_t lastReported(int fd) {
    int64_t last = -1, value = 0;
    while (::read(fd, &value, sizeof value) == sizeof value) last = value;
    return last;
}

// A killed process leaves its writes in the kernel's page cache, on any file system, so the
// file may live in memory: that spares the test a disk sync per save.
std::filesystem::path fastFolderBase() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

TEST(ProfileStoreUnderKill, EveryReopenedStoreHoldsTheOldOrTheNewWholeProfile) {
    test::TempFolder folder(fastFolderBase());
    std::string path = folder.file("profile.sqlite");
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayUs(0, kMaxKillDelayUs);
    int64_t committed = 0;  // the newest save the parent knows to have been committed
    int roundsThatSaved = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        if (round % kEarlyKillEvery != 0) awaitFirstSave(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status;
        int64_t reported = lastReported(pipeFds[0]);
        ::close(pipeFds[0]);
        if (reported > committed) {
            committed = reported;
            ++roundsThatSaved;
        }

        auto store = SqliteKeyValueStore::open(path);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->movedAsideTo().empty()) << "the file was found broken";
        int64_t generation = store->getInt("generation");
        // The save being committed at the kill may or may not have made it; nothing older may show.
        ASSERT_TRUE(generation == committed || generation == committed + 1)
            << "found save " << generation << ", last committed " << committed;
        ASSERT_EQ(profileFault(*store, generation), "") << "in save " << generation;
        committed = generation;
    }
    // The waiting rounds must have seen saves committed, or the test proved nothing.
    EXPECT_GE(roundsThatSaved, kKills - kKills / kEarlyKillEvery);
}

}  // namespace
}  // namespace velmora
