#pragma once
// Runs one piece of work on a pooled PostgreSQL connection and runs it again, a bounded
// number of times, when running it again is safe:
// - a serialization failure or deadlock (the database rolled the transaction back);
// - a unique key taken by a concurrent transaction, where the caller asks for it (the next
//   attempt reads the row the other one wrote);
// - a connection that broke before COMMIT was sent (nothing can have been applied; the
//   next attempt opens a fresh connection, and fails at once if the database is down).
// A connection that broke while COMMIT was on its way leaves the outcome unknown: that is
// raised as a store fault, and the client's retry with its request id finds the answer.
#include <chrono>
#include <thread>
#include <utility>

#include "server/pg_pool.h"

namespace velmora::server {

class PgAttempts {
public:
    static constexpr int kMaxAttempts = 5;

    enum class OnDuplicateKey { Fail, RunAgain };

    template <class Work>
    static auto transaction(PgPool& pool, OnDuplicateKey duplicates, Work&& work) {
        for (int attempt = 1;; ++attempt) {
            PgPool::Lease db = pool.take();
            try {
                db->begin();
                auto result = work(*db);
                db->commit();
                return result;
            } catch (const PgError& error) {
                bool commitSent = db->commitSent();
                db->rollbackQuietly();
                bool again = error.retryable() ||
                             (duplicates == OnDuplicateKey::RunAgain && error.uniqueViolation()) ||
                             (error.connectionLost() && !commitSent);
                if (error.connectionLost()) {
                    db.discard();
                    pool.dropIdle();
                }
                if (!again || attempt >= kMaxAttempts) throw;
            } catch (...) {
                db->rollbackQuietly();
                throw;
            }
            pause(attempt);
        }
    }

    // A statement or two that need no transaction of their own (reads, log rows).
    template <class Work>
    static auto single(PgPool& pool, Work&& work) {
        for (int attempt = 1;; ++attempt) {
            PgPool::Lease db = pool.take();
            try {
                return work(*db);
            } catch (const PgError& error) {
                if (!error.connectionLost() || attempt >= kMaxAttempts) throw;
                db.discard();
                pool.dropIdle();
            }
        }
    }

private:
    // Competing transactions meet again less often after a short, growing pause.
    static void pause(int attempt) { std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt)); }
};

}  // namespace velmora::server
