#pragma once
// Checks the books: for every account, each balance must equal the sum of its ledger rows.
// Reads the database file on a connection of its own, so it can run beside a live service.
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::server {

struct LedgerMismatch {
    int64_t uid = 0;
    std::string currency;
    int64_t balance = 0;
    int64_t ledgerSum = 0;
};

struct LedgerAuditResult {
    int64_t accounts = 0;
    int64_t ledgerRows = 0;
    std::vector<LedgerMismatch> mismatches;
};

class LedgerAudit {
public:
    // dbPath is an SQLite file or a PostgreSQL connection URI, as ServerConfig::dbPath.
    static LedgerAuditResult run(const std::string& dbPath);
};

}  // namespace velmora::server
