#pragma once
// A request the service will not carry out, with the HTTP status and the message of the
// answer. Handlers raise it before anything is written; the router turns it into
// {"code": status, "msg": message}.
#include <stdexcept>
#include <string>

namespace velmora::server {

class ApiError : public std::runtime_error {
public:
    // Statuses the service answers with.
    static constexpr int kBadRequest = 400;     // missing, malformed or out-of-range input
    static constexpr int kUnauthorized = 401;   // unknown uid or wrong token
    static constexpr int kRefused = 403;        // well-formed but not a price or amount the game sends
    static constexpr int kNotFound = 404;
    static constexpr int kMethodNotAllowed = 405;  // a path the service has, asked with HEAD
    static constexpr int kServerFault = 500;

    ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

}  // namespace velmora::server
