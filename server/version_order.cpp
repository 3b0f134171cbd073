/*
 * Compares two versions part by part from the left, and the first part that differs decides.
 */
#include "server/version_order.h"

#include <string>

namespace velmora::server {
namespace {

// Takes the first part off rest: "1.10.2" gives "1" and leaves "10.2". Once rest is empty it keeps
// giving empty parts.
std::string_view nextPart(std::string_view& rest) {
    size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return part;
}

bool allDigits(std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view withoutLeadingZeros(std::string_view part) {
    size_t first = part.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : part.substr(first);
}

int comparePart(std::string_view a, std::string_view b) {
    if (a.empty()) a = "0";
    if (b.empty()) b = "0";
    if (allDigits(a) && allDigits(b)) {
        // Compared as digit strings, so parts longer than any integer still order correctly.
        a = withoutLeadingZeros(a);
        b = withoutLeadingZeros(b);
        // Without leading zeros the longer number is the larger, so "10" beats "9"; at equal
        // length, text order is numeric order.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int VersionOrder::compare(std::string_view a, std::string_view b) {
    // Runs until both are used up, so "1" equals "1.0", while "1.2" is older than "1.2.1" because
    // 0 meets 1.
    while (!a.empty() || !b.empty()) {
        int c = comparePart(nextPart(a), nextPart(b));
        if (c != 0) return c;
    }
    return 0;
}

}  // namespace velmora::server
