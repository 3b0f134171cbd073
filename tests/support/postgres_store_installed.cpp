// Linked into every test binary: as in velmora-server, a PostgreSQL URI opens the
// PostgreSQL store (the game itself has none).
#include "server/pg_backend_install.h"

namespace {
const bool kPostgresInstalled = [] {
    velmora::server::installPostgresBackend();
    return true;
}();
}  // namespace
