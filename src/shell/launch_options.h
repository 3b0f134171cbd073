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

    std::string dataDir;          // empty: the player's own data folder
    std::string resDir;           // empty: the resources the build drew
    std::string serverUrl;        // empty: start the game service embedded on loopback
    std::string updateServerUrl;  // empty: the same service answers the version check
    WindowMode windowMode = WindowMode::Windowed;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool headless = false;
    RendererKind renderer = RendererKind::Automatic;  // the window's: --renderer auto|software|accelerated
    bool headlessSound = false;   // a headless run still opens SDL's audio driver (recording the mix)
    std::string scriptPath;
    std::string recordPath;
    std::string screenshotDir;    // empty: the current folder
    std::optional<uint64_t> seed;     // absent: seeded from the clock, as the game always was
    std::optional<double> fixedDt;    // absent: frames follow real time
    bool mute = false;
    // Practice start straight into a battle, bypassing the hub.
    std::optional<int> battleLevel;
    std::optional<int> planeKind;
    std::optional<int> subweaponKind;
};

}  // namespace velmora::shell
