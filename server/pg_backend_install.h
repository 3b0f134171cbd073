#pragma once
// Makes PostgreSQL URIs open the shared PostgreSQL store in this process.

namespace velmora::server {

void installPostgresBackend();

}  // namespace velmora::server
