/*
 * Reads the wall clock in whole Unix milliseconds; adjusting the machine's time moves it.
 */
#include "server/server_clock.h"

#include <chrono>

namespace velmora::server {

int64_t SystemServerClock::nowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace velmora::server
