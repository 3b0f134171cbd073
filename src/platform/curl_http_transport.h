#pragma once
// HTTP through libcurl's multi interface. Nothing runs in the background: each poll() lets
// curl move every open transfer forward without blocking and hands the finished ones to
// their completions, so completions only ever run on the thread that polls (the main one).
// libcurl is opened at the first request (CurlLibrary); without it every request fails
// with an error that says so, as an unreachable service would.
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/http_transport.h"

namespace velmora {

class CurlLibrary;
struct CurlApi;

class CurlHttpTransport : public HttpTransport {
public:
    // A body longer than this is cut off and the attempt counts as unanswered: no answer
    // of the game's services comes near it, and a runaway one must not eat the memory.
    static constexpr std::size_t kMaxResponseBytes = 1u << 20;

    // The process's libcurl unless another is given (a test's).
    CurlHttpTransport();
    explicit CurlHttpTransport(CurlLibrary& library);
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void send(const HttpRequestSpec& request, Completion done) override;
    void poll() override;
    int pending() const override { return static_cast<int>(transfers_.size() + failed_.size()); }

    // Sleeps until a socket of an open transfer is ready or maxWaitMs has passed. For a
    // loop that has no frames to wait on: tests, tools and a headless run in fixed steps.
    void waitForActivity(int maxWaitMs) override;

    // Closes the connections curl keeps open for reuse, so a service stopping next does
    // not wait for them to time out. Does nothing while a transfer is open.
    void closeIdleConnections() override;

private:
    struct Transfer;
    // The multi handle, made at the first request (which opens the library); false when
    // there is no libcurl.
    bool ensureMulti();

    CurlLibrary& library_;
    const CurlApi* curl_ = nullptr;
    void* multi_ = nullptr;  // CURLM*, kept opaque so this header does not pull in curl
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
    // Requests that could not be sent, answered at the next poll like any failure.
    std::vector<std::pair<Completion, HttpResponse>> failed_;
};

}  // namespace velmora
