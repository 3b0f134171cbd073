#include "server/pg_pool.h"

#include <chrono>

namespace velmora::server {
namespace {

// A request waits this long for a busy pool before it is answered 500.
constexpr auto kTakeTimeout = std::chrono::seconds(10);

}  // namespace

PgPool::PgPool(std::string uri, size_t size) : uri_(std::move(uri)), size_(size == 0 ? 1 : size) {}

PgPool::Lease PgPool::take() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        bool ready = freed_.wait_for(lock, kTakeTimeout, [this] { return !idle_.empty() || counted_ < size_; });
        if (!ready) throw StoreError("every database connection stayed busy");
        if (!idle_.empty()) {
            std::unique_ptr<PgConnection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++counted_;
    }
    // Opened outside the lock: a slow or unreachable database must not hold up the others.
    try {
        return Lease(*this, std::make_unique<PgConnection>(uri_));
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        --counted_;
        freed_.notify_one();
        throw;
    }
}

void PgPool::adopt(std::unique_ptr<PgConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counted_;
    idle_.push_back(std::move(connection));
    freed_.notify_one();
}

void PgPool::dropIdle() {
    std::vector<std::unique_ptr<PgConnection>> stale;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        counted_ -= idle_.size();
        stale.swap(idle_);
        freed_.notify_all();
    }
    // Closed outside the lock.
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection && connection->healthy()) {
        idle_.push_back(std::move(connection));
    } else {
        --counted_;
    }
    freed_.notify_one();
}

}  // namespace velmora::server
