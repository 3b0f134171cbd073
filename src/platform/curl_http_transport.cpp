#include "platform/curl_http_transport.h"

#include <utility>
#include <vector>

#include "platform/curl_library.h"

namespace velmora {
namespace {

// Loopback never goes through a proxy, whatever the environment says: the embedded
// service and the tests live there.
constexpr const char* kNoProxyHosts = "127.0.0.1,localhost,::1";
// Only the two schemes the services use; a redirect is not followed anywhere.
constexpr const char* kAllowedProtocols = "http,https";

}  // namespace

struct CurlHttpTransport::Transfer {
    const CurlApi* curl = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Completion done;
    std::string body;
    bool overflowed = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl->easy_cleanup(easy);
        if (headers) curl->slist_free_all(headers);
    }

    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        if (t->body.size() + n > kMaxResponseBytes) {
            t->overflowed = true;
            return 0;  // curl stops the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(CurlLibrary::shared()) {}

CurlHttpTransport::CurlHttpTransport(CurlLibrary& library) : library_(library) {}

CurlHttpTransport::~CurlHttpTransport() {
    // Open transfers are dropped without their completions: nobody is left to hear them.
    for (auto& [easy, transfer] : transfers_) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.clear();
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

bool CurlHttpTransport::ensureMulti() {
    if (multi_) return true;
    curl_ = library_.api();
    if (!curl_) return false;
    multi_ = curl_->multi_init();
    return multi_ != nullptr;
}

void CurlHttpTransport::send(const HttpRequestSpec& request, Completion done) {
    CURL* e = ensureMulti() ? curl_->easy_init() : nullptr;
    if (!e) {
        HttpResponse failure;
        failure.error = curl_ ? "the network library cannot start a request" : library_.missingText();
        failed_.emplace_back(std::move(done), std::move(failure));
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->curl = curl_;
    t->done = std::move(done);
    t->easy = e;
    const CurlApi& c = *curl_;
    c.easy_setopt(e, CURLOPT_URL, request.url.c_str());
    c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    c.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    c.easy_setopt(e, CURLOPT_NOPROXY, kNoProxyHosts);
    c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    c.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    c.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    c.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);

    for (const auto& [name, value] : request.headers)
        t->headers = c.slist_append(t->headers, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body: the bodies are small.
    t->headers = c.slist_append(t->headers, "Expect:");
    c.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (request.method == "POST") {
        c.easy_setopt(e, CURLOPT_POST, 1L);
        c.easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        c.easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    } else {
        c.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    c.multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.emplace(e, std::move(t));
}

void CurlHttpTransport::poll() {
    // Finished transfers are taken out first and their completions run afterwards, so a
    // completion that sends the next request (a retry, the next step of a chain) is safe.
    std::vector<std::pair<Completion, HttpResponse>> finished = std::move(failed_);
    failed_.clear();
    if (multi_) {
        auto* multi = static_cast<CURLM*>(multi_);
        const CurlApi& c = *curl_;
        int running = 0;
        c.multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = c.multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = transfers_.find(easy);
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            c.multi_remove_handle(multi, easy);

            HttpResponse response;
            if (result == CURLE_OK) {
                long status = 0;
                c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                response.status = static_cast<int>(status);
                response.body = std::move(t->body);
            } else {
                // A cut-off answer is no answer, even when its status line had arrived.
                response.error = t->overflowed ? "answer longer than the limit"
                                 : t->errorText[0] ? t->errorText
                                                   : c.easy_strerror(result);
            }
            finished.emplace_back(std::move(t->done), std::move(response));
        }
    }
    for (auto& [done, response] : finished)
        if (done) done(response);
}

void CurlHttpTransport::closeIdleConnections() {
    if (!transfers_.empty() || !multi_) return;
    // The connection cache belongs to the multi handle: a new handle starts with none.
    curl_->multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = curl_->multi_init();
}

void CurlHttpTransport::waitForActivity(int maxWaitMs) {
    if (transfers_.empty() || !multi_) return;
    curl_->multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxWaitMs, nullptr);
}

}  // namespace velmora
