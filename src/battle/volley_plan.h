#pragma once
// Where the bullets of one main-gun volley start and which record each one flies by.
// Pure geometry: the craft turns each shot into a bullet on the battle layer.
#include <vector>

namespace velmora::battle {

// A bullet record made for one spread or ring bullet; the plane's own row supplies the rest.
struct SpreadShot {
    double dirX = 0, dirY = 1;
    double angle = 0;      // degrees clockwise, also the picture's rotation
    double moveSpeed = 0;
};

struct ShotPlan {
    double x = 0, y = 0;
    bool planeRecord = true;  // false: fly by `spread`
    SpreadShot spread;
};

// The craft's size (unscaled w, h), its position and the width of the plane bullet's picture.
struct VolleyOrigin {
    double x = 0, y = 0;
    double w = 0, h = 0;
    double bulletWidth = 0;
};

class VolleyPlan {
public:
    static constexpr double kSpreadSpeed = 1000;
    static constexpr double kRingSpeed = 1500;
    static constexpr double kSpreadKnockBack = 10;
    static constexpr double kSpreadBulletTime = 0.15;

    // The volley of the craft itself at fire level 1 or 2.
    static std::vector<ShotPlan> craftVolley(int planeKind, int fireLevel, const VolleyOrigin& at);
    // The support wing's volley, one craft width to the left.
    static std::vector<ShotPlan> supportVolley(int planeKind, const VolleyOrigin& at);

    // A ring from (x, y) in steps of `stepDegrees`, 0 to 360 both included.
    static void addRing(std::vector<ShotPlan>& out, double x, double y, double stepDegrees);
    // The four fixed spreads of plane 2: 'A', 'B', 'C', 'D'.
    static SpreadShot planeTwoSpread(char which);
};

}  // namespace velmora::battle
