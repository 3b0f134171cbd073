#pragma once
// Reading the JSON answers of the services: a body counts only when it decodes to an
// object, numbers only when they are whole and fit the game's counters.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velmora::net {

// The decoded body when it is a JSON object; nothing for any other text.
std::optional<nlohmann::json> decodeObject(const std::string& body);

// A member that is a whole number within the range of int (a number with a fraction, a
// text or a missing member gives nothing).
std::optional<int> wholeMember(const nlohmann::json& object, const char* name);
// The same for a value that is itself the number.
std::optional<int> wholeValue(const nlohmann::json& value);
// A member that is a number of any kind.
std::optional<double> numberMember(const nlohmann::json& object, const char* name);
// A member that is text, or a whole number written as text (ids may come either way).
std::optional<std::string> textMember(const nlohmann::json& object, const char* name);

// The answer's "code", or nothing.
std::optional<int> codeOf(const nlohmann::json& object);

}  // namespace velmora::net
