#pragma once
// The craft's geometry: travel toward the target point, the reach of a drag alien and
// the quarter-area meeting with an alien.
#include "model/rules.h"

namespace velmora::battle {

struct RectD {
    double x = 0, y = 0, w = 0, h = 0;  // lower-left corner and size
};

class CraftRules {
public:
    static constexpr double kDragReach = 100;  // points beyond half the alien's height

    // One update's travel at `speed` points per second; lands exactly on the target when
    // the step would reach or pass it.
    static Point2 travel(Point2 from, Point2 target, double speed, double dt);

    // The corner of the craft (centre (x, y), unscaled size w by h) nearest the alien.
    static Point2 nearestCorner(Point2 craft, double w, double h, Point2 alien);
    // True when that corner is closer to the alien's centre than kDragReach + ah / 2.
    static bool inDragReach(Point2 craft, double w, double h, Point2 alien, double alienHeight);

    // The overlap of two rectangles (negative size when they do not overlap).
    static RectD rectIntersection(const RectD& a, const RectD& b);
    // The craft is struck when the overlap has positive width and height and its area is
    // above a quarter of the craft's bounding box area.
    static bool struck(const RectD& craftRect, const RectD& alienRect, double craftBoxArea);
};

}  // namespace velmora::battle
