#pragma once
// Gold that gathers by itself: one step of gold every 5 seconds by level, up to 200 per
// level, counted from the stored time of the last step, also across time the game was
// closed. The wall clock is not trusted blindly:
//   - a clock set back (now before the stored time) counts no step and takes nothing; the
//     stored time is kept, so when the clock passes it again the time is not counted twice;
//   - a stored time further ahead than kFutureTimeLimit cannot come from a clock set back a
//     little: it is taken as a damaged time and moved to now, again with no gold changed;
//   - a clock jumped forward by years reaches the cap and stops there;
//   - a stored amount below 0 or above the cap is brought back into 0..cap.
// Everything is whole seconds and 64-bit, so no elapsed time overflows.
#include <cstdint>
#include <string>

namespace velmora::hub {

class GoldAccrual {
public:
    static constexpr int64_t kStepSeconds = 5;
    static constexpr int64_t kCapPerLevel = 200;
    // Ten levels to a band: 1 gold up to level 10, 2 for 11 to 20 ... 5 above 40.
    static constexpr int64_t kLevelsPerBand = 10;
    static constexpr int64_t kMaxGoldPerStep = 5;
    // How far ahead of the clock a stored time may lie and still be waited for.
    static constexpr int64_t kFutureTimeLimit = 24 * 60 * 60;

    struct State {
        int64_t addTime = 0;  // seconds of the last step (g_goldAddTime)
        int64_t gotCount = 0; // gathered and not yet collected (g_goldGotCount)
        bool operator==(const State&) const = default;
    };

    // Gold per step at a level (getAutoAddGoldBase); a level below 1 counts as 1.
    static int64_t goldPerStep(int level);
    // The most that can gather at a level: level x 200.
    static int64_t cap(int level);

    // The catch-up at now (initCurGoldCount): whole steps since the stored time, added and
    // held to the cap; the stored time becomes now (the part of a step left over is
    // dropped). A stored time in the future counts nothing (see above).
    static State catchUp(State state, int64_t now, int level);
    // One step of the running panel at now: one step of gold, the time becomes now. While
    // the clock stands before the stored time, nothing changes.
    static State step(State state, int64_t now, int level);
    // Whether the stored time lies ahead of the clock and is being waited for.
    static bool waitingForClock(const State& state, int64_t now);

    // The panel's number: "%d" below 1000, else "%d.%dk" with the thousands and the
    // hundreds digit, both cut toward zero (1250 -> "1.2k").
    static std::string count2str(int64_t count);
};

}  // namespace velmora::hub
