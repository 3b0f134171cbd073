#pragma once
// The tables of the service on PostgreSQL, created or upgraded when a server starts. The
// schema_version table records which steps have run; several servers starting at once
// take an advisory lock, so each step runs exactly once.
namespace velmora::server {

class PgConnection;

class PgSchema {
public:
    // The version this server writes and reads.
    static int currentVersion();
    // Brings the database to currentVersion(); raises StoreError when the database holds
    // a newer schema than this server knows.
    static void migrate(PgConnection& connection);
};

}  // namespace velmora::server
