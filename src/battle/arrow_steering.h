#pragma once
// Held arrows steer the craft by a fixed step per frame (not per second), measured from
// the craft's position and only while the craft is inside the bounds. The arrows are
// applied in the order left, right, up, down and each replaces the target, so with two
// held the later one alone decides.
#include <optional>

#include "model/rules.h"

namespace velmora::battle {

struct HeldArrows {
    bool left = false, right = false, up = false, down = false;
    void clear() { left = right = up = down = false; }
};

class ArrowSteering {
public:
    static constexpr double kSideStep = 15;
    static constexpr double kUpDownStep = 10;

    // The new target point, or nothing when no held arrow applies this frame.
    static std::optional<Point2> target(const HeldArrows& held, Point2 craft, Size2 craftSize, Size2 screen);
};

}  // namespace velmora::battle
