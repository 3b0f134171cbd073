#pragma once
// Checks on the database file before the service trusts it. A missing file is made new,
// readable by its owner only, in a folder only the owner can enter; a file that exists but
// is empty or damaged is refused with a message naming it, because starting over on it
// would silently lose every account it held.
#include <string>

namespace velmora::server {

class SqliteConnection;

class SqliteFileGuard {
public:
    // Before the first connection: creates a missing file (and missing folders) with
    // owner-only modes; raises StoreError for an existing empty file or a path that is not
    // a regular file.
    static void prepare(const std::string& path);
    // After opening: raises StoreError unless SQLite's own check finds the file sound.
    static void verify(SqliteConnection& connection, const std::string& path);
};

}  // namespace velmora::server
