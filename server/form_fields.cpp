/*
 * Splits query strings and form bodies into decoded name and value pairs, then hands them out
 * under checks. Parsing keeps repeated names, and text refuses them when the field is asked for,
 * so a repeated field that nobody reads goes unreported. textOr and whole build on text and
 * inherit its checks. Bad input reaches the caller as an ApiError with kBadRequest, while
 * parseWhole reports failure by an empty result.
 */
#include "server/form_fields.h"

#include <charconv>
#include <iterator>

#include "server/api_error.h"

namespace velmora::server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: in "a%4" the sign is at 1, and 1 + 2 is not
            // below 3, so it is refused. "%2B" gives 2 * 16 + 11 = 43, a plus sign.
            int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) throw ApiError(ApiError::kBadRequest, "malformed percent escape");
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Control characters never belong in a value the game sends.
bool hasControlCharacters(std::string_view value) {
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

}  // namespace

FormFields FormFields::parse(std::string_view text) {
    FormFields fields;
    size_t start = 0;
    // A start equal to the size yields an empty piece, which is skipped; end + 1 then goes one
    // past the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            // Decoding comes after the split, so an escaped '&' or '=' stays part of its name or
            // value. Without a '=' the whole piece is the name and the value is empty.
            std::string name = decode(piece.substr(0, eq));
            std::string value = eq == std::string_view::npos ? std::string() : decode(piece.substr(eq + 1));
            if (!name.empty()) fields.values_.emplace(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return fields;
}

FormFields FormFields::fromTarget(std::string_view target) {
    size_t question = target.find('?');
    if (question == std::string_view::npos) return FormFields();
    return parse(target.substr(question + 1));
}

void FormFields::merge(const FormFields& other) {
    for (const auto& [name, value] : other.values_) {
        // Names already here win: the other's value neither replaces them nor adds a duplicate
        // that text would refuse.
        if (!has(name)) values_.emplace(name, value);
    }
}

bool FormFields::has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::string FormFields::text(std::string_view name, std::size_t maxLength) const {
    std::string field(name);
    auto [first, last] = values_.equal_range(name);
    if (first == last) throw ApiError(ApiError::kBadRequest, "missing field " + field);
    if (std::next(first) != last) throw ApiError(ApiError::kBadRequest, "field " + field + " given more than once");
    if (first->second.size() > maxLength) throw ApiError(ApiError::kBadRequest, "field " + field + " is too long");
    if (hasControlCharacters(first->second)) {
        throw ApiError(ApiError::kBadRequest, "field " + field + " holds control characters");
    }
    return first->second;
}

// The fallback stands in for an absent field alone; one that is present but wrong still throws.
// The fallback itself is not checked.
std::string FormFields::textOr(std::string_view name, std::string_view fallback, std::size_t maxLength) const {
    return has(name) ? text(name, maxLength) : std::string(fallback);
}

std::optional<int64_t> FormFields::parseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    // from_chars takes a minus sign but no plus sign or leading space, and it reports overflow.
    // The test on end refuses leftovers, such as the "a" in "12a".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int64_t FormFields::whole(std::string_view name, int64_t min, int64_t max) const {
    std::string field(name);
    std::optional<int64_t> value = parseWhole(text(name));
    if (!value) throw ApiError(ApiError::kBadRequest, "field " + field + " is not a whole number");
    if (*value < min || *value > max) {
        throw ApiError(ApiError::kBadRequest, "field " + field + " is out of range " + std::to_string(min) + " to " +
                                                  std::to_string(max));
    }
    return *value;
}

std::map<std::string, std::string> FormFields::all() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : values_) {
        // Unlike text, this does not throw on a repeated name or a long value: the first value is
        // kept and cut to the limit.
        if (out.count(name) == 0) out.emplace(name, value.substr(0, kMaxValueLength));
    }
    return out;
}

}  // namespace velmora::server
