// The account operations: buying with gold, adding gold, spending and adding stamina, and
// saving the passed level and a sub-weapon count. Each changes the account, so each carries
// a request id that its retries repeat.
#include <utility>

#include <nlohmann/json.hpp>

#include "model/global_data.h"
#include "net/http_request.h"
#include "net/log_text.h"
#include "net/response_fields.h"
#include "net/service_urls.h"
#include "platform/log.h"

namespace velmora {
namespace {

// What one game costs; the spend always asks for it.
constexpr const char* kSubPhyBody = "5";
constexpr const char* kOkMessage = "ok";

HttpResult success(int code, std::optional<int> data) {
    HttpResult r;
    r.result = HTTP_REQUEST_SUCCESS;
    r.code = code;
    r.data = data;
    return r;
}

// A text that is not UTF-8 is sent with replacement characters rather than thrown over.
std::string jsonText(const nlohmann::json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<int> dataOf(const nlohmann::json& answer) {
    auto it = answer.find("data");
    if (it == answer.end()) return std::nullopt;
    return net::wholeValue(*it);
}

}  // namespace

// A first call encodes its body and draws a request id; a retry resends both unchanged.
void HttpRequest::keepBody(const std::string& body, bool isRetry) {
    if (isRetry && !postData_.empty() && !requestId_.empty()) {
        retryCount_ = 0;
        return;
    }
    postData_ = body;
    requestId_ = newRequestId();
}

// POST on a path with the account query; the body is postData.
HttpRequest::Wire HttpRequest::accountPost(const char* path) {
    std::string common = commonQuery();
    Wire wire;
    wire.method = POST;
    wire.url = APP_HTTP_SERVICE_URL() + path + "?" + accountQuery(false) + "&" + common;
    wire.logUrl = APP_HTTP_SERVICE_URL() + path + "?" + accountQuery(true) + "&" + common;
    wire.body = wire.logBody = postData_;
    wire.jsonContentType = true;
    wire.carriesRequestId = true;
    return wire;
}

// ---- buy

void HttpRequest::startBuyPropRequest(const std::string& item, int price, int num, HttpCallback done, bool isRetry) {
    begin("startBuyPropRequest", std::move(done));
    keepBody(jsonText({{"gameItem", item}, {"price", price}, {"num", num}}), isRetry);
    buyAttempt();
}

void HttpRequest::buyAttempt() {
    Wire wire = accountPost(net_path::kBuy);
    note("startBuyPropRequest url=", wire.logUrl);
    note("startBuyPropRequest data=", wire.logBody);
    send(wire, &HttpRequest::onBuyAnswer);
}

void HttpRequest::onBuyAnswer(const HttpResponse& response) {
    note("dealBuyPropResponse data:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    if (!answer) {
        if (!retry(&HttpRequest::buyAttempt)) finishFailed();
        return;
    }
    // Every answered purchase goes back with its code: 400 is "not enough gold", and the
    // screens treat any code but 200 and 400 as a network error.
    const int code = net::codeOf(*answer).value_or(0);
    const std::optional<int> gold = dataOf(*answer);
    if (code == kServiceCodeOk && gold) profile().savePlayerGold(*gold);
    finish(success(code, gold));
}

// ---- add gold

void HttpRequest::startAddGoldRequest(int gold, const std::string& remark, HttpCallback done, bool isRetry) {
    begin("startAddGoldRequest", std::move(done));
    keepBody(jsonText({{"price", gold}, {"remark", remark}}), isRetry);
    addGoldAttempt();
}

void HttpRequest::resumeAddGoldRequest(int gold, const std::string& remark, const std::string& requestId,
                                       HttpCallback done) {
    begin("startAddGoldRequest", std::move(done));
    postData_ = jsonText({{"price", gold}, {"remark", remark}});
    requestId_ = requestId;
    retryCount_ = 0;
    addGoldAttempt();
}

void HttpRequest::addGoldAttempt() {
    Wire wire = accountPost(net_path::kRechargeCoin);
    note("startAddGoldRequest url=", wire.logUrl);
    note("startAddGoldRequest data=", wire.logBody);
    send(wire, &HttpRequest::onAddGoldAnswer);
}

void HttpRequest::onAddGoldAnswer(const HttpResponse& response) {
    note("dealAddGoldResponse data:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    if (!answer || net::codeOf(*answer) != kServiceCodeOk) {
        if (retry(&HttpRequest::addGoldAttempt)) return;
        // Refused to the last try (a refusing code, or 400/403: the request itself is
        // refused, not the way to the service): the service has decided, and a paid package
        // it refused is no longer owed; sending it again meets the same refusal.
        if (answer || response.status == kHttpBadRequest || response.status == kHttpForbidden) settleOwedPackage();
        finishFailed();
        return;
    }
    const std::optional<int> gold = dataOf(*answer);
    if (gold) profile().savePlayerGold(*gold);
    settleOwedPackage();
    finish(success(kServiceCodeOk, gold));
}

void HttpRequest::settleOwedPackage() {
    // Whoever still looks: the credit is settled when its own request is answered.
    const std::optional<OwedPackageCredit> owed = profile().owedPackageCredit();
    if (owed && owed->requestId == requestId_) profile().clearOwedPackageCredit();
}

// ---- spend stamina

void HttpRequest::startSubPhyRequest(int /*amount*/, HttpCallback done, bool isRetry) {
    begin("startSubPhyRequest", std::move(done));
    keepBody(kSubPhyBody, isRetry);
    subPhyAttempt();
}

void HttpRequest::subPhyAttempt() {
    // The query follows "subPower?" with a leading "&"; the service takes this form.
    std::string common = commonQuery();
    Wire wire;
    wire.method = POST;
    wire.url = APP_HTTP_SERVICE_URL() + net_path::kSubPower + "&" + accountQuery(false) + "&" + common;
    wire.logUrl = APP_HTTP_SERVICE_URL() + net_path::kSubPower + "&" + accountQuery(true) + "&" + common;
    wire.body = wire.logBody = kSubPhyBody;
    wire.jsonContentType = true;
    wire.carriesRequestId = true;
    note("startSubPhyRequest url=", wire.logUrl);
    note("startSubPhyRequest data=", wire.logBody);
    send(wire, &HttpRequest::onSubPhyAnswer);
}

void HttpRequest::onSubPhyAnswer(const HttpResponse& response) {
    note("dealSubPhyResponse data:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    std::optional<int> code = answer ? net::codeOf(*answer) : std::nullopt;
    if (code == kServiceCodeOk && answer->value("msg", nlohmann::json()) == kOkMessage) {
        const std::optional<int> stamina = dataOf(*answer);
        if (stamina) profile().savePlayerAP(*stamina);
        finish(success(kServiceCodeOk, stamina));
        return;
    }
    if (code == kServiceCodeRefused) {
        // Not enough stamina: an answer, not a failure, and it carries no figure.
        finish(success(kServiceCodeRefused, std::nullopt));
        return;
    }
    if (!retry(&HttpRequest::subPhyAttempt)) finishFailed();
}

// ---- add stamina

void HttpRequest::startAddPhyRequest(int amount, const std::string& remark, HttpCallback done, bool isRetry) {
    begin("startAddPhyRequest", std::move(done));
    keepBody(jsonText({{"power", amount}, {"remark", remark}}), isRetry);
    addPhyAttempt();
}

void HttpRequest::addPhyAttempt() {
    Wire wire = accountPost(net_path::kRechargePower);
    note("startAddPhyRequest url=", wire.logUrl);
    note("startAddPhyRequest data=", wire.logBody);
    send(wire, &HttpRequest::onAddPhyAnswer);
}

void HttpRequest::onAddPhyAnswer(const HttpResponse& response) {
    note("dealAddPhyResponse data:", loggable(response));
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    if (!answer || net::codeOf(*answer) != kServiceCodeOk) {
        if (!retry(&HttpRequest::addPhyAttempt)) finishFailed();
        return;
    }
    retryCount_ = 0;
    const std::optional<int> stamina = dataOf(*answer);
    if (stamina) profile().savePlayerAP(*stamina);
    finish(success(kServiceCodeOk, stamina));
}

// ---- passed level and sub-weapon count

void HttpRequest::uploadPassLevel(HttpCallback done, bool isRetry) {
    begin("uploadPassLevel", std::move(done));
    if (isRetry && !requestId_.empty())
        retryCount_ = 0;  // the same upload again, under its own request id
    else
        requestId_ = newRequestId();
    passSaveAttempt();
}

void HttpRequest::passSaveAttempt() {
    // The level is read at every attempt: it is the one the battle has just booked.
    std::string common = commonQuery();
    std::string num = "num=" + std::to_string(profile().getCurLevel()) + "&";
    Wire wire;
    wire.method = GET;
    wire.url = APP_HTTP_SERVICE_URL() + net_path::kPassSave + "?" + num + accountQuery(false) + "&" + common;
    wire.logUrl = APP_HTTP_SERVICE_URL() + net_path::kPassSave + "?" + num + accountQuery(true) + "&" + common;
    wire.jsonContentType = true;
    wire.carriesRequestId = true;
    note("uploadPassLevel url=", wire.logUrl);
    send(wire, &HttpRequest::onPassSaveAnswer);
}

void HttpRequest::uploadPropCount(int count, int kind, HttpCallback done, bool isRetry) {
    begin("uploadPropCount", std::move(done));
    if (isRetry && !requestId_.empty()) {
        // The same figures under the same request id, whatever the arguments say now.
        retryCount_ = 0;
    } else {
        propNum = count;
        propId = kind;
        requestId_ = newRequestId();
    }
    propSaveAttempt();
}

void HttpRequest::propSaveAttempt() {
    std::string common = commonQuery();
    std::string nums = "num=" + std::to_string(propNum) + "&lootId=" + std::to_string(propId) + "&";
    Wire wire;
    wire.method = GET;
    wire.url = APP_HTTP_SERVICE_URL() + net_path::kSaveLoot + "?" + nums + accountQuery(false) + "&" + common;
    wire.logUrl = APP_HTTP_SERVICE_URL() + net_path::kSaveLoot + "?" + nums + accountQuery(true) + "&" + common;
    wire.jsonContentType = true;
    wire.carriesRequestId = true;
    note("uploadPropCount url=", wire.logUrl);
    send(wire, &HttpRequest::onPropSaveAnswer);
}

// Any answer is done, whatever its body.
void HttpRequest::onPassSaveAnswer(const HttpResponse& response) {
    if (answered(response))
        finish(success(0, std::nullopt));
    else if (!retry(&HttpRequest::passSaveAttempt))
        finishFailed();
}

void HttpRequest::onPropSaveAnswer(const HttpResponse& response) {
    if (answered(response))
        finish(success(0, std::nullopt));
    else if (!retry(&HttpRequest::propSaveAttempt))
        finishFailed();
}

}  // namespace velmora
