#pragma once
// How one game service is set up: where it listens, where it keeps its accounts, and what
// the update service offers. The game embeds it with the defaults and a database in the
// player's data folder; velmora-server fills it from its command line.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace velmora::server {

class MicrohttpdLibrary;
class ServerClock;

struct ServerConfig {
    // Loopback by default: the service is only reachable from other machines when asked.
    std::string bind = "127.0.0.1";
    // 0 picks a free port; GameServer::port() tells which.
    int port = 0;
    // SQLite database file, created with its tables when missing, or a postgresql:// URI.
    std::string dbPath;
    // The newest package version the update service announces; empty announces none.
    std::string latestVersion;
    // Folder the download path serves package files from; empty serves none.
    std::string packagesDir;
    // Threads that serve connections; each serves many, so open sockets never use them up.
    // 0 picks by the store and the cores the process may run on (GameServer::start).
    std::size_t threads = 0;
    // Open connections in all and from one address; a connection past either is closed
    // as soon as it is accepted.
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerAddress = 64;
    // How long a connection may take over each step before it is closed: waiting between
    // requests (keep-alive), sending a request's head, sending its body.
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds headTimeout{5000};
    std::chrono::milliseconds bodyTimeout{10000};
    // "buy gold" has no receipt on this wire: credit it only where the operator says that
    // unverified payments are accepted (the embedded service of a single player does).
    bool acceptUnverifiedPayments = false;
    // One line per request (path, uid, status, time) on stderr.
    bool logRequests = false;
    // Tests move time with their own clock; null means the system clock.
    std::shared_ptr<ServerClock> clock;
    // The HTTP library it serves with; null means the process's own (MicrohttpdLibrary::shared).
    MicrohttpdLibrary* httpLibrary = nullptr;
};

}  // namespace velmora::server
