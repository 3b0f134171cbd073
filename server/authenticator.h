#pragma once
// Every game path but the login names its account by uid and token. The token must be the
// one the account's last login handed out; its digest is compared in constant time.
#include <cstdint>

namespace velmora::server {

class AccountStore;
class FormFields;

class Authenticator {
public:
    // The uid, or ApiError 400 for a missing or malformed uid and 401 for any token that
    // is not the account's.
    static int64_t check(const FormFields& fields, AccountStore& store);
};

}  // namespace velmora::server
