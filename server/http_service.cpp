/*
 * Runs the libmicrohttpd daemon and turns its C callbacks into one handler call per complete
 * request. For each request requestStarted allocates a PendingRequest, Glue::access checks the
 * head, gathers the body and queues the answer, and requestDone frees it. Alongside,
 * connectionNotice ties each connection to a deadline track, which the other callbacks move
 * through the phases Head, Body, Answer and Idle. The callbacks share one Glue, which has to exist
 * before the daemon starts and outlive its threads.
 */
#include "server/http_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "server/microhttpd_library.h"

namespace velmora::server {
namespace {

constexpr unsigned kListenBacklog = 1024;

// What the layer keeps for one request between the calls that deliver its head and body.
struct PendingRequest {
    std::string target;
    std::string body;
    // Set on the first access call, which brings only the head; later calls bring body pieces or
    // the end.
    bool headChecked = false;
    // An answer is already queued, so the final access call must not queue another.
    bool refused = false;
    // The body passed the limit and was discarded; the 413 waits until the upload ends.
    bool tooLarge = false;
};

// Null gives an empty string. The cast to unsigned char matters because tolower is undefined for
// negative char values.
std::string lowerCase(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Runs once per header and appends to the vector passed as cls; MHD_YES asks for the next one.
enum MHD_Result collectHeader(void* cls, enum MHD_ValueKind, const char* key, const char* value) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(cls);
    headers->emplace_back(lowerCase(key), value ? value : "");
    return MHD_YES;
}

// Finds the track that connectionNotice stored as the socket context. It can be null, so callers
// test it before use.
ConnectionDeadlines::Track* trackOf(const MicrohttpdApi& mhd, MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = mhd.getConnectionInfo(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionDeadlines::Track*>(info->socket_context) : nullptr;
}

enum MHD_Result queue(const MicrohttpdApi& mhd, MHD_Connection* connection, const HttpResponse& answer,
                      bool closeAfter) {
    MHD_Response* response = nullptr;
    if (!answer.filePath.empty()) {
        int fd = ::open(answer.filePath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // Opening a directory read-only succeeds too, so the type is checked before the descriptor
        // is handed over.
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            // Owns fd from here; the layer closes it with the response.
            response = mhd.createResponseFromFd64(static_cast<uint64_t>(info.st_size), fd);
        } else if (fd >= 0) {
            ::close(fd);
        }
        // With MHD_NO the library closes the connection without sending an HTTP answer.
        if (!response) return MHD_NO;
    } else {
        // The library has to copy the bytes, because the answer may be destroyed before they are
        // sent.
        response = mhd.createResponseFromBuffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                                MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return MHD_NO;
    if (!answer.contentType.empty()) mhd.addResponseHeader(response, "Content-Type", answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers) mhd.addResponseHeader(response, name.c_str(), value.c_str());
    // Ranges are not served: a request for parts gets the whole file once.
    mhd.addResponseHeader(response, "Accept-Ranges", "none");
    if (closeAfter) mhd.addResponseHeader(response, "Connection", "close");
    enum MHD_Result queued = mhd.queueResponse(connection, static_cast<unsigned>(answer.status), response);
    // Drops only this function's reference; a queued response is kept by the library until it has
    // been sent.
    mhd.destroyResponse(response);
    return queued;
}

// Stricter than std::stoull, which would also take leading spaces, a sign or trailing text.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

// The state behind the callbacks, passed to them as cls. The library table and the handler are
// held by reference and must outlive it; the limits are a copy.
struct HttpService::Glue {
    const MicrohttpdApi& mhd;
    HttpHandler& handler;
    HttpLimits limits;
    ConnectionDeadlines deadlines;

    Glue(const MicrohttpdApi& m, HttpHandler& h, const HttpLimits& l) : mhd(m), handler(h), limits(l) {}

    enum MHD_Result refuse(MHD_Connection* connection, PendingRequest& pending, int status, std::string_view why) {
        pending.refused = true;
        // The rest of a refused request is never read, so the connection cannot be reused.
        return queue(mhd, connection, handler.refuse(status, why), true);
    }

    // The head is in: refuse framings that could be read two ways, and bodies already
    // announced as too big, before any of the body is taken.
    enum MHD_Result checkHead(MHD_Connection* connection, PendingRequest& pending) {
        std::vector<std::pair<std::string, std::string>> headers;
        mhd.getConnectionValues(connection, MHD_HEADER_KIND, collectHeader, &headers);
        size_t lengths = 0;
        bool chunked = false;
        std::string length;
        for (const auto& [name, value] : headers) {
            if (name == "content-length") {
                ++lengths;
                // Keeps the last value seen, which is read only when there was exactly one.
                length = value;
            }
            if (name == "transfer-encoding") chunked = true;
        }
        if (lengths > 1) return refuse(connection, pending, 400, "Content-Length given more than once");
        if (lengths == 1 && chunked) return refuse(connection, pending, 400, "both Content-Length and chunked");
        if (lengths == 1) {
            if (!allDigits(length)) return refuse(connection, pending, 400, "malformed Content-Length");
            // The digit count is tested first so that stoull cannot overflow and throw. With the
            // default limit of 16384, a length of 16384 passes and 16385 is refused.
            if (length.size() > 12 || std::stoull(length) > limits.maxBodyBytes) {
                return refuse(connection, pending, 413, "the body is too large");
            }
        }
        // A chunked body announces no size, so its limit is enforced in access as the pieces
        // arrive.
        return MHD_YES;
    }

    // Called several times per request: once with the head, once or more for each body piece, and
    // finally with an upload size of 0, when the request is complete and gets its answer.
    enum MHD_Result access(MHD_Connection* connection, const char* method, const char* uploadData,
                           size_t* uploadSize, void** requestContext) {
        auto* pending = static_cast<PendingRequest*>(*requestContext);
        if (!pending) {
            // Every request passes the URI callback first; without it there is nothing to serve.
            return MHD_NO;
        }
        if (!pending->headChecked) {
            pending->headChecked = true;
            if (auto* track = trackOf(mhd, connection)) track->enter(ConnectionDeadlines::Phase::Body);
            return checkHead(connection, *pending);
        }
        if (*uploadSize != 0) {
            // Past the limit the rest is read and dropped: memory stays bounded, the body's
            // deadline bounds the time, and a finite body still gets its 413.
            if (!pending->tooLarge && pending->body.size() + *uploadSize > limits.maxBodyBytes) {
                pending->tooLarge = true;
                // Swapping with an empty string gives the memory back, where clear() could keep
                // the capacity. With a limit of 16384, 16000 bytes held and a piece of 500 make
                // 16500 and end up here.
                std::string().swap(pending->body);
            }
            if (!pending->tooLarge) pending->body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            // The size set to 0 tells the library the whole piece was consumed; otherwise it would
            // offer the remainder again.
            return MHD_YES;
        }
        if (pending->refused) return MHD_YES;
        if (pending->tooLarge) return refuse(connection, *pending, 413, "the body is too large");
        // The phase changes before the handler runs, so the handler's time is not counted as body
        // time.
        if (auto* track = trackOf(mhd, connection)) track->enter(ConnectionDeadlines::Phase::Answer);
        HttpRequest request;
        request.method = method ? method : "";
        request.target = pending->target;
        // Without a '?' find gives npos and substr keeps the whole target; "/a?x=1" gives "/a".
        request.path = request.target.substr(0, request.target.find('?'));
        mhd.getConnectionValues(connection, MHD_HEADER_KIND, collectHeader, &request.headers);
        request.body = std::move(pending->body);
        return queue(mhd, connection, handler.handle(request), false);
    }
};

namespace {

// The returned pointer becomes the request context that access and requestDone receive. The URI is
// kept here because it still has its query.
void* requestStarted(void* cls, const char* uri, MHD_Connection* connection) {
    auto* glue = static_cast<HttpService::Glue*>(cls);
    if (auto* track = trackOf(glue->mhd, connection)) track->enter(ConnectionDeadlines::Phase::Head);
    auto* pending = new PendingRequest;
    pending->target = uri ? uri : "";
    return pending;
}

// Frees the context however the request ended, then marks the connection idle, since a kept-alive
// one may carry another request.
void requestDone(void* cls, MHD_Connection* connection, void** requestContext, enum MHD_RequestTerminationCode) {
    delete static_cast<PendingRequest*>(*requestContext);
    *requestContext = nullptr;
    auto* glue = static_cast<HttpService::Glue*>(cls);
    if (auto* track = trackOf(glue->mhd, connection)) track->enter(ConnectionDeadlines::Phase::Idle);
}

void connectionNotice(void* cls, MHD_Connection* connection, void** socketContext,
                      enum MHD_ConnectionNotificationCode code) {
    auto* glue = static_cast<HttpService::Glue*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        // The track lives as long as the connection, across all its requests, and is handed back
        // to the deadlines on close.
        const MHD_ConnectionInfo* info = glue->mhd.getConnectionInfo(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        *socketContext = info ? glue->deadlines.opened(info->connect_fd) : nullptr;
    } else {
        glue->deadlines.closed(static_cast<ConnectionDeadlines::Track*>(*socketContext));
        *socketContext = nullptr;
    }
}

// The URL argument is ignored, as the target was already saved by requestStarted.
enum MHD_Result accessHandler(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                              const char* uploadData, size_t* uploadSize, void** requestContext) {
    return static_cast<HttpService::Glue*>(cls)->access(connection, method, uploadData, uploadSize, requestContext);
}

}  // namespace

HttpService::HttpService(MicrohttpdLibrary& library) : library_(library) {}

// Stops the daemon first, since its threads use the Glue that is about to be destroyed.
HttpService::~HttpService() { stop(); }

bool HttpService::start(const std::string& bind, int port, std::size_t threads, const HttpLimits& limits,
                        HttpHandler& handler, std::string& error) {
    // Ends an earlier run, so a second start does not overwrite a live daemon and its Glue.
    stop();
    sockaddr_storage address{};
    bool v6 = bind.find(':') != std::string::npos;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&address);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET6, bind.c_str(), &a->sin6_addr) != 1) {
            error = "not an address: " + bind;
            return false;
        }
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&address);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, bind.c_str(), &a->sin_addr) != 1) {
            error = "not an address: " + bind;
            return false;
        }
    }
    const MicrohttpdApi* mhd = library_.api();
    if (mhd == nullptr) {
        error = library_.missingText();
        return false;
    }
    glue_ = std::make_unique<Glue>(*mhd, handler, limits);
    // Started before the daemon, because a connection can reach the callbacks before startDaemon
    // returns.
    glue_->deadlines.start(limits.deadlines);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | (v6 ? MHD_USE_IPv6 : 0);
    // The options are variadic, so each value must have exactly the type the library reads; hence
    // the casts. MHD_OPTION_END closes the list.
    daemon_ = mhd->startDaemon(
        flags, static_cast<uint16_t>(port), nullptr, nullptr, accessHandler, glue_.get(),
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(threads < 1 ? 1 : threads),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits.maxConnections),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(limits.maxConnectionsPerAddress),
        MHD_OPTION_CONNECTION_TIMEOUT, limits.inactivitySeconds,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, kListenBacklog,
        MHD_OPTION_URI_LOG_CALLBACK, requestStarted, glue_.get(),
        MHD_OPTION_NOTIFY_COMPLETED, requestDone, glue_.get(),
        MHD_OPTION_NOTIFY_CONNECTION, connectionNotice, glue_.get(),
        MHD_OPTION_STRICT_FOR_CLIENT, 1,
        MHD_OPTION_END);
    if (!daemon_) {
        glue_->deadlines.stop();
        glue_.reset();
        error = "cannot listen on " + bind + ":" + std::to_string(port);
        return false;
    }
    const MHD_DaemonInfo* info = mhd->getDaemonInfo(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    // With port 0 the system picks the port, so the real one is asked for; the requested number is
    // the fallback.
    port_ = info ? info->port : port;
    return true;
}

// The daemon goes first: its threads may still call into Glue and the deadlines until stopDaemon
// returns. Cleared pointers make a repeated call do nothing.
void HttpService::stop() {
    if (daemon_) {
        glue_->mhd.stopDaemon(daemon_);
        daemon_ = nullptr;
    }
    if (glue_) {
        glue_->deadlines.stop();
        glue_.reset();
    }
    port_ = 0;
}

}  // namespace velmora::server
