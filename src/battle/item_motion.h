#pragma once
// A dropped item's drift: 225 points per second along each axis, reflected off the
// screen's edges (the top bound lies 60 points below the top edge), shrinking a tenth
// every two seconds of its ten.
#include "model/rules.h"

namespace velmora::battle {

struct ItemDrift {
    double x = 0, y = 0;
    double speedX = 0.75, speedY = 0.75;  // direction factors, each 0.75 or -0.75
};

class ItemMotion {
public:
    static constexpr double kItemSpeed = 300;    // ITEM_SPEED
    static constexpr double kFactor = 0.75;
    static constexpr double kTopMargin = 60;
    static constexpr double kShrinkShare = 0.2;  // of ITEM_LIFE between shrink steps

    static ItemDrift drift(const ItemDrift& now, double dt, double W, double H);

    // True when the item, at `lifeTime` seconds and `scaleLevel` steps taken, shrinks now.
    static bool shrinksNow(double lifeTime, int scaleLevel);
    static double scaleForLevel(int scaleLevel) { return (10 - scaleLevel) / 10.0; }
};

}  // namespace velmora::battle
