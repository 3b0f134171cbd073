/*
 * Finds the handler for a request and turns whatever it returns or throws into an HTTP response.
 * handle first looks for an exact method and path, which run executes, then tries the raw prefixes
 * for GET, and leaves the rest to notServed. Each request handled this way ends in logRequest,
 * which writes a line only when logRequests_ is set; faults are logged regardless.
 */
#include "server/api_router.h"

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

// These strings are half of the key in routes_ and must match the spelling in request.method.
const char* methodName(ApiRouter::Method method) { return method == ApiRouter::Method::Get ? "GET" : "POST"; }

// The uid for the log line: digits only, whatever the request held.
std::string uidForLog(const HttpRequest& request) {
    std::string uid;
    try {
        FormFields fields = FormFields::fromTarget(request.target);
        // The query goes first, and the body is parsed only for a POST whose query has no uid.
        if (!fields.has("uid") && request.method == "POST") fields = FormFields::parse(request.body);
        if (fields.has("uid")) uid = fields.text("uid");
    } catch (const ApiError&) {
        return "-";
    }
    // A uid of 42 is logged as 42, while 4x2 or an empty one becomes "-".
    if (uid.empty() || uid.find_first_not_of("0123456789") != std::string::npos) return "-";
    return uid;
}

}  // namespace

ApiRouter::ApiRouter(ServiceContext& context, bool logRequests) : context_(context), logRequests_(logRequests) {}

// Runs outside the try block of run, so a throw from dump would escape handle. The output is
// compact, and valid non-ASCII text stays as UTF-8.
HttpResponse ApiRouter::toResponse(const ApiAnswer& answer) {
    HttpResponse response;
    response.status = answer.status;
    response.contentType = kJsonType;
    // A message may quote what the client sent; bytes that are not UTF-8 become U+FFFD
    // instead of failing the answer.
    response.body = answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

// Adding the same method and path again replaces the earlier route.
void ApiRouter::add(Method method, const std::string& path, Fields fields, Handler handler) {
    routes_[{methodName(method), path}] = Route{fields, std::move(handler)};
}

void ApiRouter::addRaw(const std::string& pathPrefix, RawHandler handler) {
    rawRoutes_.emplace_back(pathPrefix, std::move(handler));
}

ApiAnswer ApiRouter::run(const Route& route, const HttpRequest& request) {
    try {
        // Built inside the try so that malformed input, such as a bad X-Request-Id, is answered
        // with its own status. The ApiError catch must stay above std::exception, its base, or a
        // 400 would become a 500.
        ApiRequest parsed(request, route.fields == Fields::QueryAndForm);
        return route.handler(parsed, context_);
    } catch (const ApiError& error) {
        return ApiAnswers::error(error.status(), error.what());
    } catch (const StoreError& error) {
        ServerLog::error("store fault on " + request.path + ": " + error.what());
        return ApiAnswers::error(ApiError::kServerFault, "the service could not store the change");
    } catch (const std::exception& error) {
        ServerLog::error("fault on " + request.path + ": " + error.what());
        return ApiAnswers::error(ApiError::kServerFault, "internal error");
    }
}

HttpResponse ApiRouter::handle(const HttpRequest& request) {
    auto started = std::chrono::steady_clock::now();
    HttpResponse response;
    auto found = routes_.find({request.method, request.path});
    if (found != routes_.end()) {
        response = toResponse(run(found->second, request));
    } else {
        bool served = false;
        for (const auto& [prefix, handler] : rawRoutes_) {
            // A plain text prefix: "/a" also matches "/ab". The first match in order of adding
            // wins, so a longer prefix must be added before a shorter one that covers it.
            if (request.method != "GET" || request.path.compare(0, prefix.size(), prefix) != 0) continue;
            // Set before the call, so a handler that throws keeps its error answer and is not
            // replaced by the 404.
            served = true;
            try {
                response = handler(request, context_);
            } catch (const ApiError& error) {
                response = toResponse(ApiAnswers::error(error.status(), error.what()));
            } catch (const std::exception& error) {
                ServerLog::error("fault on " + request.path + ": " + error.what());
                response = toResponse(ApiAnswers::error(ApiError::kServerFault, "internal error"));
            }
            break;
        }
        if (!served) response = notServed(request);
    }
    double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    logRequest(request, response.status, millis);
    return response;
}

// Only HEAD on a known path gets 405 with an Allow header; a POST to a path that has just GET is
// answered 404.
HttpResponse ApiRouter::notServed(const HttpRequest& request) const {
    std::string allowed = request.method == "HEAD" ? allowedMethods(request.path) : "";
    if (allowed.empty()) return toResponse(ApiAnswers::error(ApiError::kNotFound, "unknown path or method"));
    HttpResponse response = toResponse(ApiAnswers::error(ApiError::kMethodNotAllowed, "HEAD is not served here"));
    response.headers.emplace_back("Allow", allowed);
    return response;
}

std::string ApiRouter::allowedMethods(const std::string& path) const {
    bool get = false, post = false;
    for (const auto& [key, route] : routes_) {
        if (key.second != path) continue;
        get = get || key.first == "GET";
        post = post || key.first == "POST";
    }
    // Raw routes serve GET alone, so a matching prefix adds only that. An empty result means the
    // path is unknown, which notServed relies on.
    for (const auto& entry : rawRoutes_) get = get || path.compare(0, entry.first.size(), entry.first) == 0;
    if (get && post) return "GET, POST";
    return get ? "GET" : post ? "POST" : "";
}

// Works without an HttpRequest, so its log line has a reason but no path, uid or timing.
HttpResponse ApiRouter::refuse(int status, std::string_view reason) {
    if (logRequests_) ServerLog::info("refused before reading: " + std::string(reason) + " -> " + std::to_string(status));
    return toResponse(ApiAnswers::error(status, std::string(reason)));
}

void ApiRouter::logRequest(const HttpRequest& request, int status, double millis) const {
    if (!logRequests_) return;
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.1f ms", millis);
    // Logs the path and not the full target, which keeps a token sent in the query out of the log.
    ServerLog::info(request.method + " " + request.path + " uid=" + uidForLog(request) + " -> " +
                    std::to_string(status) + " " + timing);
}

}  // namespace velmora::server
