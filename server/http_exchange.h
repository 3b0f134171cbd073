#pragma once
// One HTTP request as the service's handlers see it, and the answer they give back. The
// HTTP layer fills the request once its head and its whole body (however framed) are in;
// nothing of the socket reaches a handler.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::server {

struct HttpRequest {
    std::string method;
    // The path as sent, without the query.
    std::string path;
    // The path and the raw query after '?', exactly as sent (the fields are decoded later).
    std::string target;
    // Header names in lower case, in the order they came.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::size_t headerCount(std::string_view name) const;
    // The first value of a header, or empty.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const { return headerCount(name) > 0; }
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    // When not empty, the answer is this file's content instead of body.
    std::string filePath;
    // Headers beyond the content type (an Allow with a 405, say).
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace velmora::server
