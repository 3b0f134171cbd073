#pragma once
// Stepping a whole game until something it waits for over the network has happened.
//
// The answers of a service on loopback take wall time, and on a loaded machine (a CI box
// with two cores, a dozen test processes beside this one) that can be seconds. So the
// bound is wall time, generous enough for such a machine, and never a count of ticks.
// While a request is open the game is stepped only as its sockets show activity (or every
// few milliseconds), so game time does not race ahead of a slow answer: the game's own
// timers (countdowns, the settlement's pause, the hub's refills) see about the same time
// pass however slow the machine is.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/http_transport.h"

namespace velmora::testwait {

// Long enough for several attempts of one request (each bounded by the client's own
// time-outs) on a machine far slower than a developer's; a test that fails still ends.
inline constexpr std::chrono::seconds kNetworkWaitLimit{30};

// Waits a little for the transport: on its sockets while a request is open, otherwise
// briefly, so a loop of these leaves the processor to the service and to other tests.
inline void pauseFor(HttpTransport& http) {
    if (http.pending() > 0)
        http.waitForActivity(10);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Calls step() until done holds or `limit` of wall time has passed; returns done().
inline bool stepUntil(HttpTransport& http, const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::steady_clock::duration limit = kNetworkWaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return done();
        pauseFor(http);
        step();
    }
    return true;
}

}  // namespace velmora::testwait
