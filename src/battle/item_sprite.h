#pragma once
// A dropped item: it drifts across the battle, bouncing off the edges and shrinking, for
// at most ten seconds. The craft picks it up by touching it: a good kind starts or renews
// its effect, a bad kind starts its effect only if it is not already in force.
#include <memory>

#include "battle/hold_gate.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::battle {

inline constexpr int IS_INIT = 0;
inline constexpr int IS_MOVE = 1;
inline constexpr int IS_HIDE = 2;

class ItemSprite : public Sprite {
public:
    static constexpr float kRemoveDelay = 0.01f;

    // IK_DEFAULT draws one of the seven kinds at random.
    static std::shared_ptr<ItemSprite> createItem(int kind);

    void onEnter() override;
    void update(float dt) override;
    void itemUpdate(float dt);
    void collisionLogic();

    int kind() const { return m_eKind; }
    int state() const { return m_eCurState; }
    double lifeTime() const { return m_fLifeTime; }
    double speedX() const { return m_fSpeedX; }
    double speedY() const { return m_fSpeedY; }

    // The item picture of a kind ("item_support.png" ...).
    static const char* pictureFor(int kind);

private:
    void ctor(int kind);
    void hideStep();

    int m_eKind = 0;
    int m_eCurState = IS_INIT;
    double m_fLifeTime = 0;
    int m_nScaleLevel = 0;
    double m_fSpeedX = 0.75;
    double m_fSpeedY = 0.75;
    bool directionDrawn_ = false;
    bool removalQueued_ = false;
    HoldGate m_itemSlowTimer{HoldGate::Mode::Restart};
};

}  // namespace velmora::battle
