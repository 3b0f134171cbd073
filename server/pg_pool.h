#pragma once
// A fixed number of PostgreSQL connections shared by the request threads. A connection is
// opened when one is first needed, so the pool reconnects by itself after the database
// restarted: a connection that failed is dropped instead of returned, and the next
// request opens a fresh one.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/pg_connection.h"

namespace velmora::server {

class PgPool {
public:
    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection& operator*() { return *connection_; }
        PgConnection* operator->() { return connection_.get(); }
        // Closes the connection instead of returning it (its state is unknown).
        void discard() { connection_.reset(); }

    private:
        PgPool& pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    PgPool(std::string uri, size_t size);

    // A connection of its own for the caller; waits while all are busy and raises
    // StoreError when none comes free in time or the database cannot be reached.
    Lease take();
    // Puts an already open connection in the pool (the one that set up the schema).
    void adopt(std::unique_ptr<PgConnection> connection);
    // Closes every idle connection: once one connection found the database gone (a restart),
    // the others are as stale, and each would cost a request one failed attempt.
    void dropIdle();

private:
    void giveBack(std::unique_ptr<PgConnection> connection);

    std::string uri_;
    size_t size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    // Connections open or being opened, idle or leased.
    size_t counted_ = 0;
};

}  // namespace velmora::server
