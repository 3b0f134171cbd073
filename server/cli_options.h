#pragma once
// The command line of velmora-server:
//   --port N              port to listen on (0 picks a free one; default 8080)
//   --bind ADDRESS        address to listen on (default 127.0.0.1)
//   --db PATH|URI         SQLite database file (default velmora-server.db) or a
//                         postgresql:// connection URI
//   --latest-version NAME newest package version the update service announces
//   --packages DIR        folder the download path serves packages from
//   --threads N           threads serving connections (default 2 per core on SQLite,
//                         8 per core up to 16 on PostgreSQL)
//   --max-connections N   open connections in all (default 4096)
//   --max-connections-per-address N   open connections from one address (default 64)
//   --idle-timeout-ms N   keep-alive wait between requests (default 5000)
//   --head-timeout-ms N   time to send a request's head (default 5000)
//   --body-timeout-ms N   time to send a request's body (default 10000)
//   --accept-unverified-payments      credit "buy gold" without a receipt
//   --log-requests        one log line per request
//   --config FILE         settings from FILE first (see config_file.h); flags override them
//   --version
//   --help
#include <optional>
#include <string>
#include <vector>

#include "server/server_config.h"

namespace velmora::server {

struct CliResult {
    ServerConfig config;
    bool showHelp = false;
    bool showVersion = false;
    // Set when an argument is wrong: the message names it.
    std::optional<std::string> error;
};

class CliOptions {
public:
    static constexpr int kDefaultPort = 8080;
    static constexpr const char* kDefaultDb = "velmora-server.db";

    static CliResult parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

}  // namespace velmora::server
