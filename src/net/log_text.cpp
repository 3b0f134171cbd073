/*
 * Masks secrets in text bound for the log. A JSON answer is parsed, walked recursively and written
 * out again, while other text goes through plain search and replace. Strings inside the JSON and
 * plain text share one token cleaner, which looks for the token as given and in its URL-encoded
 * form.
 */
#include "net/log_text.h"

#include <nlohmann/json.hpp>

#include "net/url_codec.h"

namespace velmora::net {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text, such as "***" for "*", cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void maskTokens(nlohmann::json& value, const std::string& knownToken) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The member name alone decides here, so a number or a whole object under it is masked
            // too.
            if (it.key() == "token")
                it.value() = kTokenMask;
            else
                maskTokens(it.value(), knownToken);
        }
    } else if (value.is_array()) {
        for (auto& element : value) maskTokens(element, knownToken);
    } else if (value.is_string() && !knownToken.empty()) {
        std::string text = value.get<std::string>();
        std::string cleaned = withoutToken(text, knownToken);
        if (cleaned != text) value = cleaned;
    }
}

}  // namespace

std::string withoutToken(std::string text, const std::string& token) {
    if (token.empty()) return text;
    replaceAll(text, token, kTokenMask);
    std::string encoded = urlEncode(token);
    if (encoded != token) replaceAll(text, encoded, kTokenMask);
    return text;
}

std::string maskedIdentity(const std::string& value) {
    if (value.size() <= kIdentityShown) return std::string(value.size(), '*');
    // A ten-character "1234567890" becomes "******7890"; the length stays visible.
    return std::string(value.size() - kIdentityShown, '*') + value.substr(value.size() - kIdentityShown);
}

std::string withoutIdentities(std::string text, const std::vector<std::string>& identities) {
    for (const std::string& id : identities) {
        if (id.size() < kShortestIdentity) continue;
        std::string masked = maskedIdentity(id);
        replaceAll(text, id, masked);
        std::string encoded = urlEncode(id);
        if (encoded != id) replaceAll(text, encoded, masked);
    }
    return text;
}

std::string tokenlessAnswer(const std::string& body, const std::string& knownToken) {
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded()) return withoutToken(body, knownToken);
    maskTokens(value, knownToken);
    // Invalid UTF-8 in a string is replaced, since dump would otherwise throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora::net
