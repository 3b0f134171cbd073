/*
 * Fills a PostgresBackend with three plain function pointers and registers it, so code that holds
 * only that struct can open the store, audit the ledger or describe a URI without linking libpq.
 */
#include "server/pg_backend_install.h"

#include "server/pg_account_store.h"
#include "server/pg_connection.h"
#include "server/pg_ledger_audit.h"
#include "server/postgres_backend.h"

namespace velmora::server {

void installPostgresBackend() {
    PostgresBackend backend;
    backend.openStore = [](const std::string& uri, std::size_t connections) -> std::unique_ptr<AccountStore> {
        return std::make_unique<PostgresAccountStore>(uri, connections);
    };
    backend.audit = &PgLedgerAudit::run;
    backend.describe = &PgConnection::describe;
    PostgresBackend::install(backend);
}

}  // namespace velmora::server
