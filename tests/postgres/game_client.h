#pragma once
// A small client of the game's wire format for tests that talk to several service
// processes at once: each call names the port it goes to.
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "server/server_fixture.h"

namespace velmora::server::testing {

struct Answer {
    // 0 when no answer came (the connection failed).
    int status = 0;
    // Null when no answer came and a discarded value when the reply was not JSON; neither is an
    // object, so code() gives -1 for both.
    nlohmann::json body;
    int code() const { return body.is_object() && body.contains("code") ? body["code"].get<int>() : -1; }
    // The HTTP status and the body's own code must both be 200: a 200 reply whose body says 500 is
    // not done.
    bool done() const { return status == 200 && code() == 200; }
};

class GameClient {
public:
    // Patient enough for a sanitizer build on a busy machine.
    static constexpr time_t kTimeoutSeconds = 30;

    Session login(int port, const std::string& key) {
        // key goes into the form body unescaped, so it must not contain characters such as & or =.
        Answer a = post(port, "/qeno/game/api/autoLogin", "ukey=" + key + "&" + kCommonQuery,
                        "application/x-www-form-urlencoded", "");
        Session s;
        if (a.done()) {
            s.uid = a.body["data"]["uid"].get<std::string>();
            s.token = a.body["data"]["token"].get<std::string>();
        }
        return s;
    }

    Answer addCoin(int port, const Session& s, int64_t amount, const std::string& remark, const std::string& id) {
        nlohmann::json body = {{"price", amount}, {"remark", remark}};
        return post(port, "/qeno/game/api/recharge/coin?" + s.auth() + "&" + kCommonQuery, body.dump(), kJson, id);
    }

    Answer buy(int port, const Session& s, const std::string& item, int64_t price, const std::string& id) {
        nlohmann::json body = {{"gameItem", item}, {"price", price}, {"num", 1}};
        return post(port, "/qeno/game/api/buy?" + s.auth() + "&" + kCommonQuery, body.dump(), kJson, id);
    }

    // Gives -1 when the call fails, so a comparison with an expected balance fails instead of
    // throwing.
    int64_t coin(int port, const Session& s) {
        Answer a = post(port, "/qeno/game/api/user/info", s.auth() + "&" + kCommonQuery,
                        "application/x-www-form-urlencoded", "");
        return a.done() ? a.body["data"]["coin"].get<int64_t>() : -1;
    }

    Answer post(int port, const std::string& target, const std::string& body, const char* type,
                const std::string& requestId) {
        httplib::Client& http = connectionTo(port);
        httplib::Headers headers;
        if (!requestId.empty()) headers.emplace("X-Request-Id", requestId);
        httplib::Result result = http.Post(target.c_str(), headers, body, type);
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        // The false turns off parse exceptions.
        answer.body = nlohmann::json::parse(result->body, nullptr, false);
        return answer;
    }

private:
    static constexpr const char* kJson = "application/json;charset=UTF-8";

    httplib::Client& connectionTo(int port) {
        // For a port not seen before, operator[] inserts an empty pointer, which the next check
        // fills.
        std::unique_ptr<httplib::Client>& http = connections_[port];
        if (!http) {
            http = std::make_unique<httplib::Client>("127.0.0.1", port);
            http->set_keep_alive(true);
            http->set_read_timeout(kTimeoutSeconds);
        }
        return *http;
    }

    // One keep-alive connection per service process; a client object belongs to one thread.
    std::map<int, std::unique_ptr<httplib::Client>> connections_;
};

}  // namespace velmora::server::testing
