#include "battle/alien_motion.h"

#include <cmath>

namespace velmora::battle {

namespace {
constexpr double kFullTurn = 360;
constexpr double kKeepScaleFrom = 0.9;
constexpr double kSmallDrawUpTo = 0.1;
constexpr double kUsualScale = 1.1;
constexpr double kExpandStep = 0.1;
constexpr double kExpandLimit = 2;
// Tenths added one by one drift below their sum (1.1 plus nine tenths is 1.9999...); a
// scale this close to the limit has reached it.
constexpr double kScaleSlack = 1e-6;
}  // namespace

void AlienMotion::bounceSides(AlienPath& next, const Frame& f) {
    if (next.x < f.boxW / 2) {
        next.x = f.boxW / 2;
        next.dirX = -next.dirX;
    } else if (next.x + f.boxW / 2 > f.screenW) {
        next.x = f.screenW - f.boxW / 2;
        next.dirX = -next.dirX;
    }
}

AlienPath AlienMotion::fall(const AlienPath& now, double dt, double speed, const Frame& f) {
    AlienPath next = now;
    next.x = now.x + dt * speed * now.dirX;
    next.y = now.y - dt * speed * now.dirY;
    bounceSides(next, f);
    if (next.y < -f.boxH / 2) {
        // Left through the bottom: back in at the top edge, where it was across.
        next.x = now.x;
        next.y = f.screenH;
    }
    return next;
}

AlienPath AlienMotion::climb(const AlienPath& now, double dt, double speed, const Frame& f,
                             double unscaledHeight, double entryY) {
    AlienPath next = now;
    next.x = now.x + dt * speed * now.dirX;
    next.y = now.y - dt * speed * now.dirY;
    bounceSides(next, f);
    if (next.y >= f.screenH - unscaledHeight / 2) next.y = entryY;
    return next;
}

double AlienMotion::turned(double rotation) { return std::fmod(rotation, kFullTurn) + kTurnPerUpdate; }

double AlienMotion::scaleFromDraw(int drawOneToHundred) {
    const double s = drawOneToHundred / 100.0;
    if (s >= kKeepScaleFrom) return s;
    if (s > kSmallDrawUpTo) return kUsualScale;
    return s + 1;
}

double AlienMotion::grownScale(double scale) { return scale < kExpandLimit - kScaleSlack ? scale + kExpandStep : scale; }

}  // namespace velmora::battle
