#pragma once
// libcurl, opened at run time (see SharedLibrary): the functions the HTTP transport uses,
// looked up once. One process-wide instance; tests may make their own, of another name.
#include <curl/curl.h>

#include <mutex>
#include <string>

#include "loader/shared_library.h"

namespace velmora {

struct CurlApi {
    CURLcode (*global_init)(long flags) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;
};

class CurlLibrary {
public:
    static constexpr const char* kSoname = "libcurl.so.4";

    explicit CurlLibrary(std::string soname = kSoname);

    // The game's own, opened by the first use or by loadInBackground().
    static CurlLibrary& shared();

    void loadInBackground() { library_.loadInBackground(); }
    // The functions, ready to call (curl's global set-up done), or nullptr when the library
    // cannot be opened; waits for a load in progress.
    const CurlApi* api();
    // Why api() is nullptr, for the request's error.
    std::string missingText();

private:
    CurlApi api_;  // filled in by the library's load
    std::once_flag globalInit_;
    SharedLibrary library_;
};

}  // namespace velmora
