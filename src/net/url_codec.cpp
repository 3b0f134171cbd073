#include "net/url_codec.h"

#include <curl/curl.h>

namespace velmora::net {

std::string urlEncode(const std::string& text) {
    if (text.empty()) return {};
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::string urlDecode(const std::string& text) {
    if (text.empty()) return {};
    int length = 0;
    char* plain = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    if (!plain) return {};
    std::string out(plain, static_cast<size_t>(length));
    curl_free(plain);
    return out;
}

}  // namespace velmora::net
