#pragma once
// Maps the service's paths to their handlers. Every answer is the JSON envelope of
// ApiAnswers; a handler's ApiError becomes its status and message, a store fault a 500.
// HEAD is never routed to a handler, so it cannot change anything: on a path the service
// has it is 405 with the methods the path takes in Allow, elsewhere 404.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/account_state.h"
#include "server/http_service.h"
#include "server/service_context.h"

namespace velmora::server {

class ApiRequest;

class ApiRouter : public HttpHandler {
public:
    using Handler = std::function<ApiAnswer(const ApiRequest& request, ServiceContext& context)>;
    // A handler that builds the response itself (the package download), for every path
    // under a prefix.
    using RawHandler = std::function<HttpResponse(const HttpRequest& request, ServiceContext& context)>;

    enum class Method { Get, Post };
    enum class Fields { Query, QueryAndForm };

    ApiRouter(ServiceContext& context, bool logRequests);

    void add(Method method, const std::string& path, Fields fields, Handler handler);
    void addRaw(const std::string& pathPrefix, RawHandler handler);

    HttpResponse handle(const HttpRequest& request) override;
    HttpResponse refuse(int status, std::string_view reason) override;

    static HttpResponse toResponse(const ApiAnswer& answer);

private:
    struct Route {
        Fields fields;
        Handler handler;
    };
    ApiAnswer run(const Route& route, const HttpRequest& request);
    void logRequest(const HttpRequest& request, int status, double millis) const;
    HttpResponse notServed(const HttpRequest& request) const;
    // "GET, POST" as the path takes them; empty for a path the service does not have.
    std::string allowedMethods(const std::string& path) const;

    ServiceContext& context_;
    bool logRequests_;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    std::vector<std::pair<std::string, RawHandler>> rawRoutes_;
};

}  // namespace velmora::server
