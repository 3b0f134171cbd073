// The log service's two uploads (login log, feedback) and the update service's version
// check. None of them carries the account: their queries describe the device.
#include <utility>

#include "host/device_utils.h"
#include "model/global_data.h"
#include "net/http_request.h"
#include "net/request_queries.h"
#include "net/response_fields.h"
#include "net/service_urls.h"
#include "net/url_codec.h"
#include "platform/log.h"

namespace velmora {
namespace {

constexpr const char* kPackageExtension = ".apk";

// A package name the service sends becomes part of a local file path: only a plain name
// (no folder separators, no "." or "..", no control characters) may get that far.
bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

HttpRequest::Wire HttpRequest::serviceGet(const std::string& url) {
    Wire wire;
    wire.method = GET;
    wire.url = wire.logUrl = url;
    wire.jsonContentType = true;
    return wire;
}

// ---- login log

void HttpRequest::startUploadLoginLogRequest() {
    callback = nullptr;
    loginLogAttempt();
}

void HttpRequest::loginLogAttempt() {
    // The network state is asked anew for every upload.
    std::string network = device().getNetWorkState().value_or("");
    std::string url = APP_HTTP_LOG_SERVICE_URL() + net_path::kLoginLog +
                      net::getUploadLogCommonkey(device().device(), visibleSize(), network);
    profile().saveTestUrl(url);
    note("startUploadLoginLogRequest url=", net::urlDecode(url));
    send(serviceGet(url), &HttpRequest::onLoginLogAnswer);
}

void HttpRequest::onLoginLogAnswer(const HttpResponse& response) {
    if (answered(response)) {
        log::info("uploadLoginLogRequestCB success");
        return;
    }
    // After the last retry the log is simply dropped: nobody waits for it.
    retry(&HttpRequest::loginLogAttempt);
}

// ---- feedback

void HttpRequest::startUploadSuggestRequest(std::optional<int> rating, std::optional<std::string> text,
                                            HttpCallback done) {
    if (!rating || !text || text->empty()) return;
    begin("startUploadSuggestRequest", std::move(done));
    star = *rating;
    suggest = *text;
    suggestAttempt();
}

void HttpRequest::suggestAttempt() {
    std::string network = device().getNetWorkState().value_or("");
    std::string url = APP_HTTP_LOG_SERVICE_URL() + net_path::kSuggest +
                      net::getUploadSuggesCommonKey(device().device(), visibleSize(), network, star, suggest);
    profile().saveTestUrl(url);
    note("startUploadSuggestRequest url=", url);
    send(serviceGet(url), &HttpRequest::onSuggestAnswer);
}

void HttpRequest::onSuggestAnswer(const HttpResponse& response) {
    if (answered(response)) {
        HttpResult ok;
        ok.result = HTTP_REQUEST_SUCCESS;
        finish(ok);
        return;
    }
    if (!retry(&HttpRequest::suggestAttempt)) finishFailed();
}

// ---- update check

void HttpRequest::startCheckUpdate(HttpCallback done) {
    if (!done) return;
    begin("startCheckUpdate", std::move(done));
    checkUpdateAttempt();
}

void HttpRequest::checkUpdateAttempt() {
    std::string network = device().getNetWorkState().value_or("");
    std::string url = APP_HTTP_UPDATE_SERVICE_URL() + net_path::kUpdate + "?" +
                      net::getUploadLogCommonkey(device().device(), visibleSize(), network);
    note("startCheckUpdate url=", url);
    send(serviceGet(url), &HttpRequest::onCheckUpdateAnswer);
}

void HttpRequest::onCheckUpdateAnswer(const HttpResponse& response) {
    std::optional<nlohmann::json> answer;
    if (answered(response)) answer = net::decodeObject(response.body);
    if (!answer) {
        if (!retry(&HttpRequest::checkUpdateAttempt)) finishFailed();
        return;
    }
    HttpResult result;
    result.result = HTTP_REQUEST_SUCCESS;
    result.code = kServiceCodeNoUpdate;
    if (net::codeOf(*answer) == kServiceCodeOk) {
        retryCount_ = 0;
        const nlohmann::json data = answer->value("data", nlohmann::json::object());
        std::optional<std::string> file = net::textMember(data, "fileName");
        std::optional<std::string> ver = net::textMember(data, "ver");
        std::optional<std::string> apk = net::textMember(data, "apkName");
        std::string package = apk && ver ? *apk + "_" + *ver + kPackageExtension : std::string();
        if (file && isPlainName(*file) && isPlainName(package)) {
            result.code = kServiceCodeOk;
            result.downloadUrl = APP_HTTP_UPDATE_SERVICE_URL() + net_path::kDownload + net::urlEncode(*file);
            result.fileName = package;
        } else {
            // Without a package the game could point to there is nothing to update to.
            log::warn("startCheckUpdate: the answer names no usable package; treated as no update");
        }
    }
    finish(result);
}

}  // namespace velmora
