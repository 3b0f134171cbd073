/*
 * Fills a table of curl function pointers from a library opened at run time and hands it out once
 * curl's global set-up has run. Callers go through api() and, when it gives nullptr, ask
 * missingText() for the reason.
 */
#include "platform/curl_library.h"

namespace velmora {

// The callback writes into api_, which is declared before library_: it exists before any load can
// start and is destroyed after library_.
CurlLibrary::CurlLibrary(std::string soname)
    : library_(std::move(soname), [this](SharedLibrary& lib, std::string& why) {
          // The chain stops at the first function that cannot be bound, so a partly filled table
          // never counts as success.
          return lib.bind(api_.global_init, "curl_global_init", why) &&
                 lib.bind(api_.multi_init, "curl_multi_init", why) &&
                 lib.bind(api_.multi_cleanup, "curl_multi_cleanup", why) &&
                 lib.bind(api_.multi_add_handle, "curl_multi_add_handle", why) &&
                 lib.bind(api_.multi_remove_handle, "curl_multi_remove_handle", why) &&
                 lib.bind(api_.multi_perform, "curl_multi_perform", why) &&
                 lib.bind(api_.multi_info_read, "curl_multi_info_read", why) &&
                 lib.bind(api_.multi_poll, "curl_multi_poll", why) &&
                 lib.bind(api_.easy_init, "curl_easy_init", why) &&
                 lib.bind(api_.easy_cleanup, "curl_easy_cleanup", why) &&
                 lib.bind(api_.easy_setopt, "curl_easy_setopt", why) &&
                 lib.bind(api_.easy_getinfo, "curl_easy_getinfo", why) &&
                 lib.bind(api_.easy_strerror, "curl_easy_strerror", why) &&
                 lib.bind(api_.slist_append, "curl_slist_append", why) &&
                 lib.bind(api_.slist_free_all, "curl_slist_free_all", why);
      }) {}

CurlLibrary& CurlLibrary::shared() {
    static CurlLibrary library;
    return library;
}

const CurlApi* CurlLibrary::api() {
    // This test must come first: global_init is a null pointer until the load has bound it.
    if (!library_.ready()) return nullptr;
    // Not thread-safe in curl itself, so once for the process and before the first handle.
    std::call_once(globalInit_, [this] { api_.global_init(CURL_GLOBAL_DEFAULT); });
    return &api_;
}

std::string CurlLibrary::missingText() {
    return "the network library " + library_.soname() + " cannot be loaded (" + library_.error() + ")";
}

}  // namespace velmora
