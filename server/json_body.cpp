/*
 * Parses a request body as JSON and hands out its members with type and range checked. The
 * constructor accepts only an object, so the getters can look members up directly; a failed check
 * throws ApiError with kBadRequest. checkWholeText stands apart, for a body that is a single
 * number.
 */
#include "server/json_body.h"

#include "server/api_error.h"

namespace velmora::server {

JsonBody::JsonBody(std::string_view text) {
    // The final false turns parse exceptions off; bad text gives a discarded value instead.
    value_ = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value_.is_discarded() || !value_.is_object()) {
        throw ApiError(ApiError::kBadRequest, "the body is not a JSON object");
    }
}

int64_t JsonBody::whole(const char* name, int64_t min, int64_t max) const {
    auto found = value_.find(name);
    std::string field(name);
    if (found == value_.end()) throw ApiError(ApiError::kBadRequest, "missing member " + field);
    int64_t value = 0;
    if (found->is_number_unsigned()) {
        uint64_t big = found->get<uint64_t>();
        // Compared while unsigned, since a value above the int64_t range would turn negative in
        // the cast.
        if (big > static_cast<uint64_t>(max)) {
            throw ApiError(ApiError::kBadRequest, "member " + field + " is out of range");
        }
        value = static_cast<int64_t>(big);
    } else if (found->is_number_integer()) {
        value = found->get<int64_t>();
    } else {
        // Reached by 5.0 and "5" too, as neither is stored as an integer.
        throw ApiError(ApiError::kBadRequest, "member " + field + " is not a whole number");
    }
    if (value < min || value > max) {
        throw ApiError(ApiError::kBadRequest, "member " + field + " is out of range " + std::to_string(min) + " to " +
                                                  std::to_string(max));
    }
    return value;
}

std::string JsonBody::text(const char* name, std::size_t maxLength) const {
    auto found = value_.find(name);
    std::string field(name);
    if (found == value_.end()) throw ApiError(ApiError::kBadRequest, "missing member " + field);
    if (!found->is_string()) throw ApiError(ApiError::kBadRequest, "member " + field + " is not a string");
    // A reference, so an over-long string is refused before it is copied. The length counts bytes.
    const std::string& value = found->get_ref<const std::string&>();
    if (value.size() > maxLength) throw ApiError(ApiError::kBadRequest, "member " + field + " is too long");
    return value;
}

void JsonBody::checkWholeText(std::string_view text, int64_t expected) {
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_number_integer() || value.get<int64_t>() != expected) {
        throw ApiError(ApiError::kBadRequest, "the body must be " + std::to_string(expected));
    }
}

}  // namespace velmora::server
