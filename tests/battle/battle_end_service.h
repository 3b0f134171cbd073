#pragma once
// The whole game against a game service of the test's own on loopback, optionally behind a
// faulty front that loses or delays answers, and the service's ledger read back from its
// database: what a played end of battle leaves on the account.
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/process_state.h"
#include "net/http_request.h"
#include "server/game_server.h"
#include "support/game_test_env.h"
#include "support/game_waits.h"

namespace velmora::battle::testing {

struct LedgerRow {
    std::string path, remark, currency;
    long long amount = 0, balanceAfter = 0;
};

// Forwards every request to the real service; for a path it may lose the answer of the
// next N requests (the service has applied them) or hold each answer a while.
class FaultyFront {
public:
    explicit FaultyFront(std::string target) : target_(std::move(target)) {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { forward(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FaultyFront() {
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void loseAnswers(const std::string& path, int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        lose_[path] = count;
    }
    void delayAnswers(const std::string& path, int ms) {
        std::lock_guard<std::mutex> lock(mutex_);
        delay_[path] = ms;
    }
    // X-Request-Id of every request to the path, in order.
    std::vector<std::string> idsTo(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ids_[path];
    }

private:
    void forward(const httplib::Request& req, httplib::Response& res) {
        int lose = 0, delay = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ids_[req.path].push_back(req.get_header_value("X-Request-Id"));
            if (lose_[req.path] > 0) lose = lose_[req.path]--;
            delay = delay_[req.path];
        }
        httplib::Client client(target_);
        httplib::Headers headers;
        for (const auto& [k, v] : req.headers)
            if (k == "X-Request-Id") headers.emplace(k, v);
        std::string target = req.target.empty() ? req.path : req.target;
        auto answer = req.method == "GET"
                          ? client.Get(target.c_str(), headers)
                          : client.Post(target.c_str(), headers, req.body, req.get_header_value("Content-Type").c_str());
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (lose > 0 || !answer) {
            res.status = 502;  // the service applied it; its answer is lost on the way
            return;
        }
        res.status = answer->status;
        res.set_content(answer->body, "application/json");
    }

    std::string target_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, int> lose_, delay_;
    std::map<std::string, std::vector<std::string>> ids_;
};

class ServiceRun {
public:
    explicit ServiceRun(bool faulty = false, bool pixels = false) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-battle-end-" + std::to_string(::getpid()) + "-" + std::to_string(++runs()));
        std::filesystem::create_directories(folder_);
        server::ServerConfig config;
        config.dbPath = (folder_ / "service.db").string();
        // As the embedded service does: no payment receipt reaches a desktop's service.
        config.acceptUnverifiedPayments = true;
        dbPath_ = config.dbPath;
        if (!service_.start(config)) throw std::runtime_error(service_.lastError());
        if (faulty) front_ = std::make_unique<FaultyFront>(service_.baseUrl());
        GameTestEnv::Options options;
        options.onHost = false;
        options.drawPixels = pixels;
        options.screenshotDir = std::string(VELMORA_BINARY_DIR) + "/battle_screenshots";
        options.launch.serverUrl = front_ ? front_->baseUrl() : service_.baseUrl();
        env_ = std::make_unique<GameTestEnv>(options);
        env_->startAtHub();
    }
    ~ServiceRun() {
        env_.reset();
        front_.reset();
        service_.stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    GameTestEnv& env() { return *env_; }
    // No request of the game is out.
    bool idle() { return env_->runtime().services().http().pending() == 0; }
    FaultyFront& front() { return *front_; }

    // Steps the game (its transport is polled every tick) until done holds, waiting on the
    // transport while a request is open; false after a generous wall-clock bound.
    bool until(const std::function<bool()>& done) {
        return testwait::stepUntil(env_->runtime().services().http(), [this] { env_->step(); }, done);
    }
    // One account operation, as the client sends it, run to its answer.
    HttpResult call(const std::function<void(HttpRequest&, HttpCallback)>& start) {
        std::optional<HttpResult> got;
        auto request = HttpRequest::create();
        start(*request, [&got](const HttpResult& r) { got = r; });
        until([&] { return got.has_value(); });
        return got.value_or(HttpResult{});
    }
    // Waits for the hub's own log-in (its entry sequence checks for an update first) and for
    // whatever it sends after it, then puts the account at `level` (as if the levels before
    // it had been won) and spends the stamina of one battle, as the hub does before it
    // starts one. A log-in of the test's own beside the hub's would race it: the service
    // keeps the token it issued last, the profile the one whose answer came last.
    void playerAt(int level) {
        if (!until([] { return g_isUserLogin; }) || !until([this] { return idle(); }))
            throw std::runtime_error("the hub never finished logging in");
        setServiceLevel(level);
        globalData->getPlayerData().CurLevel = level;
        globalData->getPlayerData().MWeaponLevel = level;
        globalData->setCurLevel(level);
        call([](HttpRequest& r, HttpCallback cb) { r.startSubPhyRequest(5, cb); });
    }
    // The service's own record of the passed level, written straight into its database.
    void setServiceLevel(int level) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            const std::string sql = "UPDATE accounts SET level = " + std::to_string(level);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }

    std::vector<LedgerRow> ledger(const std::string& currency) const {
        std::vector<LedgerRow> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT path, remark, currency, amount, balance_after FROM ledger WHERE currency = ?1 "
                           "ORDER BY id",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, currency.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
            rows.push_back({text(0), text(1), text(2), sqlite3_column_int64(st, 3), sqlite3_column_int64(st, 4)});
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    std::vector<LedgerRow> battleRows(const std::string& currency) const {
        std::vector<LedgerRow> out;
        for (const auto& row : ledger(currency))
            if (row.remark == "game pass" || row.remark == "game fail" || row.path.find("/buy") != std::string::npos)
                out.push_back(row);
        return out;
    }

private:
    static int& runs() {
        static int n = 0;
        return n;
    }
    std::filesystem::path folder_;
    std::string dbPath_;
    server::GameServer service_;
    std::unique_ptr<FaultyFront> front_;
    std::unique_ptr<GameTestEnv> env_;
};

}  // namespace velmora::battle::testing
