#pragma once
// Percent-encoding of the values the client puts into queries and form bodies. Everything
// but the unreserved characters (letters, digits, "-", ".", "_", "~") is escaped, bytes of
// UTF-8 text one by one, so any value arrives as it was.
#include <string>

namespace velmora::net {

std::string urlEncode(const std::string& text);
// The reverse, for log lines that show a URL as a person reads it; "+" stays "+".
std::string urlDecode(const std::string& text);

}  // namespace velmora::net
