// The battle's touches and keys: a finger down runs the battle and steers the craft, a
// finger lifted holds it 0.2 s later; arrows are held to steer; Back and centre open the
// leave and pause menus.
#include "battle/game_layer.h"
#include "battle/mweapon_sprite.h"
#include "engine/event_listener.h"
#include "model/global_data.h"

namespace velmora::battle {

void GameLayer::registerInput() {
    auto touches = std::make_shared<TouchListener>();
    touches->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    touches->onTouchCancelled = [this](const Touch& t) { onTouchEnded(t); };
    addEventListener(touches);
    auto keys = std::make_shared<KeyListener>();
    keys->onKeyPressed = [this](KeyCode key) { return onKeyPressed(key); };
    keys->onKeyReleased = [this](KeyCode key) { return onKeyReleased(key); };
    addEventListener(keys);
}

bool GameLayer::insideScreen(Vec2 point) const {
    return point.x > 0 && point.x < screen_.width && point.y > 0 && point.y < screen_.height;
}

bool GameLayer::onTouchBegan(const Touch& touch) {
    ++fingersDown_;
    globalData->setGameSceneSlowState(false);
    if (insideScreen(touch.getLocation())) craft_->setTargetPoint(touch.getLocation());
    return true;
}

void GameLayer::onTouchMoved(const Touch& touch) {
    if (insideScreen(touch.getLocation())) craft_->setTargetPoint(touch.getLocation());
}

void GameLayer::onTouchEnded(const Touch& /*touch*/) {
    if (fingersDown_ > 0) --fingersDown_;
    // Each lift has its own delayed step. A finger that came down again meanwhile keeps
    // the battle running: it runs while a finger is down.
    const std::string key = "lift_pause_" + std::to_string(++liftCount_);
    scheduleOnce(
        [this](float) {
            if (fingersDown_ > 0) return;
            if (globalData->getCurGameState() < GAME_STATE_ENDED && globalData->getWMeaponState() < MS_EXPLODE)
                globalData->setGameSceneSlowState(true);
        },
        kLiftPauseDelay, key);
}

bool GameLayer::onKeyPressed(KeyCode key) {
    switch (key) {
        case KeyCode::Left: held_.left = true; return true;
        case KeyCode::Right: held_.right = true; return true;
        case KeyCode::Up: held_.up = true; return true;
        case KeyCode::Down: held_.down = true; return true;
        default: return false;
    }
}

bool GameLayer::onKeyReleased(KeyCode key) {
    switch (key) {
        case KeyCode::Left: held_.left = false; return true;
        case KeyCode::Right: held_.right = false; return true;
        case KeyCode::Up: held_.up = false; return true;
        case KeyCode::Down: held_.down = false; return true;
        case KeyCode::Back:
            held_.clear();
            globalData->setGameSceneSlowState(true);
            showGameExitLayer();
            return true;
        case KeyCode::Center:
            held_.clear();
            globalData->setGameSceneSlowState(true);
            showSuspendGameLayer();
            return true;
        default: return false;
    }
}

}  // namespace velmora::battle
