/*
 * Turns the held arrows into one target point near the craft, or none.
 */
#include "battle/arrow_steering.h"

namespace velmora::battle {

std::optional<Point2> ArrowSteering::target(const HeldArrows& held, Point2 craft, Size2 craftSize, Size2 screen) {
    std::optional<Point2> out;
    const double x = craft.x, y = craft.y;
    // The guard tests the present place, not the target: a craft 60 wide at x 61 still gets 46.
    if (held.left && x > craftSize.width) out = Point2{x - kSideStep, y};
    if (held.right && x < screen.width - craftSize.width) out = Point2{x + kSideStep, y};
    if (held.up && y < screen.height - craftSize.height) out = Point2{x, y + kUpDownStep};
    if (held.down && y > craftSize.height) out = Point2{x, y - kUpDownStep};
    return out;
}

}  // namespace velmora::battle
