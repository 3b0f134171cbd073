#pragma once
// Every write of the SQLite store passes here, so that changes arriving together share one
// transaction: the thread that finds the writer free takes every change queued so far, runs
// each in a savepoint of its own (a change that fails rolls back alone and its caller gets
// the error), commits once, and only then lets each caller return. An answer is therefore
// never given for a change that is not committed, and one commit's cost (the locks, the
// log's pages) is paid once for the whole group instead of once a change.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace velmora::server {

class SqliteConnection;

class SqliteCommitGroup {
public:
    using Work = std::function<void(SqliteConnection& db)>;

    explicit SqliteCommitGroup(SqliteConnection& writer) : writer_(writer) {}
    SqliteCommitGroup(const SqliteCommitGroup&) = delete;
    SqliteCommitGroup& operator=(const SqliteCommitGroup&) = delete;

    // Runs the work in the next shared transaction and returns once that committed; a
    // work that throws is rolled back alone and its exception comes out here.
    void run(const Work& work);

    // Changes waiting for the writer, and transactions committed so far (for tests).
    std::size_t waiting();
    std::size_t commits();

private:
    struct Job {
        const Work* work;
        std::exception_ptr error;
        bool done = false;
    };
    // True when the batch's transaction committed.
    bool write(std::deque<Job*>& batch);

    // The most changes one transaction takes; the rest wait for the next.
    static constexpr std::size_t kMaxBatch = 256;

    SqliteConnection& writer_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    bool writing_ = false;
    std::size_t commits_ = 0;
};

}  // namespace velmora::server
