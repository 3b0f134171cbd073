/*
 * Turns an answer body into JSON and reads single members from it without throwing on bad input.
 * Parse errors, missing members, wrong types and values out of range come back as an empty
 * optional, so callers have one thing to test. The member readers check for an object first,
 * because find works only on objects.
 */
#include "net/response_fields.h"

#include <cmath>
#include <limits>

namespace velmora::net {

std::optional<nlohmann::json> decodeObject(const std::string& body) {
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::optional<int> wholeValue(const nlohmann::json& value) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value.is_number_integer()) {
        // Unsigned values are also integers to the library and must be split off first: read as
        // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
        if (value.is_number_unsigned()) {
            auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(hi)) return std::nullopt;
            return static_cast<int>(u);
        }
        auto v = value.get<int64_t>();
        if (v < lo || v > hi) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        // 12.0 is a whole number however the service happened to write it.
        double d = value.get<double>();
        // The range is tested before the cast, which is undefined for a double that int cannot
        // hold; 12.5 fails the trunc test.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

std::optional<int> wholeMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(name);
    if (it == object.end()) return std::nullopt;
    return wholeValue(*it);
}

std::optional<double> numberMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    double d = it->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<std::string> textMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(name);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // An id sent as 42 comes back as "42".
    if (it->is_number_integer()) return it->dump();
    return std::nullopt;
}

std::optional<int> codeOf(const nlohmann::json& object) { return wholeMember(object, "code"); }

}  // namespace velmora::net
