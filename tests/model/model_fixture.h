#pragma once
// A profile on an in-memory store, a settable clock and a seeded source, rebuilt on demand
// as a player restarting the game would.
#include <ctime>
#include <memory>

#include "host/recording_host_bridge.h"
#include "host/host_objects.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/seeded_random.h"

namespace velmora::testing {

// Seconds since the epoch of a wall-clock moment at a given offset from UTC.
inline int64_t wallTime(int year, int month, int day, int hour, int minute, int utcOffsetSeconds = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return static_cast<int64_t>(timegm(&tm)) - utcOffsetSeconds;
}

inline constexpr Size2 kScreen{1920, 1080};

class ModelFixture {
public:
    explicit ModelFixture(int64_t now = wallTime(2026, 12, 23, 10, 0), int utcOffset = 0)
        : clock(now, utcOffset) {
        resetProcessState();
    }
    ~ModelFixture() {
        hostObjects.reset();
        profile.reset();
        resetProcessState();
    }

    // A start of the game: the previous instance goes, a new one reads the same store.
    GlobalData& start() {
        hostObjects.reset();
        profile.reset();
        profile = std::make_unique<GlobalData>(store, clock, random, kScreen);
        hostObjects = std::make_unique<HostObjects>(host);
        return *profile;
    }

    MemoryKeyValueStore store;
    ManualClock clock;
    SeededRandom random{7};
    RecordingHostBridge host;
    std::unique_ptr<GlobalData> profile;
    std::unique_ptr<HostObjects> hostObjects;
};

}  // namespace velmora::testing
