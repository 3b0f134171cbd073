#pragma once
// LedgerAudit on a PostgreSQL database: every balance against the sum of its ledger rows,
// all read in one snapshot so it can run beside live servers (or on a standby).
#include <string>

#include "server/ledger_audit.h"

namespace velmora::server {

class PgLedgerAudit {
public:
    static LedgerAuditResult run(const std::string& uri);
};

}  // namespace velmora::server
