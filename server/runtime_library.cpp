#include "server/runtime_library.h"

#include <dlfcn.h>

#include <utility>

namespace velmora::server {

RuntimeLibrary::RuntimeLibrary(std::string soname, Resolve resolve)
    : soname_(std::move(soname)), resolve_(std::move(resolve)) {}

RuntimeLibrary::~RuntimeLibrary() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (loader_.joinable()) loader_.join();
}

void RuntimeLibrary::loadInBackground() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (loader_.joinable()) return;
    loader_ = std::thread([this] { std::call_once(loaded_, [this] { load(); }); });
}

bool RuntimeLibrary::ready() {
    // Whoever comes first opens it; everyone else waits until that is done.
    std::call_once(loaded_, [this] { load(); });
    return ready_;
}

const std::string& RuntimeLibrary::error() {
    ready();
    return error_;
}

void RuntimeLibrary::load() {
    // RTLD_LOCAL: the library's names stay out of the process's own lookups.
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why ? why : "cannot open " + soname_;
        return;
    }
    std::string why;
    ready_ = resolve_ ? resolve_(*this, why) : true;
    if (!ready_) error_ = why;
}

void* RuntimeLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace velmora::server
