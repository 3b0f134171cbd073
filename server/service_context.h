#pragma once
// What every handler works with: the account store, the clock and the configuration.
namespace velmora::server {

class AccountStore;
class ServerClock;
struct ServerConfig;

struct ServiceContext {
    AccountStore& store;
    const ServerClock& clock;
    const ServerConfig& config;
};

}  // namespace velmora::server
