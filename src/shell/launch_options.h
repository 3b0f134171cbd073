#pragma once
// What the player (or a test harness) asked for on the command line. Every field has the
// value a plain `velmora` start uses, so a default-constructed LaunchOptions is a normal run.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/renderer_choice.h"

namespace velmora::shell {

enum class WindowMode { Windowed, Fullscreen };

struct LaunchOptions {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    // Where the wall clock of a --fixed-dt run without --start-time begins:
    // 2026-12-23T08:00:00Z, so such runs are the same whenever they are started.
    static constexpr int64_t kFixedDtStartTime = 1798012800;

    std::string dataDir;          // empty: the player's own data folder
    std::string resDir;           // empty: the resources the build drew
    std::string serverUrl;        // empty: start the game service embedded on loopback
    std::string updateServerUrl;  // empty: the same service answers the version check
    WindowMode windowMode = WindowMode::Windowed;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool sizeGiven = false;       // --size was given (a replay's own size yields to it)
    bool headless = false;
    RendererKind renderer = RendererKind::Automatic;  // the window's: --renderer auto|software|accelerated
    bool headlessSound = false;   // a headless run still opens SDL's audio driver (recording the mix)
    std::string scriptPath;
    std::string recordPath;
    std::string screenshotDir;    // empty: the current folder
    std::optional<uint64_t> seed;     // absent: seeded from the clock, as the game always was
    std::optional<double> fixedDt;    // absent: frames follow real time
    // Seconds since the epoch where the game's wall clock starts; it then advances with the
    // game's own time. Absent: the machine's clock (or kFixedDtStartTime with --fixed-dt).
    std::optional<int64_t> startTime;
    bool mute = false;
    // Practice start straight into a battle, bypassing the hub.
    std::optional<int> battleLevel;
    std::optional<int> planeKind;
    std::optional<int> subweaponKind;
};

}  // namespace velmora::shell
