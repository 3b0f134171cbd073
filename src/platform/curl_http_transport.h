#pragma once
// HTTP through libcurl's multi interface. Nothing runs in the background: each poll() lets
// curl move every open transfer forward without blocking and hands the finished ones to
// their completions, so completions only ever run on the thread that polls (the main one).
#include <cstddef>
#include <map>
#include <memory>

#include "platform/http_transport.h"

namespace velmora {

class CurlHttpTransport : public HttpTransport {
public:
    // A body longer than this is cut off and the attempt counts as unanswered: no answer
    // of the game's services comes near it, and a runaway one must not eat the memory.
    static constexpr std::size_t kMaxResponseBytes = 1u << 20;

    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void send(const HttpRequestSpec& request, Completion done) override;
    void poll() override;
    int pending() const override { return static_cast<int>(transfers_.size()); }

    // Sleeps until a socket of an open transfer is ready or maxWaitMs has passed. For a
    // loop that has no frames to wait on: tests, tools and a headless run in fixed steps.
    void waitForActivity(int maxWaitMs) override;

    // Closes the connections curl keeps open for reuse, so a service stopping next does
    // not wait for them to time out. Does nothing while a transfer is open.
    void closeIdleConnections() override;

private:
    struct Transfer;
    void* multi_ = nullptr;  // CURLM*, kept opaque so this header does not pull in curl
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace velmora
