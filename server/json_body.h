#pragma once
// The JSON object a purchase or a grant carries. Anything but an object with the named
// members of the right type — an integer for numbers, a string for texts — is bad input.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora::server {

class JsonBody {
public:
    static constexpr std::size_t kMaxTextLength = 64;

    // Raises ApiError 400 when the text is not a JSON object.
    explicit JsonBody(std::string_view text);

    // A whole number (no fraction, no exponent form) from min to max.
    int64_t whole(const char* name, int64_t min, int64_t max) const;
    std::string text(const char* name, std::size_t maxLength = kMaxTextLength) const;

    // For a body that is a bare JSON number: raises ApiError 400 unless it is exactly this one.
    static void checkWholeText(std::string_view text, int64_t expected);

private:
    nlohmann::json value_;
};

}  // namespace velmora::server
