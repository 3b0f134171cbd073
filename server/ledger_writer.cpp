/*
 * Turns the difference between two states of an account into ledger inserts on the caller's
 * connection. LedgerWriter::write goes through the balances in a fixed order and leaves it to
 * appendRow to drop those that did not move.
 */
#include "server/ledger_writer.h"

#include "server/sqlite_connection.h"

namespace velmora::server {
namespace {

void appendRow(SqliteConnection& db, const LedgerContext& context, int64_t uid, const char* currency,
               int64_t before, int64_t after) {
    if (before == after) return;
    SqliteQuery q = db.query(
        "INSERT INTO ledger (uid, path, remark, currency, amount, balance_after, request_id, time_ms) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, uid).bind(2, context.path).bind(3, context.remark).bind(4, std::string_view(currency));
    // The amount is signed: a balance going from 100 to 70 is booked as -30 with 70 as the balance
    // after.
    q.bind(5, after - before).bind(6, after);
    // A change without a request id is stored as NULL, not as an empty string.
    if (context.requestId.empty()) {
        q.bindNull(7);
    } else {
        q.bind(7, context.requestId);
    }
    q.bind(8, context.nowMs);
    q.runChanging(1, "a ledger row");
}

}  // namespace

// The kind counts from 1 and is used as an index unchecked, so it must lie between 1 and
// kLootKinds.
const char* LedgerWriter::lootCurrency(int kind) {
    static constexpr const char* kNames[kLootKinds] = {"loot1", "loot2", "loot3"};
    return kNames[kind - 1];
}

void LedgerWriter::write(SqliteConnection& db, const LedgerContext& context, const AccountState& before,
                         const AccountState& after) {
    appendRow(db, context, after.uid, kCoin, before.coin, after.coin);
    appendRow(db, context, after.uid, kPower, before.power, after.power);
    appendRow(db, context, after.uid, kLevel, before.level, after.level);
    for (int kind = 1; kind <= kLootKinds; ++kind) {
        appendRow(db, context, after.uid, lootCurrency(kind), before.loot[kind - 1], after.loot[kind - 1]);
    }
    appendRow(db, context, after.uid, kPowerCredits, before.powerCredits, after.powerCredits);
}

}  // namespace velmora::server
