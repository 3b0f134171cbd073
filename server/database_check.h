#pragma once
// Whether a database file the service refused is damaged: empty, not SQLite, or with pages
// that fail SQLite's own check. The standalone service then says what to do about it; the
// game moves it aside and starts afresh. A locked or unreachable file is not damaged.
#include <optional>
#include <string>

namespace velmora::server {

// Why the file at path is damaged, or nothing when it is sound or not there at all (a
// missing database is made afresh). A file that cannot be opened for another reason (a
// lock, the rights) is not called damaged here.
std::optional<std::string> findDatabaseDamage(const std::string& path);

}  // namespace velmora::server
