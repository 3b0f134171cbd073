#pragma once
// Whether the service's database file is sound before the service trusts it with balances:
// a file that is not SQLite, or whose pages fail SQLite's own check, is damaged. The
// standalone service refuses to start on one; the game moves it aside and starts afresh.
#include <optional>
#include <string>

namespace velmora::server {

// Why the file at path is damaged, or nothing when it is sound or not there at all (a
// missing database is made afresh). A file that cannot be opened for another reason (a
// lock, the rights) is not called damaged here; opening it later fails on its own.
std::optional<std::string> findDatabaseDamage(const std::string& path);

}  // namespace velmora::server
