/*
 * Carries a request from its start to its single answer. begin stores the callback and the
 * operation's name, send hands the wire form to the transport, and the reply comes back through a
 * member handler. finish then passes the result on, unless the owner or the ticket says it is no
 * longer wanted. The context may supply its own profile, device, screen size and id source; where
 * it does not, process-wide ones stand in.
 */
#include "net/http_request.h"

#include <utility>

#include "host/host_objects.h"
#include "host/device_utils.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/log_text.h"
#include "net/request_ids.h"
#include "net/request_queries.h"
#include "net/url_codec.h"
#include "platform/log.h"

namespace velmora {
namespace {

// Every XMLHttpRequest-style completion is a finished transfer.
constexpr int kReadyStateDone = 4;

// Built on first use and shared by the requests whose context names no id source.
net::RequestIdSource& fallbackRequestIds() {
    static net::SecureRequestIds ids;
    return ids;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::create() { return create(net::processNetContext()); }

std::shared_ptr<HttpRequest> HttpRequest::create(net::NetContext& context) {
    // Shared ownership is required: send locks weak_from_this, which yields nothing for an
    // instance not held by a shared_ptr.
    return std::make_shared<HttpRequest>(context);
}

HttpRequest::HttpRequest(net::NetContext& context) : context_(context) {}

// Without a profile in the context, globalData must already be set, since it is dereferenced
// unchecked.
GlobalData& HttpRequest::profile() { return context_.profile ? *context_.profile : *globalData; }

DeviceUtils& HttpRequest::device() { return context_.device ? *context_.device : *g_device; }

Size2 HttpRequest::visibleSize() {
    if (context_.visibleSize) return context_.visibleSize();
    return profile().visibleSize();
}

std::string HttpRequest::commonQuery() { return net::getEncodeCommonKey(device().device(), visibleSize()); }

std::string HttpRequest::newRequestId() {
    net::RequestIdSource& ids = context_.requestIds ? *context_.requestIds : fallbackRequestIds();
    return ids.next();
}

// Both forms keep the same layout, so a logged address lines up with the one sent; the log form
// replaces just the token and still shows the uid.
std::string HttpRequest::accountQuery(bool forLog) {
    return "uid=" + net::urlEncode(profile().getUid()) +
           "&token=" + (forLog ? std::string(net::kTokenMask) : net::urlEncode(profile().getToken()));
}

bool HttpRequest::answered(const HttpResponse& response) {
    return response.status >= kHttpAnsweredFirst && response.status <= kHttpAnsweredLast;
}

void HttpRequest::send(const Wire& wire, Handler handler) {
    std::shared_ptr<HttpRequest> self = weak_from_this().lock();
    if (!context_.transport || !self) {
        // Only a wiring mistake gets here (no transport, or an instance not made by create).
        log::error("HttpRequest: no transport for " + wire.logUrl);
        // Here the callback runs before send returns, so callers must be ready for an answer
        // during the call itself.
        finishFailed();
        return;
    }
    HttpRequestSpec outgoing;
    outgoing.method = wire.method;
    outgoing.url = wire.url;
    outgoing.body = wire.body;
    if (wire.jsonContentType) outgoing.headers.emplace_back("Content-Type", kJsonContentType);
    // send makes no id of its own: a repeated send carries whatever requestId_ holds, so the id
    // stays the same unless it is replaced between attempts.
    if (wire.carriesRequestId) outgoing.headers.emplace_back(kRequestIdHeader, requestId_);
    outgoing.connectTimeoutMs = context_.connectTimeoutMs;
    outgoing.totalTimeoutMs = context_.totalTimeoutMs;
    // The captured self keeps the request alive until the transport lets go of this function, even
    // if the caller drops its own pointer.
    context_.transport->send(outgoing, [self, handler](const HttpResponse& response) {
        self->logState(response);
        (self.get()->*handler)(response);
    });
}

// Takes the token and then the login and device identities out of the text. The prefix is logged
// as it stands, so it must not carry any of them.
void HttpRequest::note(const std::string& prefix, const std::string& text) {
    const DeviceRecord& d = device().device();
    std::string line = net::withoutToken(text, profile().getToken());
    line = net::withoutIdentities(line, {loginKey_, d.imsi, d.imei, d.macAddress, profile().getLocalUuid()});
    log::info(prefix + line);
}

void HttpRequest::logState(const HttpResponse& response) {
    log::info("xhr.readyState is:" + std::to_string(kReadyStateDone));
    log::info("xhr.status is: " + std::to_string(response.status));
    // Goes through note rather than straight to the log, so the token and identities are removed
    // from the error text.
    if (response.status == 0 && !response.error.empty()) note("xhr.error is: ", response.error);
}

std::string HttpRequest::loggable(const HttpResponse& response) {
    return net::tokenlessAnswer(response.body, profile().getToken());
}

// False means the limit is reached and nothing was sent, so the caller must end the request
// itself. The count rises before the new attempt, so an attempt that fails at once and comes back
// here already sees it.
bool HttpRequest::retry(void (HttpRequest::*again)()) {
    if (retryCount_ >= HTTP_MAX_RETRY_COUNT) return false;
    ++retryCount_;
    (this->*again)();
    return true;
}

HttpRequest& HttpRequest::ownedBy(AnswerOwner owner) {
    owner_ = std::move(owner);
    return *this;
}

void HttpRequest::begin(const char* operation, HttpCallback done) {
    callback = std::move(done);
    operation_ = operation;
}

void HttpRequest::finish(const HttpResult& result) {
    // The callback is taken out first, so one chain can never call it twice.
    HttpCallback done = std::move(callback);
    // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly for the
    // check below to work on a second call.
    callback = nullptr;
    // A cancelled request let go of its callback already; its answer is still named.
    if (!done && !ticket_.cancelled()) return;
    // Asked when the answer arrives, not when the request is sent, so an owner that went away in
    // between is noticed.
    const std::string dropped = answerDropReason(owner_, ticket_);
    if (!dropped.empty()) {
        log::info("HttpRequest: the answer to " + operation_ + " is dropped: " + dropped);
        return;
    }
    // done may still be empty here for a cancelled ticket, hence the test.
    if (done) done(result);
}

// Goes through finish, so a failure obeys the same once-only and drop rules as a success.
void HttpRequest::finishFailed() {
    HttpResult failed;
    failed.result = HTTP_REQUEST_FAILE;
    finish(failed);
}

}  // namespace velmora
