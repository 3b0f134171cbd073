#pragma once
// The game's command line:
//   velmora [--data-dir DIR] [--res-dir DIR] [--server URL] [--update-server URL]
//           [--windowed|--fullscreen] [--size WxH] [--headless] [--script FILE] [--record FILE]
//           [--screenshot-dir DIR] [--seed N] [--fixed-dt SECONDS] [--start-time ISO] [--mute]
//           [--battle LEVEL [--plane K] [--subweapon S]] [--help]
// A bad argument is refused with a message that names it; the binary then exits with
// kUsageExitCode.
#include <string>
#include <vector>

#include "shell/launch_options.h"

namespace velmora::shell {

constexpr int kUsageExitCode = 2;

struct CommandLineResult {
    LaunchOptions options;
    bool ok = true;
    bool helpRequested = false;
    std::string error;  // set when !ok: "velmora: ..." naming the argument at fault
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
CommandLineResult parseCommandLine(int argc, char** argv);
std::string usageText();
// Applies one option as the command line would ("--seed", "7"); returns why the value is
// refused, or "" when it was applied.
std::string applyOption(LaunchOptions& options, const std::string& name, const std::string& value);

}  // namespace velmora::shell
