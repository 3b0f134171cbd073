/*
 * Looks up request headers by scanning the list in arrival order, ignoring case; a repeated name
 * is counted each time, but only its first value is returned.
 */
#include "server/http_exchange.h"

#include <strings.h>

namespace velmora::server {
namespace {

// Equal sizes are required first, so a prefix does not match.
bool sameName(const std::string& stored, std::string_view name) {
    return stored.size() == name.size() && strncasecmp(stored.data(), name.data(), name.size()) == 0;
}

}  // namespace

std::size_t HttpRequest::headerCount(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) ++count;
    }
    return count;
}

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return std::string();
}

}  // namespace velmora::server
