#include "server/game_server.h"

#include <sched.h>

#include <algorithm>

#include "server/account_api.h"
#include "server/account_store.h"
#include "server/account_store_factory.h"
#include "server/api_router.h"
#include "server/database_check.h"
#include "server/http_service.h"
#include "server/log_api.h"
#include "server/microhttpd_library.h"
#include "server/server_clock.h"
#include "server/server_log.h"
#include "server/service_context.h"
#include "server/store_error.h"
#include "server/update_api.h"
#include "server/wallet_api.h"

namespace velmora::server {
namespace {

constexpr std::size_t kSqliteThreadsPerCore = 2;
constexpr std::size_t kPostgresThreadsPerCore = 8;

// Cores this process may use (a taskset counts), at least one.
std::size_t coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

// A thread serves its connections one request at a time, and a request that waits (for the
// SQLite writer, for a PostgreSQL round trip) holds its thread meanwhile; so there are
// more threads than cores: two per core on SQLite, where the waits are short and changes
// that wait together share one commit; on PostgreSQL, where every request waits on the
// network, eight per core, up to the pool's connections.
std::size_t defaultThreads(const std::string& database) {
    const std::size_t cores = coresAvailable();
    if (AccountStoreFactory::isSqliteFile(database)) return kSqliteThreadsPerCore * cores;
    return std::min(kPostgresThreadsPerCore * cores, AccountStoreFactory::kMaxPostgresConnections);
}

}  // namespace

GameServer::GameServer() = default;

GameServer::~GameServer() { stop(); }

bool GameServer::start(const ServerConfig& config) {
    if (running()) {
        lastError_ = "already running";
        return false;
    }
    config_ = config;
    lastError_.clear();
    if (config_.dbPath.empty()) {
        lastError_ = "no database path";
        return false;
    }
    clock_ = config_.clock ? config_.clock : std::make_shared<SystemServerClock>();
    const std::size_t threads = config_.threads == 0 ? defaultThreads(config_.dbPath) : config_.threads;
    databaseDamaged_ = false;
    try {
        // A PostgreSQL store keeps one connection per thread that may use it at once.
        store_ = AccountStoreFactory::open(config_.dbPath, threads);
    } catch (const StoreError& error) {
        lastError_ = error.what();
        // A damaged file is told from a locked or unreachable one, with what to do about it.
        // (Only a file can be: PostgreSQL keeps its own pages, and a URI may hold a password.)
        std::optional<std::string> damage;
        if (AccountStoreFactory::isSqliteFile(config_.dbPath)) damage = findDatabaseDamage(config_.dbPath);
        if (damage) {
            databaseDamaged_ = true;
            lastError_ = "the database " + config_.dbPath + " is damaged (" + *damage +
                         "); move it aside or restore it from a backup, then start again (a missing database is "
                         "made afresh, without the accounts)";
        }
        return false;
    }
    context_ = std::make_unique<ServiceContext>(ServiceContext{*store_, *clock_, config_});
    router_ = std::make_unique<ApiRouter>(*context_, config_.logRequests);
    AccountApi::addRoutes(*router_);
    WalletApi::addRoutes(*router_);
    LogApi::addRoutes(*router_);
    UpdateApi::addRoutes(*router_);

    HttpLimits limits;
    limits.maxConnections = config_.maxConnections;
    limits.maxConnectionsPerAddress = config_.maxConnectionsPerAddress;
    limits.deadlines.idle = config_.idleTimeout;
    limits.deadlines.head = config_.headTimeout;
    limits.deadlines.body = config_.bodyTimeout;
    http_ = std::make_unique<HttpService>(config_.httpLibrary ? *config_.httpLibrary : MicrohttpdLibrary::shared());
    if (!http_->start(config_.bind, config_.port, threads, limits, *router_, lastError_)) {
        http_.reset();
        router_.reset();
        context_.reset();
        store_.reset();
        return false;
    }
    port_ = http_->port();
    ServerLog::info("listening on " + baseUrl() + " with database " + AccountStoreFactory::describe(config_.dbPath));
    return true;
}

std::string GameServer::baseUrl() const {
    // An IPv6 address needs brackets in a URL.
    bool v6 = config_.bind.find(':') != std::string::npos;
    std::string host = v6 ? "[" + config_.bind + "]" : config_.bind;
    return "http://" + host + ":" + std::to_string(port_);
}

void GameServer::stop() {
    if (!http_) return;
    http_->stop();
    http_.reset();
    router_.reset();
    context_.reset();
    store_.reset();
    port_ = 0;
}

}  // namespace velmora::server
