#pragma once
// What a bullet does as it flies and when it strikes: its damage and knock-back, the
// frame it shows at its age, when it has left the screen, and the plane-5 bend.
#include "model/rules.h"

namespace velmora::battle {

struct BoxD {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class BulletRules {
public:
    static constexpr double kSecondFrameAge = 0.5;
    static constexpr double kThirdFrameAge = 1.5;
    static constexpr double kSpinPerUpdate = 20;   // degrees, the spinner's picture
    static constexpr double kBendPerSecond = 30;   // degrees, plane-5 bullets

    // Damage of one hit before the weaken halving: main bullets follow the level, the
    // sub-weapon shots their own figure.
    static int baseDamage(int bulletKind, int level);
    // Halved and cut to the whole part while the bullet-weaken flag is set.
    static int weakened(int value, bool weaken);
    // Signed knock-back: away from the bullet along y.
    static double knockBack(double distance, double alienY, double bulletY);

    // Index into the bullet's frame list for its age, with `frames` frames available.
    static int frameIndex(double age, int frames);

    // Outside the screen W by H for a bullet of picture w by h at (x, y); an upward
    // bullet below the bottom edge is still inside.
    static bool outside(double x, double y, double w, double h, double dirY, double W, double H);

    // Axis-aligned boxes meet when they overlap or only touch.
    static bool boxesMeet(const BoxD& a, const BoxD& b);

    // (0, 1) turned clockwise by an angle in degrees.
    static Point2 headingFor(double degrees);

    // True for the shots that stay after a hit and may strike again next update.
    static bool staysAfterHit(int bulletKind);
};

}  // namespace velmora::battle
