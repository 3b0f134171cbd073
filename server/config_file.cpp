/*
 * Rewrites a config file into the argument list that CliOptions::parse reads. expand pulls
 * --config out of the arguments, loads that file under a size cap, has parse turn its lines into
 * options and appends the remaining arguments behind them. Names, duplicates and switch words are
 * checked here, while numbers, addresses and ranges are left to the command line. The first
 * failure ends the work with a message and an empty argument list.
 */
#include "server/config_file.h"

#include <fstream>
#include <set>
#include <sstream>

namespace velmora::server {
namespace {

// Settings that carry a value, and the switches that are either on or absent.
const std::set<std::string> kValueSettings = {"port",    "bind",    "db",
                                               "latest-version", "packages", "threads",
                                               "max-connections", "max-connections-per-address",
                                               "idle-timeout-ms", "head-timeout-ms", "body-timeout-ms"};
// Both sets must agree with CliOptions::parse: a name listed here that it does not know passes
// this step and then fails there as an unknown argument.
const std::set<std::string> kSwitchSettings = {"log-requests", "accept-unverified-payments"};
// Larger than any sensible config: a wrong path (a database, a device) is refused, not read.
constexpr std::streamsize kMaxConfigBytes = 64 * 1024;

// The carriage return counts as space, so a file with Windows line ends reads the same. For "
// port\r" the first kept index is 1 and the last is 4, giving a length of 4.
std::string trim(const std::string& text) {
    const char* space = " \t\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Matches exact lower-case words. "Yes" yields no value, which parse reports as an error rather
// than taking it for off.
std::optional<bool> switchValue(const std::string& value) {
    for (const char* on : {"yes", "true", "on", "1"})
        if (value == on) return true;
    for (const char* off : {"no", "false", "off", "0"})
        if (value == off) return false;
    return std::nullopt;
}

ConfigArguments failure(std::string message) {
    ConfigArguments result;
    result.error = std::move(message);
    return result;
}

}  // namespace

ConfigArguments ConfigFile::parse(const std::string& text, const std::string& source) {
    ConfigArguments result;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = source + " line " + std::to_string(number) + ": ";
        // The cut comes before the split and knows no quoting, so a '#' inside a value ends it as
        // well.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) return failure(where + "expected name = value");
        const std::string name = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        const bool takesValue = kValueSettings.count(name) > 0;
        if (!takesValue && !kSwitchSettings.count(name)) return failure(where + "unknown setting '" + name + "'");
        // A repeat is refused, since on the command line the later value would silently win.
        if (!seen.insert(name).second) return failure(where + "'" + name + "' is set twice");
        if (value.empty()) return failure(where + "'" + name + "' needs a value");
        if (takesValue) {
            result.arguments.push_back("--" + name);
            result.arguments.push_back(value);
            continue;
        }
        std::optional<bool> on = switchValue(value);
        if (!on) return failure(where + "'" + name + "' must be yes or no, not " + value);
        // A switch that is off adds nothing, because the command line has no flag for off.
        if (*on) result.arguments.push_back("--" + name);
    }
    return result;
}

ConfigArguments ConfigFile::expand(const std::vector<std::string>& arguments) {
    std::optional<std::string> path;
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--config") {
            rest.push_back(arguments[i]);
            continue;
        }
        if (path) return failure("--config is given twice");
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return failure("--config needs a file");
        path = arguments[++i];
    }
    if (!path) return ConfigArguments{arguments, std::nullopt};

    std::ifstream in(*path, std::ios::binary);
    if (!in) return failure("cannot read the config file " + *path);
    // One byte more than the limit is asked for, so a file of exactly 65536 bytes passes and a
    // count of 65537 shows that it is too large. Reaching the end early sets eof and fail but not
    // bad, hence the test of bad() alone.
    std::string text(kMaxConfigBytes + 1, '\0');
    in.read(text.data(), kMaxConfigBytes + 1);
    if (in.bad()) return failure("cannot read the config file " + *path);
    if (in.gcount() > kMaxConfigBytes) return failure("the config file " + *path + " is larger than 64 KiB");
    text.resize(static_cast<size_t>(in.gcount()));

    ConfigArguments result = parse(text, *path);
    if (result.error) return result;
    result.arguments.insert(result.arguments.end(), rest.begin(), rest.end());
    return result;
}

}  // namespace velmora::server
