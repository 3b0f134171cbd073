#pragma once
// libmicrohttpd, opened at run time instead of at exec. It pulls in a TLS stack (GnuTLS,
// Nettle, GMP, p11-kit and more) whose set-up at load time costs the game a few ms of
// every start before its window can open; the game embeds this service and opens the
// library on a thread of its own while the window comes up. velmora-server opens it at
// its start. A missing library is not fatal to the process: the service cannot listen,
// and says which library is missing. One process-wide instance; tests may make their own,
// of another name.
#include <microhttpd.h>

#include <mutex>
#include <string>
#include <thread>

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
    // Waits for a load in progress; the library itself stays mapped for the process.
    ~MicrohttpdLibrary();
    MicrohttpdLibrary(const MicrohttpdLibrary&) = delete;
    MicrohttpdLibrary& operator=(const MicrohttpdLibrary&) = delete;

    // The process's own, opened by the first service started or by loadInBackground().
    static MicrohttpdLibrary& shared();

    // Starts opening the library on a thread of its own; does nothing once begun.
    void loadInBackground();
    // The functions, or nullptr when the library cannot be opened; waits for a load in progress.
    const MicrohttpdApi* api();
    // Why api() is nullptr, naming the library.
    std::string missingText();

private:
    void load();

    std::string soname_;
    MicrohttpdApi api_;
    std::once_flag loaded_;
    std::mutex threadMutex_;
    std::thread loader_;
    bool ready_ = false;
    std::string error_;
};

}  // namespace velmora::server
