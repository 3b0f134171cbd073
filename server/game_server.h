#pragma once
// The game service: every path the game's client uses, over HTTP on one port, with its
// accounts in SQLite. The game embeds one on a free loopback port; velmora-server runs the
// same class on its own.
//
//   ServerConfig config;
//   config.dbPath = dataFolder + "/service.db";
//   GameServer server;
//   if (server.start(config)) baseUrl = "http://127.0.0.1:" + std::to_string(server.port());
//   ...
//   server.stop();
#include <memory>
#include <string>

#include "server/server_config.h"

namespace velmora::server {

class AccountStore;
class ApiRouter;
class HttpService;
class ServerClock;
struct ServiceContext;

class GameServer {
public:
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the database and starts listening; returns once connections are accepted.
    // False (with the reason in lastError()) when the database or the port cannot be had.
    bool start(const ServerConfig& config);
    // The port it listens on; 0 while stopped.
    int port() const { return port_; }
    // "http://host:port", the base URL the game's client is given.
    std::string baseUrl() const;
    const std::string& lastError() const { return lastError_; }
    // Whether the last start() was refused because the database file is damaged.
    bool databaseDamaged() const { return databaseDamaged_; }
    bool running() const { return port_ != 0; }
    // Stops accepting, lets running requests finish and joins the service's threads.
    void stop();

private:
    ServerConfig config_;
    std::shared_ptr<ServerClock> clock_;
    std::unique_ptr<AccountStore> store_;
    std::unique_ptr<ServiceContext> context_;
    std::unique_ptr<ApiRouter> router_;
    std::unique_ptr<HttpService> http_;
    int port_ = 0;
    std::string lastError_;
    bool databaseDamaged_ = false;
};

}  // namespace velmora::server
