/*
 * Turns the settings of a run into header lines and takes such lines back into launch options, so
 * a replay starts from the recorded values. On the way out, each setting becomes one line through
 * formatScriptOption. On the way back, each parsed option is checked against the allowed names,
 * read into a scratch LaunchOptions and copied over only where the caller's options are still
 * unset.
 */
#include "shell/replay_header.h"

#include <array>
#include <charconv>

#include "platform/log.h"
#include "shell/command_line.h"
#include "shell/iso_date_time.h"

namespace velmora::shell {
namespace {

// The last name, --subweapon, is what givenOnCommandLine and take fall through to, so a name added
// here needs its own branch in both.
constexpr std::array<const char*, 7> kReplayOptions = {"--seed",   "--start-time", "--fixed-dt", "--size",
                                                       "--battle", "--plane",      "--subweapon"};

bool isReplayOption(const std::string& name) {
    for (const char* known : kReplayOptions)
        if (name == known) return true;
    return false;
}

// The shortest text that reads back as the same double: a replay steps by the very same
// amount, so its tick times add up to the same sums as the recorded ones.
std::string exactText(double value) {
    // The shortest form of a double needs at most 24 characters, so 32 always suffice; 1.0 / 60
    // becomes 0.016666666666666666.
    std::array<char, 32> buf{};
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), ptr) : std::string("0");
}

// Whether the command line already set the option the header names.
bool givenOnCommandLine(const LaunchOptions& o, const std::string& name) {
    if (name == "--seed") return o.seed.has_value();
    if (name == "--start-time") return o.startTime.has_value();
    if (name == "--fixed-dt") return o.fixedDt.has_value();
    // Width and height are plain numbers with no unset state, so a flag tells whether a size was
    // given.
    if (name == "--size") return o.sizeGiven;
    if (name == "--battle") return o.battleLevel.has_value();
    if (name == "--plane") return o.planeKind.has_value();
    return o.subweaponKind.has_value();
}

// Copies the one option from the header's reading into the run's options.
void take(const LaunchOptions& from, const std::string& name, LaunchOptions& to) {
    if (name == "--seed") to.seed = from.seed;
    else if (name == "--start-time") to.startTime = from.startTime;
    else if (name == "--fixed-dt") to.fixedDt = from.fixedDt;
    else if (name == "--size") {
        to.width = from.width;
        to.height = from.height;
        to.sizeGiven = true;
    } else if (name == "--battle") to.battleLevel = from.battleLevel;
    else if (name == "--plane") to.planeKind = from.planeKind;
    else to.subweaponKind = from.subweaponKind;
}

}  // namespace

std::vector<std::string> replayHeaderLines(const ReplaySettings& s) {
    // These four lines are written for every run; the practice options below follow only when they
    // were set, so a normal run's header asks for no battle.
    std::vector<std::string> lines = {
        formatScriptOption("--seed", std::to_string(s.seed)),
        formatScriptOption("--start-time", formatIsoDateTimeUtc(s.startTime)),
        formatScriptOption("--fixed-dt", exactText(s.fixedDt)),
        formatScriptOption("--size", std::to_string(s.width) + "x" + std::to_string(s.height)),
    };
    if (s.battleLevel) lines.push_back(formatScriptOption("--battle", std::to_string(*s.battleLevel)));
    if (s.planeKind) lines.push_back(formatScriptOption("--plane", std::to_string(*s.planeKind)));
    if (s.subweaponKind) lines.push_back(formatScriptOption("--subweapon", std::to_string(*s.subweaponKind)));
    return lines;
}

bool applyReplayHeader(const std::vector<ScriptOption>& header, const std::string& source, LaunchOptions& options,
                       std::string& error) {
    // Values are parsed into this scratch object first, so a bad value is reported even for an
    // option the command line overrides.
    LaunchOptions read;
    for (const ScriptOption& option : header) {
        const std::string where = source + ":" + std::to_string(option.line) + ": ";
        if (!isReplayOption(option.name)) {
            error = where + "a recording's header sets only --seed, --start-time, --fixed-dt, --size, --battle, "
                            "--plane and --subweapon, not '" + option.name + "'";
            return false;
        }
        // An empty answer from applyOption means the value was accepted.
        if (std::string why = applyOption(read, option.name, option.value); !why.empty()) {
            error = where + "bad value '" + option.value + "' for '" + option.name + "': " + why;
            return false;
        }
        if (givenOnCommandLine(options, option.name)) {
            log::info("replay: " + option.name + " from the command line, not the recording's " + option.value);
            continue;
        }
        // Copied one at a time, so options taken before a bad line stay set when a later line
        // returns false.
        take(read, option.name, options);
    }
    return true;
}

}  // namespace velmora::shell
