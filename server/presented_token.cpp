#include "server/presented_token.h"

#include "server/secure_token.h"

namespace velmora::server {

PresentedToken::PresentedToken(std::string_view token)
    : digest_(SecureToken::digest(token)), wellFormed_(SecureToken::wellFormed(token)) {}

bool PresentedToken::opens(const std::string* storedDigest) const {
    // Without an account the comparison still runs, against a digest nobody has.
    std::string none;
    if (storedDigest == nullptr) none.assign(digest_.size(), '0');
    bool match = SecureToken::digestsEqual(digest_, storedDigest ? *storedDigest : none);
    return storedDigest != nullptr && wellFormed_ && match;
}

}  // namespace velmora::server
