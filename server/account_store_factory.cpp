#include "server/account_store_factory.h"

#include <algorithm>

#include "server/postgres_backend.h"
#include "server/sqlite_account_store.h"
#include "server/store_error.h"

namespace velmora::server {

std::unique_ptr<AccountStore> AccountStoreFactory::open(const std::string& database, size_t workerThreads) {
    if (PostgresBackend::isUri(database)) {
        const PostgresBackend* postgres = PostgresBackend::installed();
        if (!postgres) throw StoreError(PostgresBackend::missingText());
        // No more connections than threads that could use them at once.
        size_t connections = std::clamp<size_t>(workerThreads, 1, kMaxPostgresConnections);
        return postgres->openStore(database, connections);
    }
    return std::make_unique<SqliteAccountStore>(database);
}

bool AccountStoreFactory::isSqliteFile(const std::string& database) { return !PostgresBackend::isUri(database); }

std::string AccountStoreFactory::describe(const std::string& database) {
    if (PostgresBackend::isUri(database)) {
        // Without the backend nothing here can read a URI, and it may hold a password.
        const PostgresBackend* postgres = PostgresBackend::installed();
        return "PostgreSQL " + (postgres ? postgres->describe(database) : std::string("database"));
    }
    return database;
}

}  // namespace velmora::server
