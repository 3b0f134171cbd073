#pragma once
// The client's transport as the hub tests see the wire: every request goes to the real
// service through libcurl and is recorded in order (method, path, query, body, request id,
// the answer's status and body). A test can make the service seem faulty: the next n
// answers of a path are lost on the way back (the service did the work, the game hears
// nothing), or the next n requests of a path never reach the service at all.
#include <map>
#include <string>
#include <vector>

#include "platform/curl_http_transport.h"
#include "platform/http_transport.h"

namespace velmora::hubtest {

struct WireRecord {
    std::string method;
    std::string path;   // without the query
    std::string query;
    std::string body;
    std::string requestId;  // "" when the request carries none
    int status = 0;         // what the game was told (0: no answer)
    std::string answer;     // what the service answered ("" when it was not reached)
    bool lost = false;      // the service answered but the game was told nothing
};

class WireTransport : public HttpTransport {
public:
    void send(const HttpRequestSpec& request, Completion done) override;
    void poll() override;
    int pending() const override { return curl_.pending() + static_cast<int>(refused_.size()); }
    void closeIdleConnections() override { curl_.closeIdleConnections(); }
    void waitForActivity(int maxWaitMs) override { curl_.waitForActivity(maxWaitMs); }

    void loseAnswers(const std::string& path, int count) { lose_[path] += count; }
    void refuse(const std::string& path, int count) { refuse_[path] += count; }

    const std::vector<WireRecord>& records() const { return records_; }
    std::vector<WireRecord> recordsTo(const std::string& path) const;
    // The paths in the order they were sent.
    std::vector<std::string> paths() const;
    void clear() { records_.clear(); }

private:
    CurlHttpTransport curl_;
    std::map<std::string, int> lose_;
    std::map<std::string, int> refuse_;
    std::vector<std::pair<Completion, size_t>> refused_;
    std::vector<WireRecord> records_;
};

}  // namespace velmora::hubtest
