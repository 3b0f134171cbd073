#pragma once
// A player, a device and a real transport pointed at a scripted server on loopback: what
// every client test starts from. pump() polls the transport the way the frame loop does
// until a condition holds or a bounded time has passed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/device_utils.h"
#include "host/recording_host_bridge.h"
#include "host/host_objects.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "net/request_ids.h"
#include "support/scripted_server.h"
#include "net/service_urls.h"
#include "platform/curl_http_transport.h"
#include "platform/log.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/seeded_random.h"

namespace velmora::nettest {

// Answers of a service that lets every step of the login chain through.
inline const char* kLoginOk = R"({"code":200,"data":{"uid":"u-17","token":"tok-SECRET-9f3a"}})";
inline const char* kPassOk = R"({"code":200,"data":7})";
inline const char* kLootOk = R"({"code":200,"data":[{"lootId":1,"num":2},{"lootId":3,"num":5}]})";
inline const char* kUserInfoOk = R"({"code":200,"data":{"coin":4321,"power":37,"nextUpdatePower":1500}})";
inline const char* kBindOk = R"({"code":200})";

// Request ids that count up, so a test can tell one request's id from the next one's.
class CountingRequestIds : public net::RequestIdSource {
public:
    std::string next() override { return "rid-" + std::to_string(++count_); }

private:
    int count_ = 0;
};

// Short time-outs: a silent server costs a test a fraction of a second per attempt.
inline constexpr int kTestConnectTimeoutMs = 500;
inline constexpr int kTestTotalTimeoutMs = 400;
inline constexpr int kPumpLimitMs = 15000;

class NetTest : public ::testing::Test {
protected:
    NetTest() {
        resetProcessState();
        log::setCapture(true);
        log::setEchoToStderr(false);
        host.mutablePlaceholders().uuid = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
        profile = std::make_unique<GlobalData>(store, clock, random, Size2{1920, 1080});
        hostObjects = std::make_unique<HostObjects>(host);
        context.transport = &transport;
        context.profile = profile.get();
        context.device = g_device;
        context.requestIds = &ids;
        context.onPhyTime = [this](double seconds) { phyTimes.push_back(seconds); };
        context.connectTimeoutMs = kTestConnectTimeoutMs;
        context.totalTimeoutMs = kTestTotalTimeoutMs;
        net::setServiceUrls(server.baseUrl(), server.baseUrl(), server.baseUrl());
    }

    ~NetTest() override {
        log::setCapture(false);
        log::setEchoToStderr(true);
        log::clearSecrets();
        hostObjects.reset();
        profile.reset();
        resetProcessState();
    }

    // Polls as the frame loop does until done() holds; false if it never did in time.
    bool pump(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            transport.waitForActivity(10);
            transport.poll();
        }
        return true;
    }
    // Polls until nothing is in flight any more.
    bool drain() { return pump([this] { return transport.pending() == 0; }); }

    // Starts an operation on a fresh client and polls until its callback has run; the
    // results it got (normally one) are returned.
    std::vector<HttpResult> run(const std::function<void(HttpRequest&, HttpCallback)>& start) {
        auto results = std::make_shared<std::vector<HttpResult>>();
        auto client = HttpRequest::create(context);
        start(*client, [results](const HttpResult& r) { results->push_back(r); });
        client.reset();  // the transfer in flight keeps it alive, as a screen's would be
        EXPECT_TRUE(drain());
        return *results;
    }

    // A device without a SIM: its IMSI query yields an empty text.
    void removeSim() {
        host.answer(DEVICE_GET_IMSI, HostCallResult::text(""));
        g_device->initDeviceData();
    }

    void answerWholeChain() {
        server.standing("/qeno/game/api/autoLogin", Reply::json(kLoginOk));
        server.standing("/qeno/game/api/pass", Reply::json(kPassOk));
        server.standing("/qeno/game/api/get/loot", Reply::json(kLootOk));
        server.standing("/qeno/game/api/user/info", Reply::json(kUserInfoOk));
        server.standing("/qeno/game/api/bind/imsi", Reply::json(kBindOk));
    }

    std::string capturedLog() const {
        std::string all;
        for (const auto& line : log::captured()) all += line + "\n";
        return all;
    }

    // Declared before the transport, so its open connections close before the servers stop.
    ScriptedServer server;
    ScriptedServer logServer;     // for tests that give each service a server of its own
    ScriptedServer updateServer;
    MemoryKeyValueStore store;
    ManualClock clock{1'800'000'000};
    SeededRandom random{7};
    RecordingHostBridge host;
    std::unique_ptr<GlobalData> profile;
    std::unique_ptr<HostObjects> hostObjects;
    CurlHttpTransport transport;
    CountingRequestIds ids;
    net::NetContext context;
    std::vector<double> phyTimes;
};

}  // namespace velmora::nettest
