// Load on the game service: N clients on loopback, each logging in and then cycling
// through user info, adding gold and buying, for a fixed time, optionally while a crowd of
// idle sockets is held open (reopened as soon as the service drops one). Prints requests
// per second, latency percentiles, and whether every balance still equals its ledger.
//
//   bench_server_load [--clients N] [--seconds S] [--idle N] [--threads N]
//       embedded service on SQLite
//   bench_server_load --postgres [--processes N] [--db URI] [--pin K]
//       N velmora-server processes on one PostgreSQL database (a throwaway cluster of the
//       benchmark's own unless --db names one); client i talks to process i mod N, as a
//       balancer with keep-alive connections spreads them. --pin K gives each server
//       process K cores of its own, as if each were its own machine.
//       --flush-commits makes every commit wait for the disk (synchronous_commit=on).
//   bench_server_load --table [--seconds S] [--pin K]
//       SQLite (one process) beside PostgreSQL with 1, 2 and 4 processes, 8 and 64 clients.
//   taskset -c 0,1 bench_server_load      # the budget is for two cores
#include <httplib.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/idle_crowd.h"
#include "bench/server_process.h"
#include "server/pg_backend_install.h"
#include "server/game_server.h"
#include "server/ledger_audit.h"
#include "server/pg_connection.h"
#include "tests/support/pg_test_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::bench::IdleCrowd;
using velmora::bench::ServerProcess;
using velmora::server::GameServer;
using velmora::server::LedgerAudit;
using velmora::server::ServerConfig;

constexpr int kDefaultClients = 8;
constexpr int kDefaultSeconds = 5;
// A client logs in again now and then, as a game does at each start.
constexpr int kCyclesPerLogin = 50;
constexpr int kAddedGold = 7000;  // the smallest gold package
constexpr int kDefaultThreads = 0;  // one per core, as the service picks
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

void runClient(int port, const std::string& key, std::latch& connected, std::latch& go,
               const Clock::time_point& until, ClientResult& out) {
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
    for (int cycle = 0; Clock::now() < until; ++cycle) {
        if (cycle % kCyclesPerLogin == 0) {
            auto login = timed([&] { return http.Post("/qeno/game/api/autoLogin", "ukey=" + key + "&" + kCommon, kForm); });
            if (!login || login->status != 200) continue;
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

int argument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name) return std::max(0, atoi(argv[i + 1]));
    }
    return fallback;
}

std::string textArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name) return argv[i + 1];
    }
    return "";
}

bool flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == name) return true;
    }
    return false;
}

struct Figures {
    int processes = 0;
    int clients = 0;
    double requestsPerSecond = 0;
    double p50 = 0, p99 = 0, max = 0;
    long failures = 0;
    long goldMismatches = 0;
    bool booksBalance = false;
    size_t requests = 0;
    long long accounts = 0, ledgerRows = 0;
    int idle = 0;
    size_t idleOpen = 0;
    long idleReopened = 0;
};

