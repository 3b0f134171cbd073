/*
 * A watcher thread sweeps the set of open connections and shuts down sockets whose current step
 * has run too long. opened registers a Track, enter moves it to its next step, and closed takes it
 * out and frees it. The mutex guards the set and the stop flag, while the step and its start time
 * are atomics, so enter takes no lock.
 */
#include "server/connection_deadlines.h"

#include <sys/socket.h>

namespace velmora::server {
namespace {

// How often the watcher looks; a deadline is kept to within this much.
constexpr auto kWatchInterval = std::chrono::milliseconds(200);

}  // namespace

int64_t ConnectionDeadlines::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The time is stored before the phase, and the watcher reads them in the reverse order with
// acquire, so a new phase is not judged by the old one's start time.
void ConnectionDeadlines::Track::enter(Phase phase) {
    sinceMs_.store(nowMs(), std::memory_order_relaxed);
    phase_.store(phase, std::memory_order_release);
}

void ConnectionDeadlines::start(const Limits& limits) {
    // Assigning to a thread that is still joinable would terminate the program. With the watcher
    // joined, limits_ can also be written without the lock.
    stop();
    limits_ = limits;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    watcher_ = std::thread([this] { watch(); });
}

void ConnectionDeadlines::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the mutex held, since the watcher needs it to return from its wait.
    if (watcher_.joinable()) watcher_.join();
}

ConnectionDeadlines::Track* ConnectionDeadlines::opened(int socket) {
    auto* track = new Track(socket);
    std::lock_guard<std::mutex> lock(mutex_);
    tracks_.insert(track);
    return track;
}

void ConnectionDeadlines::closed(Track* track) {
    if (!track) return;
    {
        // A sweep holds the mutex throughout, so after the erase the watcher no longer has this
        // pointer when the track is deleted.
        std::lock_guard<std::mutex> lock(mutex_);
        tracks_.erase(track);
    }
    delete track;
}

std::chrono::milliseconds ConnectionDeadlines::limitOf(Phase phase) const {
    switch (phase) {
        case Phase::Idle: return limits_.idle;
        case Phase::Head: return limits_.head;
        case Phase::Body: return limits_.body;
        case Phase::Answer: break;
    }
    return std::chrono::milliseconds::max();
}

void ConnectionDeadlines::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
        int64_t now = nowMs();
        for (Track* track : tracks_) {
            if (track->shut_) continue;
            Phase phase = track->phase_.load(std::memory_order_acquire);
            if (phase == Phase::Answer) continue;
            // With a 5000 ms limit and a step begun at 1000, a look at 6000 leaves the connection
            // open and one at 6200 ends it.
            if (now - track->sinceMs_.load(std::memory_order_relaxed) > limitOf(phase).count()) {
                // Ends the exchange at once; the HTTP layer sees the end and cleans up.
                ::shutdown(track->socket_, SHUT_RDWR);
                track->shut_ = true;
            }
        }
    }
}

}  // namespace velmora::server
