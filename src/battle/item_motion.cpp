/*
 * Moves an item one straight step, folds any overshoot back inside the bounds, and tells when the
 * next shrink is due.
 */
#include "battle/item_motion.h"

namespace velmora::battle {

ItemDrift ItemMotion::drift(const ItemDrift& now, double dt, double W, double H) {
    ItemDrift next = now;
    next.x = now.x + now.speedX * dt * kItemSpeed;
    next.y = now.y + now.speedY * dt * kItemSpeed;
    const double top = H - kTopMargin;
    if (next.x > W) {
        // With W 640, a step to 650 lands at 630, heading left.
        next.x = 2 * W - next.x;
        next.speedX = -kFactor;
    }
    if (next.x < 0) {
        next.x = -next.x;
        next.speedX = kFactor;
    }
    if (next.y > top) {
        next.y = 2 * top - next.y;
        next.speedY = -kFactor;
    }
    if (next.y < 0) {
        next.y = -next.y;
        next.speedY = kFactor;
    }
    return next;
}

bool ItemMotion::shrinksNow(double lifeTime, int scaleLevel) {
    // Level 0 passes as soon as any time has run.
    return lifeTime > ITEM_LIFE * kShrinkShare * scaleLevel;
}

}  // namespace velmora::battle
