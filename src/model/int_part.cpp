#include "model/int_part.h"

#include <cmath>
#include <limits>

namespace velmora {

int64_t getIntPart(double x) {
    // Not-a-number has no whole part; out-of-range values stop at the ends of the range
    // rather than overflow the conversion.
    if (std::isnan(x)) return 0;
    const double whole = std::trunc(x);
    if (whole >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (whole <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(whole);
}

}  // namespace velmora
