#pragma once
// A small HTTP server on loopback whose answers a test writes in advance: any status and
// body, a connection dropped in the middle of the answer, or no answer at all. Put in front
// of a real service (forwardTo), it passes requests on and can lose the service's answers:
// the request is applied there, the client never learns it. It records
// every request it gets, raw target and body included, so a test can check the wire.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace velmora::nettest {

struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query exactly as sent
    std::string body;
    std::multimap<std::string, std::string> headers;

    // The first value of a header, matched without regard to case; "" when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

struct Reply {
    enum class Kind { Answer, Drop, Silence, Forward, ForwardThenDrop };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;

    static Reply json(const std::string& body, int status = 200) { return {Kind::Answer, status, body}; }
    static Reply http(int code, const std::string& body = "") { return {Kind::Answer, code, body}; }
    // Sends the status line and headers, then closes the connection half way.
    static Reply drop() { return {Kind::Drop, 200, ""}; }
    // Holds the connection open and never answers (until the server stops).
    static Reply silence() { return {Kind::Silence, 200, ""}; }
    // Passes the request to the forwardTo service and relays its answer ...
    static Reply forward() { return {Kind::Forward, 200, ""}; }
    // ... or passes it on and drops the service's answer half way, as drop() does.
    static Reply forwardThenDrop() { return {Kind::ForwardThenDrop, 200, ""}; }
};

class ScriptedServer {
public:
    // Longest a silent answer holds its worker, so a test that forgets one still ends.
    static constexpr int kSilenceLimitMs = 5000;

    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    int port() const { return port_; }

    // Replies for a path (without its query), used one per request in order; once they
    // are used up the path's standing reply answers. A path with neither gets 404.
    void queue(const std::string& path, std::vector<Reply> replies);
    void standing(const std::string& path, Reply reply);
    // Where Forward replies go, "http://127.0.0.1:<port>"; a path with no reply of its own
    // is forwarded there too once this is set.
    void forwardTo(const std::string& baseUrl);

    // Holds every answer this long before it goes out, as a slow service or network would.
    void delayAnswers(int ms);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clearRequests();

private:
    Reply nextReply(const std::string& path);
    // The forwardTo service's answer to the request; status 502 when it gave none.
    std::pair<int, std::string> passOn(const RecordedRequest& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, std::deque<Reply>> queued_;
    std::map<std::string, Reply> standing_;
    std::string forwardTo_;
    int delayMs_ = 0;
    std::vector<RecordedRequest> requests_;
};

}  // namespace velmora::nettest
