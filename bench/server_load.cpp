// Load on the game service: N clients on loopback, each logging in and then cycling
// through user info, adding gold and buying, for a fixed time, optionally while a crowd of
// idle sockets is held open (reopened as soon as the service drops one). Prints requests
// per second, latency percentiles, and whether every balance still equals its ledger.
//
//   bench_server_load [--clients N] [--seconds S] [--idle N] [--threads N]
//   taskset -c 0,1 bench_server_load      # the budget is for two cores
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/game_server.h"
#include "server/ledger_audit.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::server::GameServer;
using velmora::server::LedgerAudit;
using velmora::server::ServerConfig;

constexpr int kDefaultClients = 8;
constexpr int kDefaultSeconds = 5;
// A client logs in again now and then, as a game does at each start.
constexpr int kCyclesPerLogin = 50;
constexpr int kAddedGold = 7000;  // the smallest gold package
constexpr int kDefaultThreads = 0;  // one per core, as the service picks
// The idle crowd comes from many loopback addresses, as many players would, each below
// the service's cap per address.
constexpr int kIdlePerAddress = 50;
constexpr int kRevivePrice = 50;
constexpr int kStartGold = 60;
const std::string kCommon = "imsi=460001234567890&imei=1&gameVer=1000&sysType=android&screen=1920x1080";
const char* kJson = "application/json;charset=UTF-8";
const char* kForm = "application/x-www-form-urlencoded";

struct ClientResult {
    std::vector<double> latenciesMs;
    long failures = 0;
    long expectedGold = kStartGold;
    std::string uid, token;
};

void runClient(int port, int index, std::latch& connected, std::latch& go, const Clock::time_point& until,
               ClientResult& out) {
    httplib::Client http("127.0.0.1", port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    // Connect before the clock starts: the listening socket's short backlog makes a crowd
    // of simultaneous first connections wait for a SYN retry, which is no request's cost.
    http.Get("/brev/apk/api/update");
    connected.count_down();
    go.wait();
    auto timed = [&out](auto&& call) -> httplib::Result {
        auto start = Clock::now();
        httplib::Result result = call();
        out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!result || result->status != 200) ++out.failures;
        return result;
    };
    const std::string key = "load-client-" + std::to_string(index);
    for (int cycle = 0; Clock::now() < until; ++cycle) {
        if (cycle % kCyclesPerLogin == 0) {
            auto login = timed([&] { return http.Post("/qeno/game/api/autoLogin", "ukey=" + key + "&" + kCommon, kForm); });
            if (!login) continue;
            nlohmann::json data = nlohmann::json::parse(login->body, nullptr, false)["data"];
            out.uid = data["uid"].get<std::string>();
            out.token = data["token"].get<std::string>();
        }
        const std::string auth = "uid=" + out.uid + "&token=" + out.token;
        const std::string query = "?" + auth + "&" + kCommon;
        timed([&] { return http.Post("/qeno/game/api/user/info", auth + "&" + kCommon, kForm); });
        auto add = timed([&] {
            return http.Post(("/qeno/game/api/recharge/coin" + query).c_str(),
                             R"({"price":7000,"remark":"buy gold"})", kJson);
        });
        if (add && add->status == 200) out.expectedGold += kAddedGold;
        auto buy = timed([&] {
            return http.Post(("/qeno/game/api/buy" + query).c_str(), R"({"gameItem":"复活","price":50,"num":1})", kJson);
        });
        if (buy && buy->status == 200 && nlohmann::json::parse(buy->body, nullptr, false)["code"] == 200) {
            out.expectedGold -= kRevivePrice;
        }
    }
}

double percentile(std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0.0;
    size_t at = std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())));
    return sorted[at];
}

