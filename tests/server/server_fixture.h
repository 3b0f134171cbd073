#pragma once
// A game service on a loopback port with a fresh database in a temporary folder and a
// clock the test moves, plus a client that speaks the game's wire format.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/game_server.h"
#include "server/server_clock.h"

namespace velmora::server::testing {

// 2026-12-23 08:00:00 UTC, a fixed start so refill arithmetic is reproducible.
inline constexpr int64_t kStartMillis = 1'798'012'800'000;

// The common query the game appends to every request.
inline const std::string kCommonQuery =
    "imsi=460001234567890&imei=865432&gameVer=1000&sysType=android&sysVer=11&screen=1920x1080"
    "&hsman=Box&hstype=Brand&apkName=123456789";

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-server-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Session {
    std::string uid;
    std::string token;
    // "uid=..&token=.." as the query and form bodies carry it.
    std::string auth() const { return "uid=" + uid + "&token=" + token; }
};

struct Reply {
    int status = 0;
    nlohmann::json body;
    int code() const { return body.is_object() && body.contains("code") ? body["code"].get<int>() : -1; }
    const nlohmann::json& data() const { return body["data"]; }
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualServerClock>(kStartMillis);
        config.dbPath = databaseFor();
        config.clock = serviceClock();
        // As the embedded service does; the standalone refusal has its own test.
        config.acceptUnverifiedPayments = true;
        ASSERT_TRUE(server.start(config)) << server.lastError();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    // Where the service keeps its accounts: an SQLite file in the folder, unless a fixture
    // over both stores names a PostgreSQL database.
    virtual std::string databaseFor() { return (folder.path() / "service.db").string(); }

    // The clock the service reads; the test's manual clock unless a test needs another.
    virtual std::shared_ptr<ServerClock> serviceClock() { return clock; }

    void TearDown() override {
        client.reset();
        server.stop();
    }

    static Reply toReply(const httplib::Result& result) {
        Reply reply;
        if (!result) return reply;
        reply.status = result->status;
        reply.body = nlohmann::json::parse(result->body, nullptr, false);
        return reply;
    }

    Reply get(const std::string& target, const httplib::Headers& headers = {}) {
        return toReply(client->Get(target.c_str(), headers));
    }

    // The game's JSON requests carry this content type; login and user info send forms.
    Reply postJson(const std::string& target, const std::string& body, const httplib::Headers& headers = {}) {
        return toReply(client->Post(target.c_str(), headers, body, "application/json;charset=UTF-8"));
    }

    Reply postForm(const std::string& target, const std::string& body, const httplib::Headers& headers = {}) {
        return toReply(client->Post(target.c_str(), headers, body, "application/x-www-form-urlencoded"));
    }

    Session login(const std::string& key) {
        Reply reply = postForm("/qeno/game/api/autoLogin", "ukey=" + key + "&" + kCommonQuery);
        EXPECT_EQ(reply.code(), 200) << reply.body.dump();
        Session session;
        if (reply.code() == 200) {
            session.uid = reply.data()["uid"].get<std::string>();
            session.token = reply.data()["token"].get<std::string>();
        }
        return session;
    }

    Reply userInfo(const Session& s) { return postForm("/qeno/game/api/user/info", s.auth() + "&" + kCommonQuery); }

    Reply addCoin(const Session& s, int64_t amount, const std::string& remark, const httplib::Headers& headers = {}) {
        nlohmann::json body = {{"price", amount}, {"remark", remark}};
        return postJson("/qeno/game/api/recharge/coin?" + s.auth() + "&" + kCommonQuery, body.dump(), headers);
    }

    Reply buy(const Session& s, const std::string& item, int64_t price, const httplib::Headers& headers = {}) {
        nlohmann::json body = {{"gameItem", item}, {"price", price}, {"num", 1}};
        return postJson("/qeno/game/api/buy?" + s.auth() + "&" + kCommonQuery, body.dump(), headers);
    }

    Reply subPower(const Session& s) {
        return postJson("/qeno/game/api/subPower?&" + s.auth() + "&" + kCommonQuery, "5");
    }

    Reply addPower(const Session& s, int64_t amount, const std::string& remark) {
        nlohmann::json body = {{"power", amount}, {"remark", remark}};
        return postJson("/qeno/game/api/recharge/power?" + s.auth() + "&" + kCommonQuery, body.dump());
    }

    Reply passSave(const Session& s, int level) {
        return get("/qeno/game/api/pass/save?num=" + std::to_string(level) + "&" + s.auth() + "&" + kCommonQuery);
    }

    // The game's own order after a won battle: gold, the stamina bonus, the level.
    void winBattle(const Session& s, int64_t gold, int newLevel) {
        ASSERT_EQ(subPower(s).code(), 200);
        ASSERT_EQ(addCoin(s, gold, "game pass").code(), 200);
        ASSERT_EQ(addPower(s, 5, "game pass").code(), 200);
        ASSERT_EQ(passSave(s, newLevel).code(), 200) << newLevel;
    }

    // Wins levels 2 to `level` with no gold, leaving gold and stamina as they were.
    void winLevelsUpTo(const Session& s, int level) {
        for (int next = 2; next <= level; ++next) winBattle(s, 0, next);
    }

    int64_t coinOf(const Session& s) { return userInfo(s).data()["coin"].get<int64_t>(); }
    int64_t powerOf(const Session& s) { return userInfo(s).data()["power"].get<int64_t>(); }

    TempFolder folder;
    std::shared_ptr<ManualServerClock> clock;
    ServerConfig config;
    GameServer server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace velmora::server::testing
