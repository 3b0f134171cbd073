#include "loader/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace velmora {

SharedLibrary::SharedLibrary(std::string soname, Resolve resolve)
    : soname_(std::move(soname)), resolve_(std::move(resolve)) {}

SharedLibrary::~SharedLibrary() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (loader_.joinable()) loader_.join();
}

void SharedLibrary::loadInBackground() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (loader_.joinable()) return;
    loader_ = std::thread([this] { std::call_once(loaded_, [this] { load(); }); });
}

bool SharedLibrary::ready() {
    // Whoever comes first opens it; everyone else waits until that is done.
    std::call_once(loaded_, [this] { load(); });
    return ready_;
}

const std::string& SharedLibrary::error() {
    ready();
    return error_;
}

void SharedLibrary::load() {
    // RTLD_LOCAL: the library's names stay out of the game's own lookups.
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

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace velmora
