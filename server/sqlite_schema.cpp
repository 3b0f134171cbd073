/*
 * Creates the tables that are missing, then adds the accounts columns an older database lacks. The
 * CREATE statements leave an existing table as it is, so a new accounts column has to be listed in
 * kAddedColumns as well as in kSchema to reach older files. Running create() again on a current
 * database changes nothing.
 */
#include "server/sqlite_schema.h"

#include "server/sqlite_connection.h"

namespace velmora::server {
namespace {

// Balances are checked by the database too: gold, stamina and stock never go below zero.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    uid            INTEGER PRIMARY KEY AUTOINCREMENT,
    token_digest   TEXT    NOT NULL,
    coin           INTEGER NOT NULL CHECK (coin >= 0),
    power          INTEGER NOT NULL CHECK (power >= 0),
    power_time_ms  INTEGER NOT NULL,
    level          INTEGER NOT NULL CHECK (level >= 0),
    loot1          INTEGER NOT NULL DEFAULT 0 CHECK (loot1 >= 0),
    loot2          INTEGER NOT NULL DEFAULT 0 CHECK (loot2 >= 0),
    loot3          INTEGER NOT NULL DEFAULT 0 CHECK (loot3 >= 0),
    power_credits  INTEGER NOT NULL DEFAULT 0 CHECK (power_credits >= 0),
    created_ms     INTEGER NOT NULL,
    battle_flags     INTEGER NOT NULL DEFAULT 0,
    collect_time_ms  INTEGER NOT NULL DEFAULT 0,
    sign_in_times    TEXT    NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS login_keys (
    login_key   TEXT PRIMARY KEY,
    uid         INTEGER NOT NULL REFERENCES accounts(uid),
    created_ms  INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ledger (
    id             INTEGER PRIMARY KEY,
    uid            INTEGER NOT NULL REFERENCES accounts(uid),
    path           TEXT    NOT NULL,
    remark         TEXT    NOT NULL,
    currency       TEXT    NOT NULL,
    amount         INTEGER NOT NULL,
    balance_after  INTEGER NOT NULL,
    request_id     TEXT,
    time_ms        INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ledger_by_account ON ledger (uid, currency);
CREATE TABLE IF NOT EXISTS applied_requests (
    uid         INTEGER NOT NULL,
    request_id  TEXT    NOT NULL,
    path        TEXT    NOT NULL,
    status      INTEGER NOT NULL,
    answer      TEXT    NOT NULL,
    time_ms     INTEGER NOT NULL,
    PRIMARY KEY (uid, request_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS login_log (
    id       INTEGER PRIMARY KEY,
    time_ms  INTEGER NOT NULL,
    fields   TEXT    NOT NULL
);
CREATE TABLE IF NOT EXISTS suggestions (
    id       INTEGER PRIMARY KEY,
    time_ms  INTEGER NOT NULL,
    star     INTEGER NOT NULL,
    suggest  TEXT    NOT NULL,
    fields   TEXT    NOT NULL
);
)sql";

// Columns added after the first release; a database from before gets them on open.
struct AddedColumn {
    // Must be the column that addSql adds; otherwise the look-up would keep missing it and the
    // next run would fail on a duplicate column.
    const char* name;
    // SQLite adds a NOT NULL column only with a default that is not null, which existing rows then
    // take.
    const char* addSql;
    // Null when the default already suits existing rows.
    const char* fillSql;
};
constexpr AddedColumn kAddedColumns[] = {
    {"battle_flags", "ALTER TABLE accounts ADD COLUMN battle_flags INTEGER NOT NULL DEFAULT 0", nullptr},
    // Accrual of an older account counts from its opening.
    {"collect_time_ms", "ALTER TABLE accounts ADD COLUMN collect_time_ms INTEGER NOT NULL DEFAULT 0",
     "UPDATE accounts SET collect_time_ms = created_ms"},
    {"sign_in_times", "ALTER TABLE accounts ADD COLUMN sign_in_times TEXT NOT NULL DEFAULT ''", nullptr},
};

bool hasColumn(SqliteConnection& connection, const char* name) {
    SqliteQuery columns = connection.query("SELECT 1 FROM pragma_table_info('accounts') WHERE name = ?");
    columns.bind(1, std::string_view(name));
    return columns.step();
}

}  // namespace

void SqliteSchema::create(SqliteConnection& connection) {
    // Runs outside a transaction, so each statement commits by itself; after an interruption the
    // next run creates what is still missing. The accounts table must exist before the column
    // checks below.
    connection.exec(kSchema);
    for (const AddedColumn& column : kAddedColumns) {
        if (hasColumn(connection, column.name)) continue;
        // The column and its fill commit together. Were the column committed alone and the process
        // stopped, the next run would find it present and skip the fill, leaving collect_time_ms
        // at 0 for older accounts. As the fill runs only along with the ALTER, it does not
        // overwrite later collection times.
        SqliteTransaction transaction(connection);
        connection.exec(column.addSql);
        if (column.fillSql) connection.exec(column.fillSql);
        transaction.commit();
    }
}

}  // namespace velmora::server
