#pragma once
// Every game path but the login names its account by uid and token. The token must be the
// one the account's last login handed out; its digest is compared in constant time. Paths
// that read or change the account hand the token to the store, which checks it with the
// request's own first statement; the others check it here, on a look-up of its own.
#include <cstdint>

#include "server/presented_token.h"

namespace velmora::server {

class AccountStore;
class FormFields;

struct Credentials {
    int64_t uid = 0;
    PresentedToken token;
};

class Authenticator {
public:
    // The uid and token a request names, read without asking the store; ApiError 400 for
    // a missing or malformed uid.
    static Credentials read(const FormFields& fields);
    // The uid, or ApiError 400 for a missing or malformed uid and 401 for any token that
    // is not the account's.
    static int64_t check(const FormFields& fields, AccountStore& store);
};

}  // namespace velmora::server