// Runs the clients against the ports for the given time and checks their gold and the books.
// With `idle` > 0 a crowd of that many idle sockets is held open on the first port meanwhile.
Figures measure(const std::vector<int>& ports, const std::string& db, int clients, int seconds, const std::string& tag,
                int idle = 0) {
    std::unique_ptr<IdleCrowd> crowd = idle > 0 ? std::make_unique<IdleCrowd>(ports[0], idle) : nullptr;
    std::vector<ClientResult> results(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    std::latch connected(clients);
    std::latch go(1);
    Clock::time_point until = Clock::time_point::max();
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(runClient, ports[static_cast<size_t>(i) % ports.size()],
                             "load-" + tag + "-" + std::to_string(i), std::ref(connected), std::ref(go),
                             std::cref(until), std::ref(results[static_cast<size_t>(i)]));
    }
    connected.wait();
    auto started = Clock::now();
    until = started + std::chrono::seconds(seconds);
    go.count_down();
    for (std::thread& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    Figures f;
    f.processes = static_cast<int>(ports.size());
    f.clients = clients;
    f.idle = idle;
    f.idleOpen = crowd ? crowd->open() : 0;
    f.idleReopened = crowd ? crowd->reopened() : 0;
    crowd.reset();
    // What each client counted must be what the service holds.
    for (size_t i = 0; i < results.size(); ++i) {
        const ClientResult& r = results[i];
        httplib::Client http("127.0.0.1", ports[i % ports.size()]);
        auto info = http.Post("/qeno/game/api/user/info", "uid=" + r.uid + "&token=" + r.token, kForm);
        long coin = info ? nlohmann::json::parse(info->body, nullptr, false)["data"]["coin"].get<long>() : -1;
        if (coin != r.expectedGold) ++f.goldMismatches;
    }
    std::vector<double> all;
    for (ClientResult& r : results) {
        all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        f.failures += r.failures;
    }
    std::sort(all.begin(), all.end());
    f.requests = all.size();
    f.requestsPerSecond = static_cast<double>(all.size()) / elapsed;
    f.p50 = percentile(all, 0.50);
    f.p99 = percentile(all, 0.99);
    f.max = all.empty() ? 0.0 : all.back();
    auto audit = LedgerAudit::run(db);
    f.booksBalance = audit.mismatches.empty();
    f.accounts = static_cast<long long>(audit.accounts);
    f.ledgerRows = static_cast<long long>(audit.ledgerRows);
    return f;
}

bool allGood(const Figures& f) { return f.failures == 0 && f.goldMismatches == 0 && f.booksBalance; }

void printFigures(const Figures& f) {
    std::printf("clients %d, %d server process(es), %zu requests, %.0f requests/s\n", f.clients, f.processes,
                f.requests, f.requestsPerSecond);
    if (f.idle > 0) {
        std::printf("idle crowd %d: %zu open at the end, %ld reopened after the service dropped them\n", f.idle,
                    f.idleOpen, f.idleReopened);
    }
    std::printf("latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", f.p50, f.p99, f.max);
    std::printf("failed requests %ld, client/service gold mismatches %ld\n", f.failures, f.goldMismatches);
    std::printf("ledger: %lld accounts, %lld rows, %s\n", f.accounts, f.ledgerRows,
                f.booksBalance ? "every balance matches its ledger" : "MISMATCH");
}

// Server process i gets cores [i*K, (i+1)*K); the benchmark's own threads and the
// database keep to the cores above them.
std::vector<int> coresOf(int process, int perProcess) {
    std::vector<int> cores;
    for (int c = 0; c < perProcess; ++c) cores.push_back(process * perProcess + c);
    return cores;
}

void keepOffServerCores(int reserved) {
    int total = static_cast<int>(std::thread::hardware_concurrency());
    if (reserved <= 0 || reserved >= total) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = reserved; c < total; ++c) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

std::optional<Figures> runProcesses(const std::string& binary, const std::string& db, int processes, int clients,
                                    int seconds, int pin, const std::string& tag) {
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    // A request waits for the database on the thread that serves it, so a process on
    // PostgreSQL needs more threads than cores to keep its connections busy.
    const std::vector<std::string> arguments = {
        "--port", "0", "--db", db, "--threads", std::to_string(clients / processes + 8),
        // The load clients all come from one address.
        "--max-connections-per-address", std::to_string(std::max(64, clients + 16)),
        // "buy gold" credited as the embedded service does, so the clients can keep buying.
        "--accept-unverified-payments"};
    for (int i = 0; i < processes; ++i) {
        servers.push_back(
            std::make_unique<ServerProcess>(binary, arguments, pin > 0 ? coresOf(i, pin) : std::vector<int>{}));
        std::optional<int> port = servers.back()->port();
        if (!port) {
            std::fprintf(stderr, "server process %d did not start\n", i);
            return std::nullopt;
        }
        ports.push_back(*port);
    }
    return measure(ports, db, clients, seconds, tag);
}

std::string serverBinary(const char* argv0) {
    return (std::filesystem::absolute(argv0).parent_path() / "velmora-server").string();
}

int runEmbedded(int clients, int seconds, int idle, int threads) {
    std::string folder = (std::filesystem::temp_directory_path() / "velmora-load-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    ServerConfig config;
    config.dbPath = folder + "/service.db";
    config.threads = static_cast<size_t>(threads);
    // The load clients share one address; the crowd spreads over others.
    config.maxConnectionsPerAddress = static_cast<size_t>(std::max(64, clients + 16));
    // Credited as the embedded service does, so the clients can keep buying.
    config.acceptUnverifiedPayments = true;
    GameServer server;
    if (!server.start(config)) {
        std::fprintf(stderr, "cannot start: %s\n", server.lastError().c_str());
        return 1;
    }
    Figures f = measure({server.port()}, config.dbPath, clients, seconds, "embedded", idle);
    server.stop();
    printFigures(f);
    std::filesystem::remove_all(folder);
    return allGood(f) ? 0 : 1;
}

// A fresh database on the cluster for each run, so one run's accounts never slow the next.
std::string freshDatabase(velmora::testing::PgTestCluster& cluster, int number) {
    std::string name = "bench" + std::to_string(number);
    velmora::server::PgConnection admin(cluster.uri());
    admin.run(("CREATE DATABASE " + name).c_str());  // our own fixed name, no outside text
    return cluster.uri(name);
}

}  // namespace

int runOnPostgres(int argc, char** argv);

int main(int argc, char** argv) {
    if (!flag(argc, argv, "--table") && !flag(argc, argv, "--postgres")) {
        return runEmbedded(argument(argc, argv, "--clients", kDefaultClients),
                           argument(argc, argv, "--seconds", kDefaultSeconds), argument(argc, argv, "--idle", 0),
                           argument(argc, argv, "--threads", kDefaultThreads));
    }
    // As in velmora-server: a PostgreSQL URI opens the PostgreSQL store (the game has none).
    velmora::server::installPostgresBackend();
    try {
        return runOnPostgres(argc, argv);
    } catch (const std::exception& e) {
        // Unwound, so the server processes and the throwaway cluster are stopped too.
        std::fprintf(stderr, "bench_server_load: %s\n", e.what());
        return 1;
    }
}

int runOnPostgres(int argc, char** argv) {
    const int clients = argument(argc, argv, "--clients", kDefaultClients);
    const int seconds = argument(argc, argv, "--seconds", kDefaultSeconds);
    const int processes = std::max(1, argument(argc, argv, "--processes", 1));
    const int pin = flag(argc, argv, "--pin") ? argument(argc, argv, "--pin", 1) : 0;
    const bool table = flag(argc, argv, "--table");

    std::string binary = serverBinary(argv[0]);
    std::string db = textArgument(argc, argv, "--db");
    std::unique_ptr<velmora::testing::PgTestCluster> cluster;
    if (pin > 0) keepOffServerCores((table ? 4 : processes) * pin);
    if (db.empty()) {
        // Like SQLite's synchronous=NORMAL, a commit does not wait for the disk unless asked.
        cluster = std::make_unique<velmora::testing::PgTestCluster>(
            flag(argc, argv, "--flush-commits") ? "" : "-c synchronous_commit=off");
        if (!cluster->running()) {
            std::fprintf(stderr, "cannot start a PostgreSQL cluster: %s\n", cluster->error().c_str());
            return 1;
        }
    }
    if (!table) {
        std::string uri = cluster ? freshDatabase(*cluster, 1) : db;
        std::optional<Figures> f = runProcesses(binary, uri, processes, clients, seconds, pin, "single");
        if (!f) return 1;
        printFigures(*f);
        return allGood(*f) ? 0 : 1;
    }

    std::string folder = (std::filesystem::temp_directory_path() / "velmora-load-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    bool good = true;
    int run = 0;
    std::printf("| store | processes | clients | requests/s | p50 ms | p99 ms | failed | books |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    auto row = [&good](const char* store, const std::optional<Figures>& f) {
        if (!f) {
            good = false;
            std::printf("| %s | did not start |\n", store);
            return;
        }
        good = good && allGood(*f);
        std::printf("| %s | %d | %d | %.0f | %.2f | %.2f | %ld | %s |\n", store, f->processes, f->clients,
                    f->requestsPerSecond, f->p50, f->p99, f->failures + f->goldMismatches,
                    f->booksBalance ? "balance" : "MISMATCH");
        std::fflush(stdout);
    };
    for (int tableClients : {8, 64}) {
        ++run;
        std::string file = folder + "/sqlite" + std::to_string(run) + ".db";
        row("SQLite", runProcesses(binary, file, 1, tableClients, seconds, pin, "sqlite"));
        for (int n : {1, 2, 4}) {
            std::string uri = cluster ? freshDatabase(*cluster, ++run) : db;
            row("PostgreSQL", runProcesses(binary, uri, n, tableClients, seconds, pin, "pg" + std::to_string(run)));
        }
    }
    std::filesystem::remove_all(folder);
    return good ? 0 : 1;
}
