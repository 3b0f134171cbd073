/*
 * Turns argument strings into LaunchOptions through one table, which maps an option name to
 * whether it takes a value and to a handler that checks and stores it. The command-line loop and
 * applyOption share that table, so both hold a value to the same limits. The loop splits names
 * from values, stops at the first refusal and tests the rules between options once the arguments
 * are read. applyOption sets a single option and skips those last tests.
 */
#include "shell/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "shell/iso_date_time.h"

namespace velmora::shell {
namespace {

constexpr int kMinSide = 100;      // smaller windows cannot show a single button
constexpr int kMaxSide = 16384;    // past what SDL's software renderer allocates
constexpr double kMaxFixedDt = 1.0;
// These limits drive the range checks and their messages, but usageText() spells the ranges out by
// hand (1-50, 1-5, 0-3), so change both together.
constexpr int kLastLevel = 50;
constexpr int kLastPlane = 5;
constexpr int kLastSubweapon = 3;  // 0 means none equipped

// The whole text must be the number: from_chars stops at the first foreign character, so "12x"
// leaves ptr short of end and is refused. By then out already holds 12, so callers parse into a
// local and copy it only on success.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A value past 18446744073709551615 makes from_chars report an error, so it is refused and does
// not wrap round.
bool parseUnsigned64(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars reads "inf" and "nan" as numbers, hence the isfinite test. A NaN would otherwise pass
// the range check of --fixed-dt, because every ordered comparison with NaN is false.
bool parseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

bool isHttpUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string s(scheme);
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}

// One option: whether it takes a value, and what to do with it. A handler returns an
// empty string when the value is good, else the reason it is not.
struct OptionRule {
    // The callers of apply enforce this; the handlers of plain flags ignore the text they are
    // given.
    bool takesValue;
    std::function<std::string(LaunchOptions&, const std::string&)> apply;
};

// Both bounds are allowed, and out is written only on success: "51" against 1 to 50 returns the
// reason and leaves the option as it was.
std::string rangeInt(const std::string& value, int lo, int hi, std::optional<int>& out) {
    int n = 0;
    if (!parseInt(value, n) || n < lo || n > hi)
        return "expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    out = n;
    return {};
}

// Built on the first call and not changed afterwards, so iterators into it stay valid. The
// handlers declare no return type, so all returns within one must be std::string; mixing in a bare
// literal would not compile.
const std::map<std::string, OptionRule>& rules() {
    static const std::map<std::string, OptionRule> table = {
        {"--data-dir", {true, [](LaunchOptions& o, const std::string& v) { o.dataDir = v; return std::string(); }}},
        {"--res-dir", {true, [](LaunchOptions& o, const std::string& v) { o.resDir = v; return std::string(); }}},
        {"--server", {true, [](LaunchOptions& o, const std::string& v) {
             if (!isHttpUrl(v)) return std::string("expects an http:// or https:// address");
             o.serverUrl = v;
             return std::string();
         }}},
        {"--update-server", {true, [](LaunchOptions& o, const std::string& v) {
             if (!isHttpUrl(v)) return std::string("expects an http:// or https:// address");
             o.updateServerUrl = v;
             return std::string();
         }}},
        {"--windowed", {false, [](LaunchOptions& o, const std::string&) { o.windowMode = WindowMode::Windowed; return std::string(); }}},
        {"--fullscreen", {false, [](LaunchOptions& o, const std::string&) { o.windowMode = WindowMode::Fullscreen; return std::string(); }}},
        {"--size", {true, [](LaunchOptions& o, const std::string& v) {
             // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves
             // "720x2" for the height, which parseInt refuses. The npos test has to come first:
             // npos + 1 wraps to 0, so a plain "800" would otherwise be read as 800 by 800.
             auto x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
                 w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
                 return "expects WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
             o.width = w;
             o.height = h;
             // Width and height alone cannot tell a chosen size from an equal default.
             o.sizeGiven = true;
             return std::string();
         }}},
        {"--renderer", {true, [](LaunchOptions& o, const std::string& v) {
             if (!parseRendererKind(v, o.renderer)) return std::string("expects auto, software or accelerated");
             return std::string();
         }}},
        {"--headless", {false, [](LaunchOptions& o, const std::string&) { o.headless = true; return std::string(); }}},
        {"--headless-sound", {false, [](LaunchOptions& o, const std::string&) { o.headlessSound = true; return std::string(); }}},
        {"--script", {true, [](LaunchOptions& o, const std::string& v) { o.scriptPath = v; return std::string(); }}},
        {"--record", {true, [](LaunchOptions& o, const std::string& v) { o.recordPath = v; return std::string(); }}},
        {"--screenshot-dir", {true, [](LaunchOptions& o, const std::string& v) { o.screenshotDir = v; return std::string(); }}},
        {"--seed", {true, [](LaunchOptions& o, const std::string& v) {
             uint64_t n = 0;
             if (!parseUnsigned64(v, n)) return std::string("expects a whole number from 0 to 18446744073709551615");
             o.seed = n;
             return std::string();
         }}},
        {"--fixed-dt", {true, [](LaunchOptions& o, const std::string& v) {
             double dt = 0;
             // Zero is refused because game time grows by this step and would stand still.
             if (!parseDouble(v, dt) || dt <= 0 || dt > kMaxFixedDt)
                 return std::string("expects seconds per frame, above 0 and at most 1 (for example 0.016667)");
             o.fixedDt = dt;
             return std::string();
         }}},
        {"--start-time", {true, [](LaunchOptions& o, const std::string& v) {
             std::optional<int64_t> t = parseIsoDateTime(v);
             if (!t) return std::string("expects an ISO 8601 date and time from 1970, for example 2026-12-23T08:00:00Z");
             o.startTime = *t;
             return std::string();
         }}},
        {"--mute", {false, [](LaunchOptions& o, const std::string&) { o.mute = true; return std::string(); }}},
        {"--battle", {true, [](LaunchOptions& o, const std::string& v) { return rangeInt(v, 1, kLastLevel, o.battleLevel); }}},
        {"--plane", {true, [](LaunchOptions& o, const std::string& v) { return rangeInt(v, 1, kLastPlane, o.planeKind); }}},
        {"--subweapon", {true, [](LaunchOptions& o, const std::string& v) { return rangeInt(v, 0, kLastSubweapon, o.subweaponKind); }}},
    };
    return table;
}

}  // namespace

// An empty value means that none was given, so a flag is applied with "" and "--mute" with "7" is
// refused. The reasons returned here do not name the option; the caller has to add that.
std::string applyOption(LaunchOptions& options, const std::string& name, const std::string& value) {
    auto rule = rules().find(name);
    if (rule == rules().end()) return "unknown option";
    if (rule->second.takesValue && value.empty()) return "needs a value";
    if (!rule->second.takesValue && !value.empty()) return "takes no value";
    return rule->second.apply(options, value);
}

namespace {

// Starts from a fresh result, so options stored before the error do not reach the caller.
CommandLineResult fail(std::string message) {
    CommandLineResult r;
    r.ok = false;
    r.error = "velmora: " + std::move(message);
    return r;
}

}  // namespace

// Expects the arguments without the program name. When an option is repeated, the later value
// overwrites the earlier one.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    bool sawWindowed = false, sawFullscreen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        // Kept apart from value because an inline value can be empty: "--mute=" must still be
        // refused, and "--seed=" must not swallow the next argument.
        bool inlineValue = false;
        // Both "--seed 7" and "--seed=7" are accepted.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Only the first '=' splits, so "--data-dir=a=b" gives the folder "a=b".
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a bad argument after --help still makes the result a failure.
            result.helpRequested = true;
            continue;
        }
        auto rule = rules().find(name);
        if (rule == rules().end()) return fail("unknown argument '" + args[i] + "' (see --help)");
        if (rule->second.takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return fail("'" + name + "' needs a value");
            // Moving i along keeps the loop from reading the value again as an option. The value
            // is taken as it stands, even when it begins with dashes.
            value = args[++i];
        } else if (!rule->second.takesValue && inlineValue) {
            return fail("'" + name + "' takes no value");
        }
        // Covers "--seed=" as well as an empty separate argument. Handlers that store plain text,
        // such as the one for --data-dir, do no check of their own.
        if (rule->second.takesValue && value.empty()) return fail("'" + name + "' needs a value");
        if (std::string why = rule->second.apply(result.options, value); !why.empty())
            return fail("bad value '" + value + "' for '" + name + "': " + why);
        // windowMode holds just the last choice, so both flags are noted here; without them
        // "--windowed --fullscreen" would silently become full screen.
        sawWindowed |= name == "--windowed";
        sawFullscreen |= name == "--fullscreen";
    }
    if (sawWindowed && sawFullscreen) return fail("'--windowed' and '--fullscreen' cannot both be given");
    const LaunchOptions& o = result.options;
    // Tested after the loop so that order does not matter: "--plane 2 --battle 5" is as good as
    // the reverse. The fields are optionals, so "--subweapon 0" counts as given and needs a battle
    // too.
    if (!o.battleLevel && o.planeKind) return fail("'--plane' only applies with '--battle LEVEL'");
    if (!o.battleLevel && o.subweaponKind) return fail("'--subweapon' only applies with '--battle LEVEL'");
    if (!o.scriptPath.empty() && !o.recordPath.empty() && o.scriptPath == o.recordPath)
        return fail("'--record' would overwrite the script it plays ('" + o.scriptPath + "')");
    return result;
}

