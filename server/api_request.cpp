/*
 * Turns an HttpRequest into the fields, body, path and request id that a handler reads. All checks
 * run in the constructor, so a handler never sees a request that failed one; the ApiError leaves
 * before it is called.
 */
#include "server/api_request.h"

#include "server/api_error.h"

namespace velmora::server {
namespace {

// Accepts 1 to 64 characters: "retry_7-a" passes, "a b" and a 65-character id do not.
bool validRequestId(const std::string& id) {
    if (id.empty() || id.size() > ApiRequest::kMaxRequestIdLength) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

ApiRequest::ApiRequest(const HttpRequest& request, bool formBody)
    : fields_(FormFields::fromTarget(request.target)), body_(request.body), path_(request.path) {
    if (formBody) {
        FormFields bodyFields = FormFields::parse(request.body);
        // A name given in both places is ambiguous; the body would silently lose.
        for (const auto& [name, value] : bodyFields.all()) {
            if (fields_.has(name)) throw ApiError(ApiError::kBadRequest, "field " + name + " given more than once");
        }
        fields_.merge(bodyFields);
    }
    // A header that is present but empty is refused as malformed, so an empty requestId_ always
    // means that none was sent.
    if (request.hasHeader(kRequestIdHeader)) {
        if (request.headerCount(kRequestIdHeader) != 1) {
            throw ApiError(ApiError::kBadRequest, "X-Request-Id given more than once");
        }
        requestId_ = request.header(kRequestIdHeader);
        if (!validRequestId(requestId_)) throw ApiError(ApiError::kBadRequest, "malformed X-Request-Id");
    }
}

}  // namespace velmora::server
