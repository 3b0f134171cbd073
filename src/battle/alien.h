#pragma once
// One enemy of the battle. It falls (or, the rise kind, climbs) across the screen, bounces
// off the sides, spins, comes back in at the far edge, grows if it expands, takes the item
// effects in force, and when its life runs out explodes, pays gold and may drop an item.
// A fission alien splits into two halves the first time instead.
#include <memory>

#include "battle/hold_gate.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::battle {

inline constexpr int ALIEN_DEFAULT = 0;
inline constexpr int ALIEN_MOVE = 1;
inline constexpr int ALIEN_EXPLODE = 2;
inline constexpr int ALIEN_HIDE = 3;

class Alien : public Sprite {
public:
    static constexpr double kExpandEvery = 2.0;
    static constexpr float kRemoveDelay = 0.01f;
    static constexpr double kItemDropChance = 0.3;
    static constexpr float kExplodeFrameTime = 0.066f;
    static constexpr float kHurtFrameTime = 0.02f;
    static constexpr int kAnimationFramesMost = 21;
    static constexpr double kStrengthScale = 0.5;

    // A new alien living from `record` (kept and changed by it), moving, its update running.
    static std::shared_ptr<Alien> createAlien(std::shared_ptr<AlienData> record);
    static std::shared_ptr<Alien> createAlien(const AlienData& record);

    ~Alien() override;
    void update(float dt) override;
    void alienUpdate(float dt);
    // Joining and leaving the scene keep the layer's list of aliens (alien_roster.h) true.
    void onEnter() override;
    void onExit() override;

    int getType() const { return m_alienData->aKind; }
    void underAttack(int damage);
    void alienBeakBack(double distance);

    // The effects of the items in force (good: weaken; bad: strengthen, gun shot).
    void updateItem();
    void itemWeaken();
    void removeWeaken();
    void itemStrength();
    void removeStrength();
    void itemGunShot();
    void removeGunShot();

    int m_eCurState = ALIEN_DEFAULT;
    const AlienData& data() const { return *m_alienData; }
    double initHP() const { return alienInitHP; }
    bool needsFission() const { return isNeedFission; }
    bool isSplitHalf() const { return splitHalf_; }
    bool weakenOn() const { return itemWeakenState; }
    bool strengthOn() const { return itemStrengthState; }
    bool gunShotOn() const { return itemGunShotState; }
    const std::shared_ptr<Label>& healthLabel() const { return alienHealthLabel; }
    const std::shared_ptr<Sprite>& background() const { return alienBg; }
    // The bounding box, worked out again only when the alien has moved, turned, grown or
    // changed its picture since it was last asked for; bullets ask for it on every update.
    const Rect& hitBox() const;

    // The expansion clock every alien of the game shares.
    static double s_expandClock;

private:
    void ctor(std::shared_ptr<AlienData> record);
    void fall(float dt);
    void riseAlienMove(float dt);
    void refreshLabel();
    void flushLabel();
    void startHurt();
    void explode();
    void removeSelf();
    void alienFission();
    void hideStep();
    void markSplitHalf(bool gunShot);

    std::shared_ptr<AlienData> m_alienData;
    std::shared_ptr<Sprite> alienBg;
    std::shared_ptr<Label> alienHealthLabel;
    double alienInitHP = 0;
    double initHealthPoint = 0;
    bool isNeedFission = false;
    bool isUnderAttack = false;
    bool m_pAction = false;  // a hurt animation is in progress
    bool itemWeakenState = false;
    bool itemStrengthState = false;
    bool itemGunShotState = false;
    bool splitHalf_ = false;
    bool removalQueued_ = false;
    bool labelDirty_ = false;
    struct BoxKey {
        Vec2 position, anchor;
        Size size;
        float rotation = 0, scaleX = 0, scaleY = 0;
        bool operator==(const BoxKey&) const = default;
    };
    mutable BoxKey boxKey_;
    mutable Rect box_;
    mutable bool boxKnown_ = false;
    HoldGate m_alienSlowTimer{HoldGate::Mode::Restart};
    float scale = 1;
    const Node* rosterLayer_ = nullptr;  // the layer whose list of aliens holds it
};

}  // namespace velmora::battle
