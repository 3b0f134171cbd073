#pragma once
// The account store on one PostgreSQL database, shared by any number of velmora-server
// processes. A change is one READ COMMITTED transaction that locks the account's row
// (SELECT ... FOR UPDATE), so changes of one account run one after another while
// different accounts change in parallel; the request id's row is inserted in the same
// transaction, so two servers racing with one id apply it once. The locked row brings the
// token's digest, so the request's token is checked without a round trip of its own.
#include <string>

#include "server/account_store.h"
#include "server/pg_pool.h"

namespace velmora::server {

class PostgresAccountStore : public AccountStore {
public:
    // Connects, creates or upgrades the schema, and keeps up to poolSize connections.
    // Raises StoreError when the database cannot be reached or its schema is too new.
    PostgresAccountStore(const std::string& uri, size_t poolSize);

    LoginResult login(std::string_view loginKey, std::string_view tokenDigest, int64_t nowMs) override;
    std::optional<std::string> tokenDigest(int64_t uid) override;
    std::optional<AccountState> load(int64_t uid) override;
    std::optional<AccountState> loadSignedIn(int64_t uid, const PresentedToken& token) override;
    BindResult bindKey(int64_t uid, std::string_view loginKey, int64_t nowMs) override;
    ApiAnswer change(const ChangeRequest& request, const AccountRule& rule) override;
    void appendLoginLog(int64_t nowMs, const std::string& fieldsJson) override;
    void appendSuggestion(int64_t nowMs, int64_t star, std::string_view text,
                          const std::string& fieldsJson) override;

private:
    PgPool pool_;
};

}  // namespace velmora::server
