/*
 * Keeps the process-wide backend in one optional that install overwrites and installed exposes by
 * pointer.
 */
#include "server/postgres_backend.h"

#include <optional>

namespace velmora::server {
namespace {

// A function-local static is built on first use, so installing does not depend on the
// initialization order of globals.
std::optional<PostgresBackend>& slot() {
    static std::optional<PostgresBackend> backend;
    return backend;
}

}  // namespace

void PostgresBackend::install(const PostgresBackend& backend) { slot() = backend; }

const PostgresBackend* PostgresBackend::installed() { return slot() ? &*slot() : nullptr; }

bool PostgresBackend::isUri(std::string_view text) {
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

std::string PostgresBackend::missingText() {
    return "this program has no PostgreSQL store (velmora-server has one); give an SQLite file instead";
}

}  // namespace velmora::server
