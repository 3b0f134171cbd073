#pragma once
// A clock that stands still until a test moves it. Local time is the UTC calendar shifted
// by a fixed offset, so a test's dates do not depend on the machine's time zone.
#include "platform/clock.h"

namespace velmora {

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t now = 0, int utcOffsetSeconds = 0) : now_(now), offset_(utcOffsetSeconds) {}
    void set(int64_t now) { now_ = now; }
    void advance(int64_t seconds) { now_ += seconds; }
    void setUtcOffset(int seconds) { offset_ = seconds; }
    void setDst(bool dst) { dst_ = dst; }

    int64_t nowSeconds() const override { return now_; }
    LocalTime localTime(int64_t seconds) const override;
    std::string dateTimeText(int64_t seconds) const override;

private:
    int64_t now_;
    int offset_;
    bool dst_ = false;
};

}  // namespace velmora
