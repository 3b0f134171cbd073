#pragma once
// A clock that stands still until a test moves it. Local time is the UTC calendar shifted
// by a fixed offset, so a test's dates do not depend on the machine's time zone. The time
// may be read from other threads (an embedded game service) while a test moves it.
#include <atomic>

#include "platform/clock.h"

namespace velmora {

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t now = 0, int utcOffsetSeconds = 0) : now_(now), offset_(utcOffsetSeconds) {}
    void set(int64_t now) { now_.store(now); }
    void advance(int64_t seconds) { now_.fetch_add(seconds); }
    void setUtcOffset(int seconds) { offset_ = seconds; }
    void setDst(bool dst) { dst_ = dst; }

    int64_t nowSeconds() const override { return now_.load(); }
    LocalTime localTime(int64_t seconds) const override;
    std::string dateTimeText(int64_t seconds) const override;

private:
    std::atomic<int64_t> now_;
    int offset_;
    bool dst_ = false;
};

}  // namespace velmora
