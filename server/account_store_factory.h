#pragma once
// Picks the account store a database setting names: a PostgreSQL connection URI
// ("postgresql://..." or "postgres://...") opens the shared PostgreSQL store, anything
// else is the path of an SQLite file.
#include <cstddef>
#include <memory>
#include <string>

namespace velmora::server {

class AccountStore;

class AccountStoreFactory {
public:
    // PostgreSQL connections per server process, at most; requests beyond them wait.
    static constexpr size_t kMaxPostgresConnections = 16;

    // Raises StoreError when the database cannot be opened.
    static std::unique_ptr<AccountStore> open(const std::string& database, size_t workerThreads);
    // Whether the setting names an SQLite file rather than a PostgreSQL database.
    static bool isSqliteFile(const std::string& database);
    // The database for a log line: a URI's password never appears.
    static std::string describe(const std::string& database);
};

}  // namespace velmora::server
