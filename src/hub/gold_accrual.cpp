#include "hub/gold_accrual.h"

#include <algorithm>

namespace velmora::hub {
namespace {

int64_t clampToCap(int64_t count, int level) { return std::clamp<int64_t>(count, 0, GoldAccrual::cap(level)); }

int effectiveLevel(int level) { return std::max(level, 1); }

}  // namespace

int64_t GoldAccrual::goldPerStep(int level) {
    const int64_t band = (effectiveLevel(level) - 1) / kLevelsPerBand + 1;
    return std::min(band, kMaxGoldPerStep);
}

int64_t GoldAccrual::cap(int level) { return static_cast<int64_t>(effectiveLevel(level)) * kCapPerLevel; }

bool GoldAccrual::waitingForClock(const State& state, int64_t now) {
    return now < state.addTime && state.addTime - now <= kFutureTimeLimit;
}

GoldAccrual::State GoldAccrual::catchUp(State state, int64_t now, int level) {
    state.gotCount = clampToCap(state.gotCount, level);
    const int64_t elapsed = now - state.addTime;
    if (elapsed < 0) {
        // The clock went back: wait for it, unless the stored time is beyond any such wait.
        if (!waitingForClock(state, now)) state.addTime = now;
        return state;
    }
    const int64_t steps = elapsed / kStepSeconds;
    const int64_t room = cap(level) - state.gotCount;
    // Compared in steps, so years of steps times the rate never overflow.
    const int64_t perStep = goldPerStep(level);
    state.gotCount = steps >= room / perStep + 1 ? cap(level) : clampToCap(state.gotCount + steps * perStep, level);
    state.addTime = now;
    return state;
}

GoldAccrual::State GoldAccrual::step(State state, int64_t now, int level) {
    if (now < state.addTime) return state;
    // A step may carry the amount past the cap; the panel holds it back on its next frame.
    state.gotCount = std::max<int64_t>(state.gotCount, 0) + goldPerStep(level);
    state.addTime = now;
    return state;
}

std::string GoldAccrual::count2str(int64_t count) {
    if (count < 1000) return std::to_string(count);
    return std::to_string(count / 1000) + "." + std::to_string(count / 100 % 10) + "k";
}

}  // namespace velmora::hub
