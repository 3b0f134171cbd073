/*
 * Opens its own connection, counts accounts and ledger rows, then collects each balance that
 * differs from its ledger sum, leaving the comparison to the database.
 */
#include "server/pg_ledger_audit.h"

#include "server/pg_connection.h"

namespace velmora::server {
namespace {

// Each balance column beside the ledger currency that books it; only disagreements come back.
constexpr const char* kMismatches = R"sql(
SELECT a.uid, b.currency, b.balance, COALESCE(l.total, 0)
FROM accounts a
CROSS JOIN LATERAL (VALUES ('coin', a.coin), ('power', a.power), ('level', a.level), ('loot1', a.loot1),
                           ('loot2', a.loot2), ('loot3', a.loot3), ('power_credits', a.power_credits))
    AS b(currency, balance)
LEFT JOIN (SELECT uid, currency, SUM(amount)::bigint AS total FROM ledger GROUP BY uid, currency) l
    ON l.uid = a.uid AND l.currency = b.currency
WHERE b.balance <> COALESCE(l.total, 0)
ORDER BY a.uid, b.currency
)sql";

}  // namespace

LedgerAuditResult PgLedgerAudit::run(const std::string& uri) {
    PgConnection db(uri);
    LedgerAuditResult result;
    // Sent through run because begin() would issue a plain BEGIN; repeatable read makes both
    // queries below see the same snapshot. If either throws, closing the connection ends the
    // transaction.
    db.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    PgResult count = db.exec("SELECT (SELECT COUNT(*) FROM accounts), (SELECT COUNT(*) FROM ledger)");
    result.accounts = count.int64(0, 0);
    result.ledgerRows = count.int64(0, 1);
    PgResult wrong = db.exec(kMismatches);
    for (int row = 0; row < wrong.rows(); ++row) {
        // A coin balance of 50 against ledger rows of 30 and 15 is recorded as 50 and 45.
        result.mismatches.push_back({wrong.int64(row, 0), wrong.text(row, 1), wrong.int64(row, 2), wrong.int64(row, 3)});
    }
    db.run("COMMIT");
    return result;
}

}  // namespace velmora::server