CommandLineResult parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is the program's own name by convention, so reading starts at 1.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText() {
    return "usage: velmora [options]\n"
           "  --data-dir DIR         keep the player's profile and log in DIR\n"
           "  --res-dir DIR          read art, fonts and sounds from DIR\n"
           "  --server URL           use this game service instead of the embedded one\n"
           "  --update-server URL    ask this service for newer versions\n"
           "  --windowed             play in a window (default, 1280x720, resizable; F11 toggles)\n"
           "  --fullscreen           play full screen on the desktop\n"
           "  --size WxH             window size\n"
           "  --renderer KIND        auto (a real GPU if there is one), software or accelerated\n"
           "  --headless             no window and no sound device; screenshots still work\n"
           "  --headless-sound       a headless run plays its sound through SDL_AUDIODRIVER\n"
           "  --script FILE          play the steps in FILE (keys, touches, screenshots, quit)\n"
           "  --record FILE          write the input of this run to FILE in script form\n"
           "  --screenshot-dir DIR   where script screenshots go\n"
           "  --seed N               seed the random source\n"
           "  --fixed-dt SECONDS     step the game by a fixed time per frame (reproducible runs)\n"
           "  --start-time ISO       start the game's clock at this date and time (2026-12-23T08:00:00Z);\n"
           "                         it then runs with the game's own time\n"
           "  --mute                 no sound at all\n"
           "  --battle LEVEL         practice: start straight in a battle at LEVEL (1-50)\n"
           "  --plane K              practice: fly plane K (1-5)\n"
           "  --subweapon S          practice: equip sub-weapon S (0-3)\n"
           "  --version              print the version and quit\n";
}

}  // namespace velmora::shell
