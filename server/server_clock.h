#pragma once
// The service's notion of now, in milliseconds since the epoch. Stamina refill and the
// ledger read it; tests hand in a clock they can move, so refills can be checked without
// waiting five minutes.
#include <atomic>
#include <cstdint>

namespace velmora::server {

class ServerClock {
public:
    virtual ~ServerClock() = default;
    virtual int64_t nowMillis() const = 0;
};

// Wall time of the machine.
class SystemServerClock : public ServerClock {
public:
    int64_t nowMillis() const override;
};

// A clock that stands still until told to move; safe to move while requests run.
class ManualServerClock : public ServerClock {
public:
    explicit ManualServerClock(int64_t startMillis) : now_(startMillis) {}
    int64_t nowMillis() const override { return now_.load(); }
    void set(int64_t millis) { now_.store(millis); }
    void advance(int64_t millis) { now_.fetch_add(millis); }

private:
    std::atomic<int64_t> now_;
};

}  // namespace velmora::server
