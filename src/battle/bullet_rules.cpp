/*
 * Stateless arithmetic for bullets: each function works from its arguments, and baseDamage also
 * reads the rule tables. A hit's damage comes from baseDamage and then goes through weakened,
 * which cuts 7 to 3 when the flag is set.
 */
#include "battle/bullet_rules.h"

#include <cmath>
#include <numbers>

#include "model/int_part.h"
#include "model/rule_tables.h"

namespace velmora::battle {

int BulletRules::baseDamage(int bulletKind, int level) {
    switch (bulletKind) {
        case BK_STYPE01: return rules::sweaponProp(SK_WEAPON01).sAtk;
        case BK_STYPE02: return rules::sweaponProp(SK_WEAPON02).sAtk;
        case BK_STYPE03: return rules::sweaponProp(SK_WEAPON03).sAtk;
        default: return rules::mweaponAtkByLevel(level);
    }
}

int BulletRules::weakened(int value, bool weaken) {
    return weaken ? static_cast<int>(getIntPart(value / 2.0)) : value;
}

double BulletRules::knockBack(double distance, double alienY, double bulletY) {
    return alienY > bulletY ? distance : -distance;
}

// The age picks 0, 1 or 2 and the list's length caps it: at age 1.6 with two frames, 2 becomes 1.
// An empty list also gives 0, so check for it before indexing.
int BulletRules::frameIndex(double age, int frames) {
    if (frames <= 0) return 0;
    int index = 0;
    if (age >= kThirdFrameAge) index = 2;
    else if (age >= kSecondFrameAge) index = 1;
    return index < frames ? index : frames - 1;
}

bool BulletRules::outside(double x, double y, double w, double h, double dirY, double W, double H) {
    return y > H + h || x < -w || x > W + w || (y < -h && dirY < 0);
}

bool BulletRules::boxesMeet(const BoxD& a, const BoxD& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

Point2 BulletRules::headingFor(double degrees) {
    // Single precision is plenty for a heading and, asked for every bullet every update,
    // much cheaper.
    const float rad = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
    // Sine goes to x and cosine to y because 0 degrees points up; 90 gives about (1, 0).
    return {std::sin(rad), std::cos(rad)};
}

bool BulletRules::staysAfterHit(int bulletKind) { return bulletKind == BK_STYPE02 || bulletKind == BK_STYPE03; }

}  // namespace velmora::battle
