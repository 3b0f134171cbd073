#pragma once
// Joins the handlers to the HTTP server: each path gets its method, whether its fields come
// in a form body, and its handler. The router turns a raised ApiError or a store fault into
// a JSON error answer, answers unknown paths with 404, and writes one log line per request
// (method, path, uid, status, milliseconds) when asked to — never the query or the body,
// which carry the token.
#include <functional>
#include <string>

#include "server/account_state.h"
#include "server/service_context.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace velmora::server {

class ApiRequest;

class ApiRouter {
public:
    using Handler = std::function<ApiAnswer(const ApiRequest& request, ServiceContext& context)>;
    // A handler that writes the response itself (the package download).
    using RawHandler = std::function<void(const httplib::Request& request, httplib::Response& response,
                                          ServiceContext& context)>;

    enum class Method { Get, Post };
    enum class Fields { Query, QueryAndForm };

    ApiRouter(httplib::Server& server, ServiceContext& context, bool logRequests);

    void add(Method method, const std::string& path, Fields fields, Handler handler);
    void addRaw(const std::string& pathPattern, RawHandler handler);

    static void send(httplib::Response& response, const ApiAnswer& answer);

private:
    void logRequest(const httplib::Request& request, int status, double millis) const;

    httplib::Server& server_;
    ServiceContext& context_;
    bool logRequests_;
};

}  // namespace velmora::server
