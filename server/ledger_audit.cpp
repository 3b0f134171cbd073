/*
 * Compares every account's stored balances with the sums of its ledger rows and collects the pairs
 * that differ. A PostgreSQL URI goes to the installed backend, while any other path is opened here
 * as an SQLite file. The table kColumns drives the SQLite check with one query per balance, all
 * inside one transaction, and an empty mismatch list means the books agree.
 */
#include "server/ledger_audit.h"

#include "server/postgres_backend.h"
#include "server/sqlite_connection.h"
#include "server/store_error.h"

namespace velmora::server {
namespace {

// Each balance column of accounts with the ledger currency that books it.
struct BookedColumn {
    const char* currency;
    const char* sql;
};

// SUM over no rows is NULL, so COALESCE turns it into 0 and an account without ledger rows still
// gets compared. A balance without an entry here goes unchecked on SQLite.
constexpr BookedColumn kColumns[] = {
    {"coin", "SELECT a.uid, a.coin, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'coin'), 0) FROM accounts a"},
    {"power", "SELECT a.uid, a.power, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'power'), 0) FROM accounts a"},
    {"level", "SELECT a.uid, a.level, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'level'), 0) FROM accounts a"},
    {"loot1", "SELECT a.uid, a.loot1, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'loot1'), 0) FROM accounts a"},
    {"loot2", "SELECT a.uid, a.loot2, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'loot2'), 0) FROM accounts a"},
    {"loot3", "SELECT a.uid, a.loot3, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'loot3'), 0) FROM accounts a"},
    {"power_credits", "SELECT a.uid, a.power_credits, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.uid = a.uid AND l.currency = 'power_credits'), 0) FROM accounts a"},
};

}  // namespace

LedgerAuditResult LedgerAudit::run(const std::string& dbPath) {
    if (PostgresBackend::isUri(dbPath)) {
        const PostgresBackend* postgres = PostgresBackend::installed();
        // Raising here keeps a missing backend from looking like an audit that found no
        // mismatches.
        if (!postgres) throw StoreError(PostgresBackend::missingText());
        return postgres->audit(dbPath);
    }
    SqliteConnection db(dbPath);
    LedgerAuditResult result;
    db.exec("BEGIN");  // one snapshot for every check
    {
        SqliteQuery count = db.query("SELECT (SELECT COUNT(*) FROM accounts), (SELECT COUNT(*) FROM ledger)");
        if (count.step()) {
            result.accounts = count.int64(0);
            result.ledgerRows = count.int64(1);
        }
    }
    for (const BookedColumn& column : kColumns) {
        SqliteQuery q = db.query(column.sql);
        while (q.step()) {
            // A coin balance of 120 with ledger rows of 100 and 50 is reported as balance 120,
            // ledgerSum 150.
            if (q.int64(1) != q.int64(2)) {
                result.mismatches.push_back({q.int64(0), column.currency, q.int64(1), q.int64(2)});
            }
        }
    }
    db.exec("COMMIT");
    return result;
}

}  // namespace velmora::server
