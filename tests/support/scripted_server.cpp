/*
 * Runs an HTTP server on its own thread and answers each request from replies the test has set up.
 * The handler records the request, picks a reply by path, passes the request on if the reply says
 * so, waits out the configured delay and then writes the response. Handlers run on the server's
 * threads while the test scripts and inspects from its own, so one mutex guards the scripts,
 * settings and recorded requests. It is released before a request is passed on, so a slow service
 * does not block the others.
 */
#include "support/scripted_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <strings.h>

namespace velmora::nettest {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// What a dropped answer promises and never delivers.
constexpr size_t kPromisedBytes = 64;

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    // The map orders keys by exact spelling, so a lookup with find would miss "content-type" when
    // asked for "Content-Type"; hence the scan.
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "";
}

// Tells an absent header from one sent with an empty value, which header() cannot.
bool RecordedRequest::hasHeader(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return true;
    return false;
}

ScriptedServer::ScriptedServer() : server_(std::make_unique<httplib::Server>()) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        r.body = req.body;
        for (const auto& [key, value] : req.headers) r.headers.emplace(key, value);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the reply is chosen, so a test sees the request even while its
            // answer is delayed, silent or dropped.
            requests_.push_back(r);
        }
        Reply reply = nextReply(req.path);
        // Both forwarding kinds turn into Answer or Drop here, so the switch below has nothing
        // left to do for them.
        if (reply.kind == Reply::Kind::Forward || reply.kind == Reply::Kind::ForwardThenDrop) {
            auto [status, body] = passOn(r);
            if (reply.kind == Reply::Kind::Forward) {
                reply = Reply::http(status, body);
            } else {
                // The service has already handled the request; its status and body are discarded,
                // even a 502 from passOn().
                reply = Reply::drop();
            }
        }
        {
            // Waiting releases the mutex, so other requests proceed meanwhile, and stopping ends
            // the delay early. It comes on top of the time forwarding took.
            std::unique_lock<std::mutex> lock(mutex_);
            if (delayMs_ > 0)
                stopping_.wait_for(lock, std::chrono::milliseconds(delayMs_), [this] { return stopped_; });
        }
        switch (reply.kind) {
            case Reply::Kind::Answer:
                res.status = reply.status;
                res.set_content(reply.body, "application/json");
                break;
            case Reply::Kind::Drop:
                // The provider gives up at once: the status line and a length go out,
                // then the connection closes with the body still owed.
                res.set_content_provider(kPromisedBytes, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                break;
            case Reply::Kind::Forward:
            case Reply::Kind::ForwardThenDrop:
                break;
            case Reply::Kind::Silence: {
                // A client still connected when the limit passes or the server stops gets a 503
                // with no body.
                std::unique_lock<std::mutex> lock(mutex_);
                stopping_.wait_for(lock, std::chrono::milliseconds(kSilenceLimitMs), [this] { return stopped_; });
                res.status = 503;
                break;
            }
        }
    };
    // Without it each answer waits out the client's delayed acknowledgement (about 40 ms).
    server_->set_tcp_nodelay(true);
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    // The system picks a free port. Binding before the thread starts fixes port_ for baseUrl(),
    // and a failure throws with no thread to join.
    port_ = server_->bind_to_any_port(kLoopback);
    if (port_ <= 0) throw std::runtime_error("scripted server: no loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // listen_after_bind accepts from here on; wait until the loop is running.
    for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer() {
    {
        // Set under the mutex so that a handler cannot check the flag, miss the notification and
        // then sleep. Waking handlers must precede the join, since the listening thread finishes
        // only after its workers do.
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ScriptedServer::baseUrl() const { return std::string("http://") + kLoopback + ":" + std::to_string(port_); }

void ScriptedServer::queue(const std::string& path, std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Repeated calls for one path append behind the replies still waiting.
    auto& q = queued_[path];
    for (auto& r : replies) q.push_back(std::move(r));
}

void ScriptedServer::standing(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    standing_[path] = std::move(reply);
}

void ScriptedServer::forwardTo(const std::string& baseUrl) {
    std::lock_guard<std::mutex> lock(mutex_);
    forwardTo_ = baseUrl;
}

std::pair<int, std::string> ScriptedServer::passOn(const RecordedRequest& request) {
    std::string base;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        base = forwardTo_;
    }
    // A forward reply used before forwardTo() has named a service ends here.
    if (base.empty()) return {502, "{\"code\":502}"};
    httplib::Client client(base);
    httplib::Headers headers;
    for (const auto& [key, value] : request.headers) {
        // The transfer's own headers are the client's business.
        if (strcasecmp(key.c_str(), "Content-Length") == 0 || strcasecmp(key.c_str(), "Host") == 0) continue;
        headers.emplace(key, value);
    }
    const std::string type = request.header("Content-Type");
    httplib::Result answer = request.method == "POST"
                                 ? client.Post(request.target, headers, request.body, type.empty() ? "text/plain" : type)
                                 : client.Get(request.target, headers);
    // No response at all, such as a refused connection, becomes 502; an error status from the
    // service itself is relayed unchanged.
    if (!answer) return {502, "{\"code\":502}"};
    return {answer->status, answer->body};
}

// Looks at the queue first, then the standing reply, then forwarding, then 404. With two replies
// queued and one standing, the third request gets the standing one. Taking a reply under the lock
// keeps simultaneous requests from sharing a queued one.
Reply ScriptedServer::nextReply(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto q = queued_.find(path);
    if (q != queued_.end() && !q->second.empty()) {
        Reply r = std::move(q->second.front());
        q->second.pop_front();
        return r;
    }
    auto s = standing_.find(path);
    // Returned as a copy, so it serves later requests too.
    if (s != standing_.end()) return s->second;
    if (!forwardTo_.empty()) return Reply::forward();
    return Reply::http(404, "{\"code\":404}");
}

void ScriptedServer::delayAnswers(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    delayMs_ = ms;
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
    // The copy is made under the lock, so the caller can read it while handlers keep recording.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> ScriptedServer::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

void ScriptedServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

}  // namespace velmora::nettest
