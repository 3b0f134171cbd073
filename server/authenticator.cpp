/*
 * Turns a request's uid and token fields into an account number, either unverified for the store
 * to check or compared here with the digest the store holds.
 */
#include "server/authenticator.h"

#include <limits>
#include <optional>
#include <string>

#include "server/account_store.h"
#include "server/api_error.h"
#include "server/form_fields.h"

namespace velmora::server {

Credentials Authenticator::read(const FormFields& fields) {
    int64_t uid = fields.whole("uid", 1, std::numeric_limits<int64_t>::max());
    return Credentials{uid, PresentedToken(fields.text("token"))};
}

int64_t Authenticator::check(const FormFields& fields, AccountStore& store) {
    Credentials who = read(fields);
    std::optional<std::string> stored = store.tokenDigest(who.uid);
    // An account without a digest goes through as null, so an unknown uid gets no separate answer.
    if (!who.token.opens(stored ? &*stored : nullptr)) throw ApiError(ApiError::kUnauthorized, "not logged in");
    return who.uid;
}

}  // namespace velmora::server
