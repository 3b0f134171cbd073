#pragma once
// What a handler reads from one HTTP request: the fields of the query (and of the form
// body, for the paths whose fields come in the body), the raw body, the path, and the
// X-Request-Id that makes a retried change apply once.
#include <string>

#include "server/form_fields.h"
#include "server/http_exchange.h"

namespace velmora::server {

class ApiRequest {
public:
    static constexpr std::size_t kMaxRequestIdLength = 64;
    static constexpr const char* kRequestIdHeader = "X-Request-Id";

    // formBody: the body is "name=value&..." and its fields count as well.
    ApiRequest(const HttpRequest& request, bool formBody);

    const FormFields& fields() const { return fields_; }
    const std::string& body() const { return body_; }
    const std::string& path() const { return path_; }
    // Empty when absent; letters, digits, '-' and '_' only, else bad input.
    const std::string& requestId() const { return requestId_; }

private:
    FormFields fields_;
    std::string body_;
    std::string path_;
    std::string requestId_;
};

}  // namespace velmora::server
