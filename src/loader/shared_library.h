#pragma once
// A shared library opened at run time instead of at exec, by the game's platform layer
// (libcurl, SDL_mixer, SDL_ttf) and by the service (libmicrohttpd). They and what they pull
// in (dozens of TLS, codec, font and synth libraries) are not needed for the first picture,
// so the loader does not map them before main: they are opened on a thread of their own
// while the window comes up, and the first use waits for that. A missing library is not
// fatal: its user is told why and does without.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

class SharedLibrary {
public:
    // resolve looks the library's functions up (through symbol()) once it is open; it
    // returns false, with a reason, when one is missing.
    using Resolve = std::function<bool(SharedLibrary& library, std::string& why)>;

    SharedLibrary(std::string soname, Resolve resolve);
    // Waits for a load in progress; the library itself stays mapped for the process.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Starts opening the library on a thread of its own; does nothing when it is already
    // being opened or open.
    void loadInBackground();
    // Opens the library (or waits for the background load). True when it and every
    // function resolve asked for are there.
    bool ready();
    // Why ready() is false: the loader's or resolve's words.
    const std::string& error();
    const std::string& soname() const { return soname_; }

    // The address of a function of the open library, or nullptr. For resolve.
    void* symbol(const char* name) const;
    // Looks name up into a function pointer; false (with the name in why) when absent.
    template <typename Function>
    bool bind(Function& function, const char* name, std::string& why) const {
        function = reinterpret_cast<Function>(symbol(name));
        if (function == nullptr) why = std::string("no ") + name + " in " + soname_;
        return function != nullptr;
    }

private:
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

}  // namespace velmora
