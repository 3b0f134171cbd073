/*
 * Moves the craft toward a point and decides by geometry whether an alien drags or strikes it. The
 * drag test measures from the corner picked by nearestCorner, the strike test from the overlap of
 * the two rectangles.
 */
#include "battle/craft_rules.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {
constexpr double kStruckShare = 0.25;
}

Point2 CraftRules::travel(Point2 from, Point2 target, double speed, double dt) {
    const double dx = target.x - from.x, dy = target.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    double sx = 0, sy = 0;
    // On the target already, the length is zero; skipping the division keeps the step at zero and
    // target is returned.
    if (length > 0) {
        sx = dx / length * speed * dt;
        sy = dy / length * speed * dt;
    }
    // Squares compare without roots: 3 points left and a 5-point step give 9 against 25, so the
    // craft lands on target.
    if (dx * dx + dy * dy > sx * sx + sy * sy) return {from.x + sx, from.y + sy};
    return target;
}

Point2 CraftRules::nearestCorner(Point2 craft, double w, double h, Point2 alien) {
    const double cx = craft.x <= alien.x ? craft.x + w / 2 : craft.x - w / 2;
    const double cy = craft.y >= alien.y ? craft.y - h / 2 : craft.y + h / 2;
    return {cx, cy};
}

bool CraftRules::inDragReach(Point2 craft, double w, double h, Point2 alien, double alienHeight) {
    const Point2 c = nearestCorner(craft, w, h, alien);
    const double dx = c.x - alien.x, dy = c.y - alien.y;
    return std::sqrt(dx * dx + dy * dy) < kDragReach + alienHeight / 2;
}

RectD CraftRules::rectIntersection(const RectD& a, const RectD& b) {
    const double left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const double right = std::min(a.x + a.w, b.x + b.w), top = std::min(a.y + a.h, b.y + b.h);
    return {left, bottom, right - left, top - bottom};
}

bool CraftRules::struck(const RectD& craftRect, const RectD& alienRect, double craftBoxArea) {
    const RectD o = rectIntersection(craftRect, alienRect);
    // Both signs are tested first because two negative sides would multiply to a positive area.
    return o.w > 0 && o.h > 0 && o.w * o.h > kStruckShare * craftBoxArea;
}

}  // namespace velmora::battle
