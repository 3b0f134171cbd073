#pragma once
// libmicrohttpd, opened at run time (see SharedLibrary). It pulls in a TLS stack (GnuTLS,
// Nettle, GMP, p11-kit and more) whose set-up at load time would cost the game a few ms of
// every start before its window can open. Without it the service cannot listen, and says
// which library is missing. One process-wide instance; tests may make their own, of
// another name.
#include <microhttpd.h>

#include <string>

#include "loader/shared_library.h"

namespace velmora::server {

// Each has the type of the function it stands for, as the header declares it.
struct MicrohttpdApi {
    decltype(&MHD_start_daemon) startDaemon = nullptr;
    decltype(&MHD_stop_daemon) stopDaemon = nullptr;
    decltype(&MHD_get_daemon_info) getDaemonInfo = nullptr;
    decltype(&MHD_get_connection_info) getConnectionInfo = nullptr;
    decltype(&MHD_get_connection_values) getConnectionValues = nullptr;
    decltype(&MHD_create_response_from_buffer) createResponseFromBuffer = nullptr;
    decltype(&MHD_create_response_from_fd64) createResponseFromFd64 = nullptr;
    decltype(&MHD_add_response_header) addResponseHeader = nullptr;
    decltype(&MHD_queue_response) queueResponse = nullptr;
    decltype(&MHD_destroy_response) destroyResponse = nullptr;
};

class MicrohttpdLibrary {
public:
    static constexpr const char* kSoname = "libmicrohttpd.so.12";

    explicit MicrohttpdLibrary(std::string soname = kSoname);

    // The process's own, opened by the first service started or by loadInBackground().
    static MicrohttpdLibrary& shared();

    void loadInBackground() { library_.loadInBackground(); }
    // The functions, or nullptr when the library cannot be opened; waits for a load in progress.
    const MicrohttpdApi* api() { return library_.ready() ? &api_ : nullptr; }
    // Why api() is nullptr, naming the library.
    std::string missingText();

private:
    MicrohttpdApi api_;  // filled in by the library's load
    SharedLibrary library_;
};

}  // namespace velmora::server
