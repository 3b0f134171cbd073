#pragma once
// The battle's box test: axis-aligned boxes meet when they overlap or only touch.
#include "battle/bullet_rules.h"
#include "engine/geometry.h"

namespace velmora::battle {

inline bool boxesMeet(const Rect& a, const Rect& b) {
    return BulletRules::boxesMeet(BoxD{a.getMinX(), a.getMinY(), a.getMaxX(), a.getMaxY()},
                                  BoxD{b.getMinX(), b.getMinY(), b.getMaxX(), b.getMaxY()});
}

}  // namespace velmora::battle
