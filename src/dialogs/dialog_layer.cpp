// What every box of the kit shares: the dimming, the frame, the texts, how a box takes
// keys and touches, and how it hands a choice back to its owner.
#include "dialogs/dialog_layer.h"

#include "dialogs/dialog_constants.h"
#include "dialogs/screen_area.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

namespace velmora {

namespace {
// The ring of the waiting box moves by this much every frame, whatever the frame's length,
// and starts over once it has gone past full.
constexpr float kRingStepPerFrame = 0.25f;
constexpr float kRingFull = 100.0f;
constexpr float kRingRestart = 0.0f;
// The darkening lies under everything the box shows. It is a child of its own: a node's
// colour tints its children, so the box itself stays untinted.
constexpr int kDimZOrder = -1;
}  // namespace

DialogLayer::DialogLayer() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    setContentSize(screen.size);
    dim_ = LayerColor::create(dialog_kit::kDimColor, screen.size.width, screen.size.height);
    dim_->setPosition(screen.origin);
    addChild(dim_, kDimZOrder);
}

std::shared_ptr<Sprite> DialogLayer::addFrame(const std::string& frameName, Vec2 centre) {
    dialogBg_ = Sprite::createWithSpriteFrameName(frameName);
    dialogBg_->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialogBg_->setPosition(centre);
    addChild(dialogBg_, 0);
    return dialogBg_;
}

std::shared_ptr<Label> DialogLayer::addText(const std::string& text, const std::string& font, float size,
                                            Vec2 position, int tag) {
    auto label = font == dialog_kit::kSystemFont ? Label::createWithSystemFont(text, font, size)
                                                 : Label::createWithTTF(text, font, size);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    // Texts lie above the frame and the buttons.
    constexpr int kTextZOrder = 2;
    addChild(label, kTextZOrder, tag);
    return label;
}

void DialogLayer::takeKeys(std::function<void(KeyCode)> onKey) {
    if (keyListener_) {
        removeEventListener(keyListener_);
    }
    keyListener_ = std::make_shared<KeyListener>();
    // The press is consumed too, so a screen below never sees half of a key.
    keyListener_->onKeyPressed = [](KeyCode) { return true; };
    keyListener_->onKeyReleased = [onKey = std::move(onKey)](KeyCode key) {
        onKey(key);
        return true;
    };
    addEventListener(keyListener_);
}

void DialogLayer::callOrRemove(const Handler& handler) {
    // The handler may take the box down; keep it alive until the call has returned.
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    if (handler) {
        const Handler call = handler;
        call();
    } else {
        removeFromParent();
    }
}

void DialogLayer::ProcessTouchEvent() {
    if (touchListener_) {
        return;
    }
    touchListener_ = std::make_shared<TouchListener>();
    touchListener_->onTouchBegan = [](const Touch&) { return true; };
    touchListener_->setSwallowTouches(true);
    addEventListener(touchListener_);
}

Rect DialogLayer::getBoundSize() const {
    if (!dialogBg_) {
        return Rect();
    }
    return nodeToParentTransform().applyToRect(dialogBg_->boundingBox());
}

std::shared_ptr<MenuItemSprite> DialogLayer::getButton(int tag) const {
    if (!menu_) {
        return nullptr;
    }
    return menu_->getChildByTag<MenuItemSprite>(tag);
}

std::shared_ptr<Label> DialogLayer::getLabel(int tag) const {
    return getChildByTag<Label>(tag);
}

void DialogLayer::update(float /*dt*/) {
    if (!ring_) {
        return;
    }
    float percent = ring_->getPercentage() + kRingStepPerFrame;
    if (percent > kRingFull) {
        percent = kRingRestart;
    }
    ring_->setPercentage(percent);
}

}  // namespace velmora
