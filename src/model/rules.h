#pragma once
// The fixed figures of the game: kinds, drawing orders, tags and limits, and the records
// that a lookup builds for a plane, a sub-weapon, a bullet, an alien or an item effect.
// The numbers of the kinds are fixed: kinds are compared as ranges, built into resource
// names ("alien%d.png") and stored in the profile ("playerPlaneKind").

namespace velmora {

// A point or a vector in design points (origin bottom left).
struct Point2 {
    double x = 0;
    double y = 0;
    bool operator==(const Point2&) const = default;
};

// A width and a height in design points.
struct Size2 {
    double width = 0;
    double height = 0;
    bool operator==(const Size2&) const = default;
};

// ---- drawing orders: a larger value draws above a smaller one among one layer's children
inline constexpr int MAP_ZORDER = 1;      // battle background pictures
inline constexpr int ALIEN_ZORDER = 2;    // aliens
inline constexpr int PBULLET_ZORDER = 3;  // the craft's bullets
inline constexpr int PLAYER_ZORDER = 4;   // the craft and dropped items
inline constexpr int GAMEUI_ZORDER = 5;   // heads-up display, item column, hub panels
inline constexpr int TOAST_ZORDER = 6;    // toasts and dialogs above panels
inline constexpr int DIALOG_ZORDER = 7;   // modal layers: pause, leave, confirm

// ---- plane kinds (the player's craft, the "main weapon")
inline constexpr int MK_WEAPON01 = 1;
inline constexpr int MK_WEAPON02 = 2;
inline constexpr int MK_WEAPON03 = 3;
inline constexpr int MK_WEAPON04 = 4;
inline constexpr int MK_WEAPON05 = 5;

// ---- sub-weapon kinds
inline constexpr int SK_DEFAULT = 0;   // no sub-weapon
inline constexpr int SK_WEAPON01 = 1;  // the missile
inline constexpr int SK_WEAPON02 = 2;  // the beam
inline constexpr int SK_WEAPON03 = 3;  // the spinner

// ---- bullet kinds: the main bullets of planes 1 to 5, then the sub-weapon shots.
// BK_MTYPE01 shares the number 0 with SK_DEFAULT.
inline constexpr int BK_MTYPE01 = 0;
inline constexpr int BK_MTYPE02 = 1;
inline constexpr int BK_MTYPE03 = 2;
inline constexpr int BK_MTYPE04 = 3;
inline constexpr int BK_MTYPE05 = 4;
inline constexpr int BK_STYPE01 = 5;
inline constexpr int BK_STYPE02 = 6;
inline constexpr int BK_STYPE03 = 7;

// ---- bullet motions
inline constexpr int BM_TYPE01 = 1;  // straight along its direction
inline constexpr int BM_TYPE02 = 2;  // held at the craft, follows it
inline constexpr int BM_TYPE03 = 3;  // straight while the picture spins

// ---- item kinds: 1 to 5 are good, 6 and 7 bad
inline constexpr int IK_DEFAULT = 0;  // "draw a kind at random" when an item is made
inline constexpr int IK_SUPPORT = 1;
inline constexpr int IK_ADDFIRE = 2;
inline constexpr int IK_WEAKENALIEN = 3;
inline constexpr int IK_GOLD = 4;
inline constexpr int IK_SHIELD = 5;
inline constexpr int IK_STRENGTHENALIEN = 6;
inline constexpr int IK_GUNSHOTRAIN = 7;
inline constexpr int IK_MAX = 7;

// ---- alien kinds
inline constexpr int AK_NORMAL = 1;
inline constexpr int AK_FISSION = 2;
inline constexpr int AK_EXPAND = 3;
inline constexpr int AK_SPEED = 4;
inline constexpr int AK_DRAG = 5;
inline constexpr int AK_RISE = 6;
inline constexpr int AK_MAX = 6;

// ---- alien motions
inline constexpr int AMK_DEFAULT = 0;  // enters at the top edge, moves down
inline constexpr int AMK_RISE = 1;     // enters at the bottom edge, moves up

// ---- object tags: how battle objects find one another among the layer's children
inline constexpr int ALIEN_TYPE = 10000;
inline constexpr int BULLET_TYPE = 11000;
inline constexpr int MWEAPON_TYPE = 12000;
inline constexpr int SWEAPON_TYPE = 13000;  // reserved
inline constexpr int ITEM_TYPE = 14000;     // reserved

// ---- limits
inline constexpr int ITEM_LIFE = 10;               // seconds a dropped item stays in play
inline constexpr int ANIMATE_MAX = 20;             // frame numbers tried for a frame animation
inline constexpr int ALIEN_MAX = 25;               // aliens in one level
inline constexpr int MAX_PHYSIAL_ADD_COUNT = 60;   // stamina ceiling

// A plane's figures. mAtk is the main-gun damage at the level current when it was built.
struct MWeaponProp {
    int mKind = 0;
    int mIndex = 0;
    int mAtk = 0;
    double mSpeed = 0;  // points per second toward the craft's target point
    int mBType = 0;
    Point2 mPosition;   // start point when no other is known
};

// A sub-weapon's figures. The record of SK_DEFAULT names bullet kind 0.
struct SWeaponProp {
    int sKind = 0;
    int sIndex = 0;
    int sAtk = 0;
    int sBType = 0;
};

// A bullet kind's figures. A bullet travels bDirection times bMoveSpeed points per second.
struct BulletProp {
    int bKind = 0;
    int bIndex = 0;
    int bMoveType = 0;
    double bMoveSpeed = 0;
    Point2 bDirection;
    double bAngle = 0;       // starting rotation of the picture, degrees clockwise
    double bBulletTime = 0;  // seconds between volleys
    double bDurTime = 0;     // seconds a held bullet lasts
    double beakBack = 0;     // knock-back in points per hit
};

// One alien of the level, as the generator fills it; the alien keeps and changes it.
struct AlienData {
    int aIndex = 0;       // place in the level's list, 1 to 25
    int aKind = 0;
    int aMoveType = AMK_DEFAULT;
    Size2 aSize;          // nominal size of the kind
    Point2 aPosition;     // entry point of the alien's centre
    Point2 aDirector;     // direction vector
    double speed = 0;     // points per second along each axis
    double aLifePoint = 0;
};

// One entry of an item effect list: the effect is in force while iDuration is above 0.
struct PropEntry {
    int iKind = 0;
    double iDuration = 0;
};

}  // namespace velmora
