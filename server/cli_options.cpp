/*
 * Turns the argument list into a CliResult: defaults go in first, then one pass from left to right
 * overwrites them, so a repeated option keeps its last value. That order lets settings placed
 * ahead of the real flags be overridden by them. Switches are handled before the value options,
 * which share one step for fetching the next argument and then get their own range or format
 * check. The first wrong argument ends the pass with a message in error. --config is unknown here,
 * so ConfigFile::expand has to replace it beforehand.
 */
#include "server/cli_options.h"

#include <arpa/inet.h>

#include "server/form_fields.h"
#include "server/update_api.h"

namespace velmora::server {
namespace {

constexpr int64_t kMaxPort = 65535;
constexpr int64_t kMaxThreads = 256;
constexpr int64_t kMaxConnectionLimit = 1'000'000;
// Below a tenth of a second the deadline watcher cannot keep it; past ten minutes a step
// is no longer bounded in any useful sense.
constexpr int64_t kMinTimeoutMs = 100;
constexpr int64_t kMaxTimeoutMs = 600'000;

// Returns the place in config that a timeout option writes to, or null for any other name. parse
// uses the null to tell whether the option exists and the pointer to store its value, so a new
// timeout needs an entry here, plus one in kValueSettings to work from the config file.
std::chrono::milliseconds* timeoutOf(const std::string& name, ServerConfig& config) {
    if (name == "--idle-timeout-ms") return &config.idleTimeout;
    if (name == "--head-timeout-ms") return &config.headTimeout;
    if (name == "--body-timeout-ms") return &config.bodyTimeout;
    return nullptr;
}

bool isAddress(const std::string& text) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace

std::string CliOptions::usage() {
    return "usage: velmora-server [--port N] [--bind ADDRESS] [--db PATH] [--latest-version NAME]\n"
           "                      [--packages DIR] [--threads N] [--max-connections N]\n"
           "                      [--max-connections-per-address N] [--idle-timeout-ms N]\n"
           "                      [--head-timeout-ms N] [--body-timeout-ms N] [--accept-unverified-payments]\n"
           "                      [--log-requests] [--config FILE] [--version] [--help]\n"
           "  --idle-timeout-ms, --head-timeout-ms and --body-timeout-ms bound how long a connection\n"
           "  may wait between requests (default 5000), send a request's head (default 5000) and\n"
           "  send its body (default 10000), in milliseconds from 100 to 600000.\n"
           "  --db takes an SQLite file (created when missing) or a PostgreSQL connection URI,\n"
           "  postgresql://USER@HOST:PORT/DATABASE, shared by any number of servers; give the\n"
           "  password in PGPASSWORD or ~/.pgpass rather than in the URI, which others can see.\n";
}

CliResult CliOptions::parse(const std::vector<std::string>& arguments) {
    CliResult result;
    result.config.port = kDefaultPort;
    result.config.dbPath = kDefaultDb;
    // Returns a copy of the result with error set. Its config still holds what earlier arguments
    // wrote, so a caller must look at error before using it.
    auto fail = [&result](const std::string& message) {
        result.error = message;
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // The pass goes on after --help, so a wrong argument later in the list still sets
            // error beside showHelp.
            result.showHelp = true;
            continue;
        }
        if (name == "--version") {
            result.showVersion = true;
            continue;
        }
        if (name == "--log-requests") {
            result.config.logRequests = true;
            continue;
        }
        if (name == "--accept-unverified-payments") {
            result.config.acceptUnverifiedPayments = true;
            continue;
        }
        // Settled before the value is fetched, so a misspelt last argument is reported as unknown
        // and not as lacking a value. A name added here also needs a branch below, or its value
        // would be taken and silently dropped.
        bool takesValue = name == "--port" || name == "--bind" || name == "--db" || name == "--latest-version" ||
                          name == "--packages" || name == "--threads" || name == "--max-connections" ||
                          name == "--max-connections-per-address" || timeoutOf(name, result.config);
        if (!takesValue) return fail("unknown argument " + name);
        if (i + 1 >= arguments.size()) return fail(name + " needs a value");
        // Whatever follows is the value, even if it looks like an option: "--port --help" fails on
        // the port number and shows no help. The increment keeps the loop from reading the value
        // as a name.
        const std::string& value = arguments[++i];
        if (name == "--port") {
            std::optional<int64_t> port = FormFields::parseWhole(value);
            // The range is checked on the 64-bit number, so the cast to int below cannot cut it:
            // 65536 is refused, not wrapped.
            if (!port || *port < 0 || *port > kMaxPort) return fail("--port must be a number from 0 to 65535, not " + value);
            result.config.port = static_cast<int>(*port);
        } else if (name == "--threads") {
            std::optional<int64_t> threads = FormFields::parseWhole(value);
            if (!threads || *threads < 1 || *threads > kMaxThreads) {
                return fail("--threads must be a number from 1 to 256, not " + value);
            }
            result.config.threads = static_cast<size_t>(*threads);
        } else if (name == "--max-connections" || name == "--max-connections-per-address") {
            std::optional<int64_t> limit = FormFields::parseWhole(value);
            // Both limits share this check and differ in the field written; zero is refused and
            // does not mean unlimited.
            if (!limit || *limit < 1 || *limit > kMaxConnectionLimit) {
                return fail(name + " must be a number from 1 to 1000000, not " + value);
            }
            (name == "--max-connections" ? result.config.maxConnections : result.config.maxConnectionsPerAddress) =
                static_cast<size_t>(*limit);
        } else if (std::chrono::milliseconds* timeout = timeoutOf(name, result.config)) {
            std::optional<int64_t> ms = FormFields::parseWhole(value);
            if (!ms || *ms < kMinTimeoutMs || *ms > kMaxTimeoutMs) {
                return fail(name + " must be a number from 100 to 600000, not " + value);
            }
            *timeout = std::chrono::milliseconds(*ms);
        } else if (name == "--bind") {
            if (!isAddress(value)) return fail("--bind must be an IP address, not " + value);
            result.config.bind = value;
        } else if (name == "--db") {
            if (value.empty()) return fail("--db needs a file path or a postgresql:// URI");
            result.config.dbPath = value;
        } else if (name == "--latest-version") {
            if (!UpdateApi::isPlainName(value)) {
                return fail("--latest-version must be letters, digits, '.', '-' or '_', not " + value);
            }
            result.config.latestVersion = value;
        } else if (name == "--packages") {
            if (value.empty()) return fail("--packages needs a folder");
            result.config.packagesDir = value;
        }
    }
    return result;
}

}  // namespace velmora::server
