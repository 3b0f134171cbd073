#pragma once
// The tables of the service's SQLite database, created when missing.
namespace velmora::server {

class SqliteConnection;

class SqliteSchema {
public:
    static void create(SqliteConnection& connection);
};

}  // namespace velmora::server
