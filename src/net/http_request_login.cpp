// The login chain: login by SIM identity or device UUID, then the passed level, the owned
// sub-weapons and the user info, and the bind of the SIM identity where the account was
// made by UUID. Each step starts the next from its handler, on the same instance.
#include <utility>

#include "host/device_utils.h"
#include "model/global_data.h"
#include "model/rules.h"
#include "net/http_request.h"
#include "net/log_text.h"
#include "net/response_fields.h"
#include "net/service_urls.h"
#include "net/url_codec.h"
#include "platform/log.h"

namespace velmora {
namespace {

constexpr int kLowestLevel = 1;
constexpr double kMillisecondsPerSecond = 1000.0;

bool isStockKind(int kind) { return kind >= SK_WEAPON01 && kind <= SK_WEAPON03; }

}  // namespace

// ---- login

void HttpRequest::startLoginRequest(HttpCallback done, bool forceImsi) {
    begin("startLoginRequest", std::move(done));
    forceImsi_ = forceImsi;
    loginAttempt();
}

void HttpRequest::loginAttempt() {
    GlobalData& player = profile();
    std::string key = device().device().imsi;
    if (key.empty()) {
        // No SIM: the device UUID is the account. A host that gives none leaves the stored
        // one in place rather than wiping the link to the player's account.
        std::string uuid = device().getMyUUID().value_or("");
        if (uuid.empty()) {
            log::warn("startLoginRequest: the host gave no device UUID; using the stored one");
            uuid = player.getLocalUuid();
        } else {
            player.satLocalUuid(uuid);
            player.savePlayerData();
        }
        key = uuid;
        player.setIsHaveSimCard(false);
    } else if (forceImsi_) {
        isLoginByImsi_ = true;
    } else {
        player.setIsHaveSimCard(true);
        if (player.isNeedBind()) {
            key = player.getLocalUuid();
            isLoginByImsi_ = false;
        }
    }

    // The key goes as it is: IMSIs and UUIDs hold only digits, letters and dashes.
    loginKey_ = key;
    std::string common = commonQuery();
    Wire wire;
    wire.method = POST;
    wire.url = wire.logUrl = APP_HTTP_SERVICE_URL() + net_path::kLogin;
    wire.body = wire.logBody = "ukey=" + key + "&" + common;
    note("startLoginRequest url=", wire.logUrl);
    note("startLoginRequest data=", wire.logBody);
    send(wire, &HttpRequest::onLoginAnswer);
}

void HttpRequest::onLoginAnswer(const HttpResponse& response) {
    std::optional<nlohmann::json> answer;
    std::optional<std::string> uid, token;
    if (answered(response)) answer = net::decodeObject(response.body);
    if (answer && answer->contains("data")) {
        uid = net::textMember((*answer)["data"], "uid");
        token = net::textMember((*answer)["data"], "token");
        // Known as soon as it arrives, before any line could carry it.
        if (token) log::addSecret(*token);
    }
    note("dealLoginResponse data:", net::tokenlessAnswer(response.body, token.value_or(profile().getToken())));

    bool ok = answer && net::codeOf(*answer) == kServiceCodeOk && uid && !uid->empty() && token && !token->empty();
    if (!ok) {
        if (!retry(&HttpRequest::loginAttempt)) finishFailed();
        return;
    }
    profile().setUid(*uid);
    profile().setToken(*token);
    retryCount_ = 0;
    getPassLevel(std::move(callback));
}

// ---- passed level and owned sub-weapons

HttpRequest::Wire HttpRequest::accountGet(const char* path) {
    std::string common = commonQuery();
    Wire wire;
    wire.method = GET;
    wire.url = APP_HTTP_SERVICE_URL() + path + "?" + accountQuery(false) + "&" + common;
    wire.logUrl = APP_HTTP_SERVICE_URL() + path + "?" + accountQuery(true) + "&" + common;
    wire.jsonContentType = true;
    return wire;
}

void HttpRequest::getPassLevel(HttpCallback done) {
    begin("getPassLevel", std::move(done));
    passLevelAttempt();
}

void HttpRequest::passLevelAttempt() {
    Wire wire = accountGet(net_path::kPassLevel);
    note("getPassLevel url=", wire.logUrl);
    send(wire, &HttpRequest::onPassLevelAnswer);
}

void HttpRequest::onPassLevelAnswer(const HttpResponse& response) {
    note("getPassLevelCallBack response:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    std::optional<int> level;
    if (answer && net::codeOf(*answer) == kServiceCodeOk && answer->contains("data"))
        level = net::wholeValue((*answer)["data"]);
    if (!level) {
        if (!retry(&HttpRequest::passLevelAttempt)) finishFailed();
        return;
    }
    // A new player has passed nothing yet and plays level 1.
    int curLevel = *level < kLowestLevel ? kLowestLevel : *level;
    GlobalData& player = profile();
    player.savePlayerCurLevel(curLevel);
    player.setCurLevel(curLevel);
    player.savePlayerMWeapon(curLevel);
    retryCount_ = 0;
    getPropCount(std::move(callback));
}

void HttpRequest::getPropCount(HttpCallback done) {
    begin("getPropCount", std::move(done));
    propCountAttempt();
}

void HttpRequest::propCountAttempt() {
    Wire wire = accountGet(net_path::kGetLoot);
    note("getPropCount url=", wire.logUrl);
    send(wire, &HttpRequest::onPropCountAnswer);
}

void HttpRequest::onPropCountAnswer(const HttpResponse& response) {
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    if (!answer) {
        if (!retry(&HttpRequest::propCountAttempt)) finishFailed();
        return;
    }
    // Any answer will do; only the entries of the three stock kinds are taken.
    auto list = answer->find("data");
    if (list != answer->end() && list->is_array()) {
        for (const auto& entry : *list) {
            std::optional<int> kind = net::wholeMember(entry, "lootId");
            std::optional<int> num = net::wholeMember(entry, "num");
            if (kind && num && isStockKind(*kind)) profile().saveWeaponCountByKind(*kind, *num);
        }
    }
    startGetUserInfoRequest(std::move(callback));
}

// ---- user info

void HttpRequest::startGetUserInfoRequest(HttpCallback done) {
    begin("startGetUserInfoRequest", std::move(done));
    userInfoAttempt();
}

void HttpRequest::userInfoAttempt() {
    GlobalData& player = profile();
    std::string common = commonQuery();
    Wire wire;
    wire.method = POST;
    wire.url = wire.logUrl = APP_HTTP_SERVICE_URL() + net_path::kUserInfo;
    // This body carries uid and token as they are, unlike the other requests.
    wire.body = "uid=" + player.getUid() + "&token=" + player.getToken() + "&" + common;
    wire.logBody = "uid=" + player.getUid() + "&token=" + net::kTokenMask + "&" + common;
    note("startGetUserInfoRequest url=", wire.logUrl);
    note("startGetUserInfoRequest data=", wire.logBody);
    send(wire, &HttpRequest::onUserInfoAnswer);
}

void HttpRequest::onUserInfoAnswer(const HttpResponse& response) {
    note("dealGetUserInfoResponse data:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    std::optional<int> coin, power;
    std::optional<double> nextPoint;
    if (answer && net::codeOf(*answer) == kServiceCodeOk && answer->contains("data")) {
        const nlohmann::json& data = (*answer)["data"];
        coin = net::wholeMember(data, "coin");
        power = net::wholeMember(data, "power");
        nextPoint = net::numberMember(data, "nextUpdatePower");
    }
    if (!coin || !power || !nextPoint) {
        if (!retry(&HttpRequest::userInfoAttempt)) finishFailed();
        return;
    }
    GlobalData& player = profile();
    player.savePlayerGold(*coin);
    player.savePlayerAP(*power);
    // The service counts in milliseconds, the stamina timer in seconds.
    if (context_.onPhyTime) context_.onPhyTime(*nextPoint / kMillisecondsPerSecond);
    retryCount_ = 0;
    // Only an instance that logged in with the stored device UUID binds, not one that
    // merely refreshes the user info.
    if (player.isNeedBind() && isLoginByImsi_ == false) {
        startBindRequest(std::move(callback));
        return;
    }
    HttpResult ok;
    ok.result = HTTP_REQUEST_SUCCESS;
    finish(ok);
}

// ---- bind

void HttpRequest::startBindRequest(HttpCallback done) {
    begin("startBindRequest", std::move(done));
    bindAttempt();
}

void HttpRequest::bindAttempt() {
    std::string common = commonQuery();
    Wire wire;
    wire.method = POST;
    wire.url = wire.logUrl = APP_HTTP_SERVICE_URL() + net_path::kBindImsi;
    wire.body = accountQuery(false) + "&" + common;
    wire.logBody = accountQuery(true) + "&" + common;
    note("startBindRequest url=", wire.logUrl);
    note("startBindRequest data=", wire.logBody);
    send(wire, &HttpRequest::onBindAnswer);
}

void HttpRequest::onBindAnswer(const HttpResponse& response) {
    note("dealBindResponse data:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    std::optional<int> code = answer ? net::codeOf(*answer) : std::nullopt;
    if (code == kServiceCodeOk) {
        profile().setIsNeedBind(false);
        profile().savePlayerData();
        HttpResult ok;
        ok.result = HTTP_REQUEST_SUCCESS;
        finish(ok);
        return;
    }
    if (code == kServiceCodeBindTaken) {
        // The SIM identity has an account of its own: play on that one. The need-bind
        // flag stays set, so the next start tries the device account and the bind again.
        forceImsi_ = true;
        loginAttempt();
        return;
    }
    if (!retry(&HttpRequest::bindAttempt)) finishFailed();
}

}  // namespace velmora