// Holds `count` connected sockets that never send a byte; each one the service closes is
// opened again, so the crowd stays at its size for the whole run.
class IdleCrowd {
public:
    IdleCrowd(int port, int count) : port_(port), sockets_(static_cast<size_t>(count), -1) {
        for (size_t i = 0; i < sockets_.size(); ++i) sockets_[i] = open(i);
        keeper_ = std::thread([this] { keep(); });
    }
    ~IdleCrowd() {
        stop_ = true;
        keeper_.join();
        for (int fd : sockets_) {
            if (fd >= 0) ::close(fd);
        }
    }
    long reopened() const { return reopened_; }
    size_t open() const {
        return static_cast<size_t>(std::count_if(sockets_.begin(), sockets_.end(), [](int fd) { return fd >= 0; }));
    }

private:
    int open(size_t index) const {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000100u + 2 + static_cast<uint32_t>(index / kIdlePerAddress));
        ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void keep() {
        std::vector<pollfd> polls(sockets_.size());
        while (!stop_) {
            for (size_t i = 0; i < sockets_.size(); ++i) polls[i] = pollfd{sockets_[i], POLLIN, 0};
            ::poll(polls.data(), polls.size(), 100);
            for (size_t i = 0; i < sockets_.size(); ++i) {
                if (sockets_[i] >= 0 && polls[i].revents == 0) continue;
                if (sockets_[i] >= 0) ::close(sockets_[i]);
                sockets_[i] = open(i);
                ++reopened_;
            }
        }
    }

    int port_;
    std::vector<int> sockets_;
    std::atomic<bool> stop_{false};
    std::atomic<long> reopened_{0};
    std::thread keeper_;
};

int argument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name) return std::max(0, atoi(argv[i + 1]));
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = argument(argc, argv, "--clients", kDefaultClients);
    const int seconds = argument(argc, argv, "--seconds", kDefaultSeconds);
    const int idle = argument(argc, argv, "--idle", 0);
    const int threadCount = argument(argc, argv, "--threads", kDefaultThreads);
    std::string folder = (std::filesystem::temp_directory_path() / "velmora-load-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;

    ServerConfig config;
    config.dbPath = folder + "/service.db";
    config.threads = static_cast<size_t>(threadCount);
    // The load clients share one address; the crowd spreads over others.
    config.maxConnectionsPerAddress = static_cast<size_t>(std::max(64, clients + 16));
    // Credited as the embedded service does, so the clients can keep buying.
    config.acceptUnverifiedPayments = true;
    GameServer server;
    if (!server.start(config)) {
        std::fprintf(stderr, "cannot start: %s\n", server.lastError().c_str());
        return 1;
    }
    std::unique_ptr<IdleCrowd> crowd = idle > 0 ? std::make_unique<IdleCrowd>(server.port(), idle) : nullptr;
    std::vector<ClientResult> results(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    std::latch connected(clients);
    std::latch go(1);
    Clock::time_point until = Clock::time_point::max();
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(runClient, server.port(), i, std::ref(connected), std::ref(go), std::cref(until),
                             std::ref(results[static_cast<size_t>(i)]));
    }
    connected.wait();
    auto started = Clock::now();
    until = started + std::chrono::seconds(seconds);
    go.count_down();
    for (std::thread& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    size_t idleOpen = crowd ? crowd->open() : 0;
    long idleReopened = crowd ? crowd->reopened() : 0;
    crowd.reset();

    // What each client counted must be what the service holds.
    long goldMismatches = 0;
    {
        httplib::Client http("127.0.0.1", server.port());
        for (const ClientResult& r : results) {
            auto info = http.Post("/qeno/game/api/user/info", "uid=" + r.uid + "&token=" + r.token, kForm);
            long coin = info ? nlohmann::json::parse(info->body, nullptr, false)["data"]["coin"].get<long>() : -1;
            if (coin != r.expectedGold) ++goldMismatches;
        }
    }
    server.stop();

    std::vector<double> all;
    long failures = 0;
    for (ClientResult& r : results) {
        all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        failures += r.failures;
    }
    std::sort(all.begin(), all.end());
    auto audit = LedgerAudit::run(config.dbPath);
    std::printf("clients %d, threads %d, %.1f s, %zu requests, %.0f requests/s\n", clients, threadCount, elapsed,
                all.size(), static_cast<double>(all.size()) / elapsed);
    if (idle > 0) std::printf("idle crowd %d: %zu open at the end, %ld reopened after the service dropped them\n", idle,
                              idleOpen, idleReopened);
    std::printf("latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(all, 0.50), percentile(all, 0.99),
                all.empty() ? 0.0 : all.back());
    std::printf("failed requests %ld, client/service gold mismatches %ld\n", failures, goldMismatches);
    std::printf("ledger: %lld accounts, %lld rows, %s\n", static_cast<long long>(audit.accounts),
                static_cast<long long>(audit.ledgerRows),
                audit.mismatches.empty() ? "every balance matches its ledger" : "MISMATCH");
    std::filesystem::remove_all(folder);
    return (failures == 0 && goldMismatches == 0 && audit.mismatches.empty()) ? 0 : 1;
}
