#pragma once
// The ledger: one row for every balance of an account that a change moved — gold, stamina,
// passed level, the stock of each sub-weapon and the paid-for stamina not yet granted —
// with the request that moved it and the balance after.
#include <cstdint>
#include <string_view>

#include "server/account_state.h"

namespace velmora::server {

class SqliteConnection;

struct LedgerContext {
    std::string_view path;
    std::string_view remark;
    std::string_view requestId;
    int64_t nowMs = 0;
};

class LedgerWriter {
public:
    // Names of the balances as they appear in the ledger's currency column.
    static constexpr const char* kCoin = "coin";
    static constexpr const char* kPower = "power";
    static constexpr const char* kLevel = "level";
    static constexpr const char* kPowerCredits = "power_credits";
    static const char* lootCurrency(int kind);  // "loot1" to "loot3"

    // Appends a row for each balance that differs between before and after.
    static void write(SqliteConnection& db, const LedgerContext& context, const AccountState& before,
                      const AccountState& after);
};

}  // namespace velmora::server
