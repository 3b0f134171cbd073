#pragma once
// Name=value pairs of a query string or a form body, percent-decoded. Every value a
// handler reads goes through the checked getters: a missing, repeated, over-long or
// non-numeric value raises ApiError 400 naming the field, before anything is changed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::server {

class FormFields {
public:
    // Longest value accepted for an ordinary field; longer is bad input.
    static constexpr std::size_t kMaxValueLength = 256;

    // Parses "a=1&b=2" (empty pieces, as in "?&uid=", are skipped). Malformed escapes are bad input.
    static FormFields parse(std::string_view text);
    // The query part of a request target (after the first '?'), parsed.
    static FormFields fromTarget(std::string_view target);

    // Adds the pairs of another set that this one does not have.
    void merge(const FormFields& other);

    bool has(std::string_view name) const;
    // The value, which must be present once and no longer than maxLength.
    std::string text(std::string_view name, std::size_t maxLength = kMaxValueLength) const;
    // As text, but an absent field gives the fallback.
    std::string textOr(std::string_view name, std::string_view fallback,
                       std::size_t maxLength = kMaxValueLength) const;
    // A whole number in decimal digits (an optional leading '-') from min to max.
    int64_t whole(std::string_view name, int64_t min, int64_t max) const;

    // Every field as given (for the login log), values cut to the ordinary length limit.
    std::map<std::string, std::string> all() const;

    static std::optional<int64_t> parseWhole(std::string_view text);

private:
    std::multimap<std::string, std::string, std::less<>> values_;
};

}  // namespace velmora::server
