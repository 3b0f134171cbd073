#pragma once
// Bounds how long one connection may take over each step, whatever the client trickles:
// waiting between requests, sending a request's head, sending its body. A connection past
// its step's limit is shut down from a watcher thread; the HTTP layer then sees the socket
// end and closes it on its own thread. The wait for a slow reader of an answer is bounded
// by the HTTP layer's inactivity timeout instead.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace velmora::server {

class ConnectionDeadlines {
public:
    struct Limits {
        std::chrono::milliseconds idle{5000};
        std::chrono::milliseconds head{5000};
        std::chrono::milliseconds body{10000};
    };
    enum class Phase { Idle, Head, Body, Answer };

    // One connection's step and when it began; the HTTP layer keeps it with the socket.
    class Track {
    public:
        explicit Track(int socket) : socket_(socket) { enter(Phase::Idle); }
        void enter(Phase phase);

    private:
        friend class ConnectionDeadlines;
        int socket_;
        std::atomic<Phase> phase_{Phase::Idle};
        std::atomic<int64_t> sinceMs_{0};
        bool shut_ = false;
    };

    ConnectionDeadlines() = default;
    ~ConnectionDeadlines() { stop(); }
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    void start(const Limits& limits);
    void stop();

    Track* opened(int socket);
    // Called before the HTTP layer closes the socket, so the watcher never touches a
    // descriptor number that may already belong to another connection.
    void closed(Track* track);

    static int64_t nowMs();

private:
    void watch();
    std::chrono::milliseconds limitOf(Phase phase) const;

    Limits limits_;
    std::mutex mutex_;
    std::unordered_set<Track*> tracks_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace velmora::server
