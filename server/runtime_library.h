#pragma once
// A shared library the service opens at run time instead of at exec (the game's platform
// layer has its own twin, which the service may not use). The HTTP library and the TLS
// stack behind it are not needed until the service starts; the game, which embeds it,
// opens it on a thread of its own while its window comes up, and the service's start
// waits for that. A missing library is reported by its user.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::server {

class RuntimeLibrary {
public:
    // resolve looks the library's functions up (through bind()) once it is open; it
    // returns false, with a reason, when one is missing.
    using Resolve = std::function<bool(RuntimeLibrary& library, std::string& why)>;

    RuntimeLibrary(std::string soname, Resolve resolve);
    // Waits for a load in progress; the library itself stays mapped for the process.
    ~RuntimeLibrary();
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    // Starts opening the library on a thread of its own; does nothing once begun.
    void loadInBackground();
    // Opens the library (or waits for the background load). True when it and every
    // function resolve asked for are there.
    bool ready();
    // Why ready() is false: the loader's or resolve's words.
    const std::string& error();
    const std::string& soname() const { return soname_; }

    // Looks name up into a function pointer; false (with the name in why) when absent.
    template <typename Function>
    bool bind(Function& function, const char* name, std::string& why) const {
        function = reinterpret_cast<Function>(symbol(name));
        if (function == nullptr) why = std::string("no ") + name + " in " + soname_;
        return function != nullptr;
    }

private:
    void* symbol(const char* name) const;
    void load();

    std::string soname_;
    Resolve resolve_;
    std::once_flag loaded_;
    std::mutex threadMutex_;
    std::thread loader_;
    void* handle_ = nullptr;
    bool ready_ = false;
    std::string error_;
};

}  // namespace velmora::server
