#include "server/api_router.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/server_log.h"
#include "server/sqlite_connection.h"

namespace velmora::server {
namespace {

constexpr const char* kJsonType = "application/json;charset=UTF-8";

// The uid for the log line: digits only, whatever the request held.
std::string uidForLog(const httplib::Request& request) {
    std::string uid;
    try {
        FormFields fields = FormFields::fromTarget(request.target);
        if (!fields.has("uid") && request.method == "POST") fields = FormFields::parse(request.body);
        if (fields.has("uid")) uid = fields.text("uid");
    } catch (const ApiError&) {
        return "-";
    }
    if (uid.empty() || uid.find_first_not_of("0123456789") != std::string::npos) return "-";
    return uid;
}

}  // namespace

ApiRouter::ApiRouter(httplib::Server& server, ServiceContext& context, bool logRequests)
    : server_(server), context_(context), logRequests_(logRequests) {
    server_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Only statuses httplib produced itself get here (404 for unknown paths, 400 for
        // unreadable requests, 413 for oversized bodies); our answers already carry a body.
        if (response.body.empty()) {
            send(response, ApiAnswers::error(response.status, response.status == ApiError::kNotFound
                                                                   ? "unknown path or method"
                                                                   : "the request could not be read"));
        }
    });
}

void ApiRouter::send(httplib::Response& response, const ApiAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body.dump(), kJsonType);
}

void ApiRouter::add(Method method, const std::string& path, Fields fields, Handler handler) {
    auto wrapped = [this, fields, handler = std::move(handler)](const httplib::Request& request,
                                                               httplib::Response& response) {
        auto started = std::chrono::steady_clock::now();
        ApiAnswer answer;
        try {
            ApiRequest parsed(request, fields == Fields::QueryAndForm);
            answer = handler(parsed, context_);
        } catch (const ApiError& error) {
            answer = ApiAnswers::error(error.status(), error.what());
        } catch (const StoreError& error) {
            ServerLog::error(std::string("store fault on ") + request.path + ": " + error.what());
            answer = ApiAnswers::error(ApiError::kServerFault, "the service could not store the change");
        } catch (const std::exception& error) {
            ServerLog::error(std::string("fault on ") + request.path + ": " + error.what());
            answer = ApiAnswers::error(ApiError::kServerFault, "internal error");
        }
        send(response, answer);
        double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        logRequest(request, answer.status, millis);
    };
    if (method == Method::Get) {
        server_.Get(path, wrapped);
    } else {
        server_.Post(path, wrapped);
    }
}

void ApiRouter::addRaw(const std::string& pathPattern, RawHandler handler) {
    server_.Get(pathPattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                 httplib::Response& response) {
        try {
            handler(request, response, context_);
        } catch (const ApiError& error) {
            send(response, ApiAnswers::error(error.status(), error.what()));
        }
        logRequest(request, response.status, 0.0);
    });
}

void ApiRouter::logRequest(const httplib::Request& request, int status, double millis) const {
    if (!logRequests_) return;
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.1f ms", millis);
    ServerLog::info(request.method + " " + request.path + " uid=" + uidForLog(request) + " -> " +
                    std::to_string(status) + " " + timing);
}

}  // namespace velmora::server
