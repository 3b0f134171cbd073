#pragma once
// The service's HTTP layer: an event-driven server (libmicrohttpd, epoll, a small pool of
// threads) so that open connections cost a socket and a little memory, never a thread. It
// bounds what a client can hold: connections in all and per address, the time of each step
// of an exchange, and the size of a body however it is framed. Complete requests go to one
// handler; framing faults are refused here before any handler runs.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "server/connection_deadlines.h"
#include "server/http_exchange.h"

struct MHD_Daemon;

namespace velmora::server {

class MicrohttpdLibrary;

class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    virtual HttpResponse handle(const HttpRequest& request) = 0;
    // The answer for a request the HTTP layer refuses itself (bad framing, too big).
    virtual HttpResponse refuse(int status, std::string_view reason) = 0;
};

struct HttpLimits {
    // The largest body the game sends is a short JSON object.
    std::size_t maxBodyBytes = 16 * 1024;
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerAddress = 64;
    ConnectionDeadlines::Limits deadlines;
    // A client that stops reading an answer is dropped after this long without progress.
    unsigned inactivitySeconds = 10;
};

class HttpService {
public:
    // Serves with the HTTP library given (the process's own, opened at run time, by default).
    explicit HttpService(MicrohttpdLibrary& library);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Listens on bind:port (0 picks a free port) with the given number of threads; false
    // (with why in error) also when the HTTP library cannot be opened.
    bool start(const std::string& bind, int port, std::size_t threads, const HttpLimits& limits,
               HttpHandler& handler, std::string& error);
    int port() const { return port_; }
    // Stops accepting, finishes the exchanges in progress and joins every thread.
    void stop();

    struct Glue;

private:
    MicrohttpdLibrary& library_;
    MHD_Daemon* daemon_ = nullptr;
    std::unique_ptr<Glue> glue_;
    int port_ = 0;
};

}  // namespace velmora::server
