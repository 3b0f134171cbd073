#pragma once
// Orders package version names such as "1.10.2" or "1000": dot-separated parts, compared
// as numbers when both are digits and as text otherwise; missing parts count as 0.
#include <string_view>

namespace velmora::server {

class VersionOrder {
public:
    // Negative when a is older than b, 0 when equal, positive when newer.
    static int compare(std::string_view a, std::string_view b);
};

}  // namespace velmora::server
