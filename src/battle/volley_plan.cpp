/*
 * Works out the start point and flight data of each bullet in a volley, from the plane kind and
 * the craft's position and size. craftVolley() and supportVolley() each pick a pattern by kind and
 * fill a fresh list, using small helpers for straight shots and slanted ones and addRing() for
 * full circles. A straight shot flies by the plane's own record, while spread and ring shots carry
 * their own direction, angle and speed. Nothing is kept between calls.
 */
#include "battle/volley_plan.h"

#include <cmath>
#include <numbers>

#include "model/rules.h"

namespace velmora::battle {

namespace {
constexpr double kFullTurn = 360;
// The slant of plane 2's narrow spread: a run of 1 over 1.73, about 30 degrees.
constexpr double kNarrowSlant = 1 / 1.73;
// Plane 3's rear guns sit 0.8 of a craft width out and one craft height back; with added
// fire a second pair sits halfway in.
constexpr double kRearOut = 0.8, kRearMidOut = 0.4;
// A ring has one bullet more than its steps: 5 and 6 normally, 7 and 9 with added fire, 5 for the
// support wing.
constexpr double kRingStepNormal4 = 90, kRingStepNormal5 = 72;
constexpr double kRingStepAdded4 = 60, kRingStepAdded5 = 45;
constexpr double kRingStepSupport = 90;

// The empty spread is a filler, as planeRecord is true.
ShotPlan plane(double x, double y) { return ShotPlan{x, y, true, {}}; }
ShotPlan spread(double x, double y, char which) {
    return ShotPlan{x, y, false, VolleyPlan::planeTwoSpread(which)};
}
}  // namespace

// Angle and direction must agree: for 'C', (-1, 1) leans 45 degrees left of (0, 1), which is 315
// clockwise. 'D' and any other letter take the default.
SpreadShot VolleyPlan::planeTwoSpread(char which) {
    switch (which) {
        case 'A': return {-kNarrowSlant, 1, 330, kSpreadSpeed};
        case 'B': return {kNarrowSlant, 1, 30, kSpreadSpeed};
        case 'C': return {-1, 1, 315, kSpreadSpeed};
        default: return {1, 1, 45, kSpreadSpeed};
    }
}

// Appends to out without clearing it. stepDegrees must be above 0 and should divide 360. A step of
// 90 gives 0, 90, 180, 270 and 360, so the first and last bullets share a direction.
void VolleyPlan::addRing(std::vector<ShotPlan>& out, double x, double y, double stepDegrees) {
    // Counted in whole steps so that the last bullet lands on 360 exactly.
    const int steps = static_cast<int>(std::lround(kFullTurn / stepDegrees));
    for (int i = 0; i <= steps; ++i) {
        const double angle = i * stepDegrees;
        const double rad = angle * std::numbers::pi / 180.0;
        // (0, 1) turned clockwise by the angle.
        out.push_back(ShotPlan{x, y, false, SpreadShot{std::sin(rad), std::cos(rad), angle, kRingSpeed}});
    }
}

std::vector<ShotPlan> VolleyPlan::craftVolley(int planeKind, int fireLevel, const VolleyOrigin& at) {
    std::vector<ShotPlan> out;
    const double x = at.x, y = at.y, w = at.w, h = at.h, bw = at.bulletWidth;
    // Any level below 2 gives the basic volley, any level from 2 up the added one.
    const bool added = fireLevel >= 2;
    switch (planeKind) {
        case MK_WEAPON01:
            out = {plane(x - bw / 4, y), plane(x + bw / 4, y)};
            // The four bullets end up half a picture apart: with a width of 40 they start at x -
            // 30, x - 10, x + 10 and x + 30.
            if (added) out.insert(out.end(), {plane(x - 3 * bw / 4, y), plane(x + 3 * bw / 4, y)});
            break;
        case MK_WEAPON02:
            out = {plane(x, y), spread(x, y, 'A'), spread(x, y, 'B')};
            if (added) out.insert(out.end(), {spread(x, y, 'C'), spread(x, y, 'D')});
            break;
        case MK_WEAPON03:
            // With w = 100 and h = 80 the rear pair starts 80 to each side and 80 back, the added
            // pair 40 to each side and 40 back.
            out = {plane(x, y), plane(x - kRearOut * w, y - h), plane(x + kRearOut * w, y - h)};
            if (added)
                out.insert(out.end(), {plane(x - kRearMidOut * w, y - h / 2), plane(x + kRearMidOut * w, y - h / 2)});
            break;
        case MK_WEAPON04: addRing(out, x, y, added ? kRingStepAdded4 : kRingStepNormal4); break;
        case MK_WEAPON05: addRing(out, x, y, added ? kRingStepAdded5 : kRingStepNormal5); break;
        default:
            // Unlike the kinds above, added fire replaces the single centre shot with a pair.
            if (added) out = {plane(x - bw / 4, y), plane(x + bw / 4, y)};
            else out = {plane(x, y)};
            break;
    }
    return out;
}

std::vector<ShotPlan> VolleyPlan::supportVolley(int planeKind, const VolleyOrigin& at) {
    std::vector<ShotPlan> out;
    // wx is the wing's centre, one craft width left of the craft; the patterns are laid around it.
    const double wx = at.x - at.w, y = at.y, w = at.w, h = at.h, bw = at.bulletWidth;
    switch (planeKind) {
        case MK_WEAPON01: out = {plane(wx - bw / 4, y), plane(wx + bw / 4, y)}; break;
        case MK_WEAPON02: out = {plane(wx, y), spread(wx, y, 'A'), spread(wx, y, 'B')}; break;
        // Half a craft width each side of wx, written from at.x: with w = 100, 150 and 50 to its
        // left. The wing has no front shot here.
        case MK_WEAPON03: out = {plane(at.x - 1.5 * w, y - h), plane(at.x - 0.5 * w, y - h)}; break;
        case MK_WEAPON04:
        case MK_WEAPON05: addRing(out, wx, y, kRingStepSupport); break;
        default: out = {plane(wx, y)}; break;
    }
    return out;
}

}  // namespace velmora::battle
