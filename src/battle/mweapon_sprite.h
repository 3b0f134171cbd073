#pragma once
// The player's craft: the chosen plane with its sub-weapon. It travels toward its target
// point, fires its volleys and sub-weapon shots, shows its exhaust, takes the item effects
// in force, is pulled by drag aliens and tests itself against the aliens. One hit destroys
// it unless the shield is up; the first destruction of a battle far enough along waits for
// the revive offer instead.
#include <memory>
#include <string>

#include "battle/hold_gate.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora {
struct Animation;
}

namespace velmora::battle {

inline constexpr int MS_INIT = 0;
inline constexpr int MS_MOVE = 1;
inline constexpr int MS_EXPLODE = 2;
inline constexpr int MS_DESTROYED = 3;
inline constexpr int MS_RESUME = 4;

class MWeaponSprite : public Sprite {
public:
    static constexpr float kPlaneScale = 1.4f;
    static constexpr double kBeamHeadStart = 6;
    static constexpr double kTailRestart = 0.25;
    static constexpr float kTailFrameTime = 0.05f;
    static constexpr float kExplodeFrameTime = 0.08f;
    static constexpr float kExplodeDelay = 0.5f;
    static constexpr float kHideDelay = 0.01f;
    static constexpr int kReviveFromProcess = 80;  // at most this share of life left
    static constexpr double kGoldMagnified = 2;

    static std::shared_ptr<MWeaponSprite> createMWeapon(int planeKind, int subWeaponKind);

    void update(float dt) override;
    void MWeaponUpdate(float dt);

    void setTargetPoint(Vec2 target) { m_targetPoint = target; }
    Vec2 targetPoint() const { return m_targetPoint; }
    void changeSWeapon(int planeKind, int subWeaponKind);
    bool isDestroyed() const { return m_pCurState == MS_DESTROYED; }
    bool isResume() const { return m_pCurState == MS_RESUME; }
    void setMoveState();
    void visibleAfterRevive();
    void underAttack(int damage);

    // Item effects on the craft.
    void updateItem(float dt);
    void itemSupport();
    void removeSupport();
    void itemAddFire();
    void removeAddFire();
    void itemShield();
    void updateShield();
    void removeShield();

    int state() const { return m_pCurState; }
    int life() const { return m_nLife; }
    int fireLevel() const { return m_nFireLevel; }
    bool hasSupport() const { return m_bSupport; }
    bool hasShield() const { return m_bShield; }
    Vec2 dragOffset() const { return m_dragOffset; }
    const std::shared_ptr<Sprite>& plane() const { return m_pPlane; }
    const std::shared_ptr<Sprite>& support() const { return m_pSupport; }
    const std::shared_ptr<Sprite>& shield() const { return m_pShield; }
    int planeKind() const { return m_mainProp.mKind; }
    int subBulletKind() const { return m_subBullet->bKind; }

    // "plane" + plane kind + "00" + sub-weapon kind + ".png", or plane1000.png when the
    // sheets lack it.
    static std::string planeFrameName(int planeKind, int subWeaponKind);

private:
    void ctor(int planeKind, int subWeaponKind);
    void setState(int state, bool publish);
    void updateFire(float dt);
    void fireVolley();
    void fireSubShot();
    void tailFire(float dt);
    void restartTail(const std::shared_ptr<Sprite>& tail);
    void discoverRoundDragAline();
    void fighterLogic();
    void goDown(bool waitForRevive);
    void startExplosion(bool waitForRevive);
    void addBullet(std::shared_ptr<BulletProp> record, Vec2 at);

    int m_pCurState = MS_INIT;
    int subWeaponKind_ = SK_DEFAULT;
    MWeaponProp m_mainProp;
    SWeaponProp m_subProp;
    std::shared_ptr<BulletProp> m_mainBullet;
    std::shared_ptr<BulletProp> m_subBullet;
    Vec2 m_targetPoint;
    Vec2 m_dragOffset;
    int m_nLife = 1;
    int m_nFireLevel = 1;
    bool m_bSupport = false;
    bool m_bAddFire = false;
    bool m_bShield = false;
    double m_mainFireTimer = 0;
    double m_subFireTimer = 0;
    double m_beamHeadStart = 0;
    double m_tailTimer = 0;
    bool hideQueued_ = false;
    HoldGate m_slowTimer{HoldGate::Mode::Gather};

    std::shared_ptr<Animation> tailAnimation_;  // made once, restarted every quarter second
    std::shared_ptr<Sprite> m_pPlane;
    std::shared_ptr<Sprite> m_pTail;
    std::shared_ptr<Sprite> m_pSupportTail;
    std::shared_ptr<Sprite> m_pExplode;
    std::shared_ptr<Sprite> m_pSupport;
    std::shared_ptr<Sprite> m_pShield;
};

}  // namespace velmora::battle
