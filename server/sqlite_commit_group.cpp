#include "server/sqlite_commit_group.h"

#include <vector>

#include "server/sqlite_connection.h"

namespace velmora::server {
namespace {

void runStatement(SqliteConnection& db, const char* sql) { db.query(sql).run(); }

void rollBackQuietly(SqliteConnection& db) {
    if (!db.inTransaction()) return;
    try {
        runStatement(db, "ROLLBACK");
    } catch (const StoreError&) {
        // SQLite has ended it already.
    }
}

}  // namespace

void SqliteCommitGroup::run(const Work& work) {
    Job job{&work, nullptr};
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(&job);
    while (!job.done) {
        if (writing_) {
            finished_.wait(lock);
            continue;
        }
        // The writer is free: this thread writes everything queued, its own change among it.
        writing_ = true;
        std::deque<Job*> batch;
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(queue_.front());
            queue_.pop_front();
        }
        lock.unlock();
        bool committed = write(batch);
        lock.lock();
        if (committed) ++commits_;
        for (Job* done : batch) done->done = true;
        writing_ = false;
        finished_.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
}

bool SqliteCommitGroup::write(std::deque<Job*>& batch) {
    // The changes in the open transaction so far; they are lost with it if it fails.
    std::vector<Job*> pending;
    auto losePending = [&pending](const std::exception_ptr& error) {
        for (Job* job : pending) job->error = error;
        pending.clear();
    };
    for (Job* job : batch) {
        try {
            if (!writer_.inTransaction()) runStatement(writer_, "BEGIN IMMEDIATE");
            runStatement(writer_, "SAVEPOINT change");
        } catch (...) {
            job->error = std::current_exception();
            rollBackQuietly(writer_);
            losePending(job->error);
            continue;
        }
        try {
            (*job->work)(writer_);
            runStatement(writer_, "RELEASE change");
            pending.push_back(job);
        } catch (...) {
            job->error = std::current_exception();
            try {
                // Only this change is undone; the ones before it stay in the transaction.
                runStatement(writer_, "ROLLBACK TO change");
                runStatement(writer_, "RELEASE change");
            } catch (...) {
                // SQLite ended the whole transaction itself (a full disk, an I/O error), and
                // the changes before this one went with it.
                rollBackQuietly(writer_);
                losePending(job->error);
            }
        }
    }
    if (!writer_.inTransaction()) return false;
    try {
        runStatement(writer_, "COMMIT");
        return true;
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        rollBackQuietly(writer_);
        losePending(error);
        return false;
    }
}

std::size_t SqliteCommitGroup::waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::size_t SqliteCommitGroup::commits() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commits_;
}

}  // namespace velmora::server
