#pragma once
// The header of a recording: the options that decide what the game does (seed, clock
// start, step, frame size, practice start), written as "# option:" comment lines by
// --record and taken back by --script, so a session played live replays headless the same
// way, tick for tick.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/launch_options.h"
#include "shell/script.h"

namespace velmora::shell {

// What a run was made with, as it really ran (the seed it drew, the second its clock
// started at, the step its ticks had, the frame it started in).
struct ReplaySettings {
    uint64_t seed = 0;
    int64_t startTime = 0;
    double fixedDt = 0;
    int width = 0;
    int height = 0;
    std::optional<int> battleLevel;
    std::optional<int> planeKind;
    std::optional<int> subweaponKind;
};

// The header lines for a recording of such a run.
std::vector<std::string> replayHeaderLines(const ReplaySettings& settings);

// Fills the options the command line left unset from a script's header; an option the
// command line gave itself wins (and the difference is logged). False with a message that
// names the file and line for an option a header may not set or a value it may not have.
bool applyReplayHeader(const std::vector<ScriptOption>& header, const std::string& source, LaunchOptions& options,
                       std::string& error);

}  // namespace velmora::shell
