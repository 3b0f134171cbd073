#pragma once
// The PostgreSQL store is its own library (velmora_server_pg, the only one that links the
// PostgreSQL client), so the game, which embeds the service on SQLite only, never loads
// it. A program that serves PostgreSQL installs the backend before its first start
// (velmora-server does it in main); where none was installed a PostgreSQL URI fails with
// a clear error instead.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "server/ledger_audit.h"

namespace velmora::server {

class AccountStore;

struct PostgresBackend {
    using OpenStore = std::unique_ptr<AccountStore> (*)(const std::string& uri, std::size_t connections);
    using Audit = LedgerAuditResult (*)(const std::string& uri);
    using Describe = std::string (*)(const std::string& uri);

    OpenStore openStore = nullptr;
    Audit audit = nullptr;
    Describe describe = nullptr;

    // Install once, before any server starts (it is read without a lock).
    static void install(const PostgresBackend& backend);
    // The installed backend, or nullptr.
    static const PostgresBackend* installed();
    // Whether a database setting is a PostgreSQL connection URI rather than an SQLite file.
    static bool isUri(std::string_view text);
    // The error for a URI in a program without the backend.
    static std::string missingText();
};

}  // namespace velmora::server
