#pragma once
// Asynchronous HTTP as the game sees it: start a request, and its completion is delivered
// later from poll(), which the frame loop calls once per frame on the main thread.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora {

// A service that does not accept the connection, or does not finish its answer, within
// these times has failed this attempt; the caller's retry rule then decides what follows.
// With six attempts at most, a silent service is reported within half a minute.
inline constexpr int kHttpConnectTimeoutMs = 3000;
inline constexpr int kHttpTotalTimeoutMs = 5000;

struct HttpRequestSpec {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connectTimeoutMs = kHttpConnectTimeoutMs;
    int totalTimeoutMs = kHttpTotalTimeoutMs;
};

struct HttpResponse {
    // 0 when no answer came (refused, dropped, timed out); otherwise the HTTP status.
    int status = 0;
    std::string body;
    std::string error;  // transport error text when status is 0
};

class HttpTransport {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    virtual ~HttpTransport() = default;
    virtual void send(const HttpRequestSpec& request, Completion done) = 0;
    // Delivers the completions that have arrived since the last call. Main thread only.
    virtual void poll() = 0;
    virtual int pending() const = 0;
    // Sleeps until an open request may have moved (an answer, a failure) or maxWaitMs has
    // passed. A transport with nothing to wait on returns at once.
    virtual void waitForActivity(int /*maxWaitMs*/) {}
    // Closes connections kept open for reuse (before a service on them stops, so it need
    // not wait for them); nothing while a request is open.
    virtual void closeIdleConnections() {}
};

}  // namespace velmora
