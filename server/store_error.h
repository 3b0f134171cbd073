#pragma once
// Raised when the database itself fails (disk full, corrupt file, lock held too long, the
// database server gone); the service answers such a request with 500 and changes nothing.
#include <stdexcept>

namespace velmora::server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace velmora::server
