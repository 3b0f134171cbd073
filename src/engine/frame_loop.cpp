#include "engine/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {
// Real time this close to a whole tick counts as the tick (timer jitter).
constexpr double kTickSlack = 1e-6;
}  // namespace

FrameLoop::FrameLoop(std::function<void(double)> tick) : tick_(std::move(tick)) {}

int FrameLoop::frame(double realElapsedSeconds) {
    if (fixedDt_ > 0.0) {
        tick_(fixedDt_);
        gameTime_ += fixedDt_;
        ++ticks_;
        return 1;
    }
    if (realElapsedSeconds > 0.0) accumulator_ += realElapsedSeconds;
    int ran = 0;
    while (accumulator_ + kTickSlack >= kTickSeconds && ran < kMaxCatchUpTicks) {
        tick_(kTickSeconds);
        accumulator_ -= kTickSeconds;
        gameTime_ += kTickSeconds;
        ++ticks_;
        ++ran;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    if (accumulator_ + kTickSlack >= kTickSeconds) {
        // A stall: the ticks beyond the cap are dropped, the fraction of a tick is kept.
        const double whole = std::floor((accumulator_ + kTickSlack) / kTickSeconds) * kTickSeconds;
        dropped_ += whole;
        accumulator_ = std::max(0.0, accumulator_ - whole);
    }
    return ran;
}

}  // namespace velmora
