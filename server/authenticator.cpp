#include "server/authenticator.h"

#include <limits>

#include "server/account_store.h"
#include "server/api_error.h"
#include "server/form_fields.h"
#include "server/secure_token.h"

namespace velmora::server {

int64_t Authenticator::check(const FormFields& fields, AccountStore& store) {
    int64_t uid = fields.whole("uid", 1, std::numeric_limits<int64_t>::max());
    std::string token = fields.text("token");
    // The same digest work and comparison happen for an unknown uid, a malformed token and
    // a wrong one, so the answer time does not tell them apart.
    std::string presented = SecureToken::digest(token);
    std::optional<std::string> stored = store.tokenDigest(uid);
    std::string expected = stored ? *stored : std::string(presented.size(), '0');
    bool match = SecureToken::digestsEqual(presented, expected);
    if (!stored || !SecureToken::wellFormed(token) || !match) {
        throw ApiError(ApiError::kUnauthorized, "not logged in");
    }
    return uid;
}

}  // namespace velmora::server
