#include "server/microhttpd_library.h"

#include <dlfcn.h>

#include <utility>

namespace velmora::server {
namespace {

// Looks name up into a function pointer; false (with the name in why) when absent.
template <typename Function>
bool bind(void* handle, Function& function, const char* name, const std::string& soname, std::string& why) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) why = std::string("no ") + name + " in " + soname;
    return function != nullptr;
}

}  // namespace

MicrohttpdLibrary::MicrohttpdLibrary(std::string soname) : soname_(std::move(soname)) {}

MicrohttpdLibrary::~MicrohttpdLibrary() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (loader_.joinable()) loader_.join();
}

MicrohttpdLibrary& MicrohttpdLibrary::shared() {
    static MicrohttpdLibrary library;
    return library;
}

void MicrohttpdLibrary::loadInBackground() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (loader_.joinable()) return;
    loader_ = std::thread([this] { std::call_once(loaded_, [this] { load(); }); });
}

const MicrohttpdApi* MicrohttpdLibrary::api() {
    // Whoever comes first opens it; everyone else waits until that is done.
    std::call_once(loaded_, [this] { load(); });
    return ready_ ? &api_ : nullptr;
}

std::string MicrohttpdLibrary::missingText() {
    api();
    return "the HTTP library " + soname_ + " cannot be loaded (" + error_ + ")";
}

void MicrohttpdLibrary::load() {
    // RTLD_LOCAL: the library's names stay out of the process's own lookups.
    void* handle = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error_ = why ? why : "cannot open " + soname_;
        return;
    }
    std::string why;
    MicrohttpdApi& a = api_;
    ready_ = bind(handle, a.startDaemon, "MHD_start_daemon", soname_, why) &&
             bind(handle, a.stopDaemon, "MHD_stop_daemon", soname_, why) &&
             bind(handle, a.getDaemonInfo, "MHD_get_daemon_info", soname_, why) &&
             bind(handle, a.getConnectionInfo, "MHD_get_connection_info", soname_, why) &&
             bind(handle, a.getConnectionValues, "MHD_get_connection_values", soname_, why) &&
             bind(handle, a.createResponseFromBuffer, "MHD_create_response_from_buffer", soname_, why) &&
             bind(handle, a.createResponseFromFd64, "MHD_create_response_from_fd64", soname_, why) &&
             bind(handle, a.addResponseHeader, "MHD_add_response_header", soname_, why) &&
             bind(handle, a.queueResponse, "MHD_queue_response", soname_, why) &&
             bind(handle, a.destroyResponse, "MHD_destroy_response", soname_, why);
    if (!ready_) error_ = why;
}

}  // namespace velmora::server
