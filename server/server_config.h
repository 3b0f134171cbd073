#pragma once
// How one game service is set up: where it listens, where it keeps its accounts, and what
// the update service offers. The game embeds it with the defaults and a database in the
// player's data folder; velmora-server fills it from its command line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace velmora::server {

class ServerClock;

struct ServerConfig {
    // Loopback by default: the service is only reachable from other machines when asked.
    std::string bind = "127.0.0.1";
    // 0 picks a free port; GameServer::port() tells which.
    int port = 0;
    // SQLite database file; created with its tables when missing.
    std::string dbPath;
    // The newest package version the update service announces; empty announces none.
    std::string latestVersion;
    // Folder the download path serves package files from; empty serves none.
    std::string packagesDir;
    // Worker threads; each keep-alive connection holds one while it is open.
    std::size_t threads = 32;
    // One line per request (path, uid, status, time) on stderr.
    bool logRequests = false;
    // Tests move time with their own clock; null means the system clock.
    std::shared_ptr<ServerClock> clock;
    // How long start() waits for the accept loop before it reports failure.
    int startWaitLimitMs = 5000;
    // Runs on the listener thread just before its accept loop (tests hold the loop back).
    std::function<void()> beforeAcceptLoop;
};

}  // namespace velmora::server
