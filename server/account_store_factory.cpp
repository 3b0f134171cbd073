#include "server/account_store_factory.h"

#include <algorithm>

#include "server/pg_account_store.h"
#include "server/pg_connection.h"
#include "server/sqlite_account_store.h"

namespace velmora::server {

std::unique_ptr<AccountStore> AccountStoreFactory::open(const std::string& database, size_t workerThreads) {
    if (PgConnection::isUri(database)) {
        // No more connections than threads that could use them at once.
        size_t connections = std::clamp<size_t>(workerThreads, 1, kMaxPostgresConnections);
        return std::make_unique<PostgresAccountStore>(database, connections);
    }
    return std::make_unique<SqliteAccountStore>(database);
}

bool AccountStoreFactory::isSqliteFile(const std::string& database) { return !PgConnection::isUri(database); }

std::string AccountStoreFactory::describe(const std::string& database) {
    if (PgConnection::isUri(database)) return "PostgreSQL " + PgConnection::describe(database);
    return database;
}

}  // namespace velmora::server
