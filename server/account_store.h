#pragma once
// Where accounts, tokens, the ledger and the logs live. The request handlers only talk to
// this interface: SQLite serves one machine; a PostgreSQL store behind the same interface
// lets several stateless servers share one database.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/account_state.h"

namespace velmora::server {

struct LoginResult {
    int64_t uid = 0;
    bool created = false;
};

enum class BindResult { Bound, AlreadyThisAccount, TakenByAnother };

class AccountStore {
public:
    virtual ~AccountStore() = default;

    // Finds the account of a login key (IMSI or device UUID) or opens a new one, and makes
    // the token with this digest its only valid token.
    virtual LoginResult login(std::string_view loginKey, std::string_view tokenDigest, int64_t nowMs) = 0;
    // The digest of the account's current token, or nothing for an unknown uid.
    virtual std::optional<std::string> tokenDigest(int64_t uid) = 0;
    // The record as stored (stamina not yet refilled to now).
    virtual std::optional<AccountState> load(int64_t uid) = 0;
    // The same for the holder of the account's token, read with its token in one look-up;
    // nothing for an unknown uid and for any other token alike.
    virtual std::optional<AccountState> loadSignedIn(int64_t uid, const PresentedToken& token) = 0;
    // Lets the key log into this account from now on, unless another account has it.
    virtual BindResult bindKey(int64_t uid, std::string_view loginKey, int64_t nowMs) = 0;
    // One change of one account as a single transaction. The token is checked first, with
    // the account's row: any token but the account's raises ApiError 401 and nothing is
    // written or answered from what is stored. Then a request id applied before gets its
    // first answer back; otherwise the stamina is refilled to now, the rule runs, and an
    // applied change is written with its ledger rows and remembered under the request id.
    virtual ApiAnswer change(const ChangeRequest& request, const AccountRule& rule) = 0;

    virtual void appendLoginLog(int64_t nowMs, const std::string& fieldsJson) = 0;
    virtual void appendSuggestion(int64_t nowMs, int64_t star, std::string_view text,
                                  const std::string& fieldsJson) = 0;
};

}  // namespace velmora::server
