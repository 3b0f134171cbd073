/*
 * Fills a table of libmicrohttpd function pointers by symbol name when the library is loaded, and
 * builds the message for when that fails.
 */
#include "server/microhttpd_library.h"

namespace velmora::server {

// The load callback writes into api_ through this, so the object must stay where it was built.
MicrohttpdLibrary::MicrohttpdLibrary(std::string soname)
    : library_(std::move(soname), [this](SharedLibrary& lib, std::string& why) {
          MicrohttpdApi& a = api_;
          // The chain stops at the first bind that returns false, so a table missing one function
          // counts as a failed load.
          return lib.bind(a.startDaemon, "MHD_start_daemon", why) && lib.bind(a.stopDaemon, "MHD_stop_daemon", why) &&
                 lib.bind(a.getDaemonInfo, "MHD_get_daemon_info", why) &&
                 lib.bind(a.getConnectionInfo, "MHD_get_connection_info", why) &&
                 lib.bind(a.getConnectionValues, "MHD_get_connection_values", why) &&
                 lib.bind(a.createResponseFromBuffer, "MHD_create_response_from_buffer", why) &&
                 lib.bind(a.createResponseFromFd64, "MHD_create_response_from_fd64", why) &&
                 lib.bind(a.addResponseHeader, "MHD_add_response_header", why) &&
                 lib.bind(a.queueResponse, "MHD_queue_response", why) &&
                 lib.bind(a.destroyResponse, "MHD_destroy_response", why);
      }) {}

// Built on the first call, which C++ makes safe even when several threads arrive at once.
MicrohttpdLibrary& MicrohttpdLibrary::shared() {
    static MicrohttpdLibrary library;
    return library;
}

std::string MicrohttpdLibrary::missingText() {
    return "the HTTP library " + library_.soname() + " cannot be loaded (" + library_.error() + ")";
}

}  // namespace velmora::server
