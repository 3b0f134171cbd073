#include "server/game_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "server/account_api.h"
#include "server/api_router.h"
#include "server/log_api.h"
#include "server/server_clock.h"
#include "server/server_log.h"
#include "server/service_context.h"
#include "server/sqlite_account_store.h"
#include "server/sqlite_connection.h"
#include "server/update_api.h"
#include "server/wallet_api.h"

namespace velmora::server {
namespace {

// The largest request body the game sends is a short JSON object; refuse anything bigger.
constexpr size_t kMaxBodyBytes = 16 * 1024;
// A keep-alive connection holds a worker thread; idle ones give it back after this long.
constexpr time_t kKeepAliveSeconds = 2;
constexpr size_t kKeepAliveRequests = 10000;
constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 30;
constexpr int kListenBacklog = 1024;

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
    try {
        store_ = std::make_unique<SqliteAccountStore>(config_.dbPath);
    } catch (const StoreError& error) {
        lastError_ = error.what();
        return false;
    }
    context_ = std::make_unique<ServiceContext>(ServiceContext{*store_, *clock_, config_});
    http_ = std::make_unique<httplib::Server>();
    size_t threads = std::max<size_t>(config_.threads, 1);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_keep_alive_timeout(kKeepAliveSeconds);
    http_->set_keep_alive_max_count(kKeepAliveRequests);
    http_->set_read_timeout(kReadTimeoutSeconds);
    http_->set_write_timeout(kWriteTimeoutSeconds);
    // Answers are small and written in pieces; without this each one waits on a delayed ACK.
    http_->set_tcp_nodelay(true);
    // Quick restarts may reuse a port in TIME_WAIT, but no second service may share a port
    // that one already holds, as SO_REUSEPORT would allow.
    listenSocket_ = -1;
    http_->set_socket_options([this](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = socket;
    });
    router_ = std::make_unique<ApiRouter>(*http_, *context_, config_.logRequests);
    AccountApi::addRoutes(*router_);
    WalletApi::addRoutes(*router_);
    LogApi::addRoutes(*router_);
    UpdateApi::addRoutes(*router_);

    int bound = config_.port == 0 ? http_->bind_to_any_port(config_.bind)
                                  : (http_->bind_to_port(config_.bind, config_.port) ? config_.port : -1);
    if (bound <= 0) {
        lastError_ = "cannot listen on " + config_.bind + ":" + std::to_string(config_.port);
        router_.reset();
        http_.reset();
        context_.reset();
        store_.reset();
        return false;
    }
    port_ = bound;
    // httplib listens with a backlog of 5; a crowd of clients connecting at once would see
    // dropped handshakes and one-second retries, so the queue is made longer.
    if (listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    // The socket is listening once bound; the thread only starts taking connections off it.
    listener_ = std::thread([this] {
        if (config_.beforeAcceptLoop) config_.beforeAcceptLoop();
        http_->listen_after_bind();
    });
    // stop() only reaches a server that has entered its accept loop; wait for that here so
    // a stop right after start cannot be missed.
    for (int waited = 0; !http_->is_running() && waited < config_.startWaitLimitMs; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!http_->is_running()) {
        // The socket is bound but nobody takes connections off it: a service that would
        // only let its clients time out is not started.
        lastError_ = "the accept loop on " + baseUrl() + " did not start";
        // A loop that enters late meets a shut socket and ends at once, so the join is bounded.
        if (listenSocket_ >= 0) ::shutdown(listenSocket_, SHUT_RDWR);
        http_->stop();
        if (listener_.joinable()) listener_.join();
        router_.reset();
        http_.reset();
        context_.reset();
        store_.reset();
        port_ = 0;
        return false;
    }
    ServerLog::info("listening on " + baseUrl() + " with database " + config_.dbPath);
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
    if (listener_.joinable()) listener_.join();
    router_.reset();
    http_.reset();
    context_.reset();
    store_.reset();
    port_ = 0;
}

}  // namespace velmora::server
