#pragma once
// One projectile of the player's craft: a main-gun bullet or a sub-weapon shot. It flies by
// its motion kind, changes its picture with age, strikes the first alien its box meets and
// leaves the battle layer when spent, off screen or (the beam) when its time is up.
#include <memory>
#include <string>
#include <vector>

#include "battle/hold_gate.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::battle {

inline constexpr int BS_INIT = 0;
inline constexpr int BS_MOVE = 1;
inline constexpr int BS_HIDE = 2;
inline constexpr int BULLET_MAX = 5;

class Bullet : public Sprite {
public:
    static constexpr float kRemoveDelay = 0.01f;

    // A bullet of the record's kind holding that record (several bullets of a volley may
    // share one), already moving, with its first frame shown and turned to bAngle.
    static std::shared_ptr<Bullet> createBullet(int bulletKind, std::shared_ptr<BulletProp> record);

    void update(float dt) override;
    void bulletUpdate(float dt);
    void moveLogic(float dt);
    void fighterLogic();

    int state() const { return m_eCurState; }
    int kind() const { return kind_; }
    double age() const { return m_pChangeTimer; }
    const BulletProp& record() const { return *m_sCurData; }

private:
    void ctor(int bulletKind, std::shared_ptr<BulletProp> record);
    void leaveSoon();
    void showFrameForAge();

    int kind_ = 0;
    std::shared_ptr<BulletProp> m_sCurData;
    int m_eCurState = BS_INIT;
    std::vector<std::string> m_pBulletVector;
    int shownFrame_ = -1;
    double m_pChangeTimer = 0;
    HoldGate m_bulletSlowTimer{HoldGate::Mode::Restart};
};

// The frame names of a bullet kind that the loaded sheets hold, in order, at most five.
std::vector<std::string> bulletFrameNames(int bulletKind);

}  // namespace velmora::battle
