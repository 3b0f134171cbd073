/*
 * Builds the pause menu's nodes and turns keys and taps into one of two outcomes, resume or
 * choose. create() stores the handlers and then builds the layer, which leaves the focus on the
 * plate. From then on focus_ is the shared state: key releases move it through setFocus(), which
 * swaps the pictures to match, while taps skip it and act directly on what they hit. Both outcomes
 * put the focus back on the plate before they call the owner's handler, and neither hides the
 * layer itself.
 */
#include "battle/suspend_game_layer.h"

#include <string>

#include "battle/menu_focus.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/screen_area.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "host/data_point.h"

namespace velmora::battle {

namespace {
constexpr const char* kPlateOff = "suspend_bg_unselected.png";
constexpr const char* kPlateOn = "suspend_bg_selected.png";
constexpr const char* kFrameOff = "tou_ming_zhe_zhao.png";
constexpr const char* kFrameOn = "kuang_weapon.png";
constexpr const char* kLine = "趁着休息，给自己的装备升级一下";
constexpr Color4B kDim{0, 0, 0, 38};  // 0.15 of full
// Offsets from the screen centre: lifts go up, drops go down, kFrameLeft goes left.
constexpr float kPlateLift = 30;
constexpr float kWeaponDrop = 60;
constexpr float kWeaponStep = 350;
constexpr float kWeaponScale = 0.9f;
constexpr float kFrameLeft = 505;
constexpr float kFrameDrop = 210;
constexpr float kLineDrop = 280;
constexpr float kLineSize = 60;
// Analytics: Back closes the pause menu (event 4, place 2, value 4).
constexpr int kEventPrompt = 4;
constexpr int kPlaceBattle = 2;
constexpr int kValueBack = 4;
}  // namespace

std::shared_ptr<SuspendGameLayer> SuspendGameLayer::create(Handlers handlers,
                                                           const std::function<int(int kind)>& stock,
                                                           HostBridge& host) {
    std::shared_ptr<SuspendGameLayer> layer(new SuspendGameLayer(host));
    layer->handlers_ = std::move(handlers);
    layer->build(stock);
    return layer;
}

// stock must be callable. It is asked once per kind here and not kept, so the greying shows the
// stock at creation and does not follow later changes.
void SuspendGameLayer::build(const std::function<int(int kind)>& stock) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    auto dim = LayerColor::create(kDim, screen.w(), screen.h());
    dim->setPosition(screen.origin);
    addChild(dim, -1);
    plate_ = Sprite::createWithSpriteFrameName(kPlateOff);
    plate_->setPosition(cx, cy + kPlateLift);
    addChild(plate_, 0);
    for (int i = 0; i < kWeapons; ++i) {
        weapons_[i] = Sprite::createWithSpriteFrameName("arms" + std::to_string(i) + ".png");
        weapons_[i]->setScale(kWeaponScale);
        // The middle weapon stands on the centre line: i = 0, 1, 2 gives cx - 350, cx and cx +
        // 350.
        weapons_[i]->setPosition(cx + (i - 1) * kWeaponStep, cy - kWeaponDrop);
        // Kinds count from 1 and the arrays from 0, hence i + 1. Greying is only a tint; a greyed
        // weapon can still be focused and chosen.
        if (stock(i + 1) <= 0) weapons_[i]->setColor(kGreyed);
        addChild(weapons_[i], 1);
        frames_[i] = Sprite::createWithSpriteFrameName(kFrameOff);
        frames_[i]->setAnchorPoint(Vec2(0, 0));
        // The anchor is the lower left corner, so this is the frame's left edge: cx - 505, cx -
        // 155 and cx + 195, each 155 left of its weapon's centre.
        frames_[i]->setPosition(cx - kFrameLeft + i * kWeaponStep, cy - kFrameDrop);
        addChild(frames_[i], 2);
    }
    auto line = Label::createWithTTF(kLine, dialog_kit::kNormalFont, kLineSize);
    line->setPosition(cx, cy - kLineDrop);
    addChild(line, 2);
    // Needs the plate and all three frames in place, since it changes the picture of each.
    setFocus(kPlate);

    auto keys = std::make_shared<KeyListener>();
    keys->onKeyReleased = [this](KeyCode key) { return onKeyReleased(key); };
    addEventListener(keys);
    auto touches = std::make_shared<TouchListener>();
    touches->onTouchBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    addEventListener(touches);
}

// The one place that writes focus_ after construction, so the value and the pictures stay in step.
// At most one of the four pictures is lit.
void SuspendGameLayer::setFocus(int focus) {
    focus_ = focus;
    plate_->setSpriteFrame(focus == kPlate ? kPlateOn : kPlateOff);
    for (int i = 0; i < kWeapons; ++i) frames_[i]->setSpriteFrame(focus == i + 1 ? kFrameOn : kFrameOff);
}

// Kinds outside 1 to 3 are ignored, so this cannot move the focus to the plate.
void SuspendGameLayer::setSelected(int kind) {
    if (kind >= 1 && kind <= kWeapons) setFocus(kind);
}

bool SuspendGameLayer::onKeyReleased(KeyCode key) {
    const bool forward = key == KeyCode::Right || key == KeyCode::Down;
    const bool backward = key == KeyCode::Left || key == KeyCode::Up;
    // Tested before the focus, so Back works from the plate and from the weapons alike.
    if (key == KeyCode::Back) {
        resume(true);
    } else if (focus_ == kPlate) {
        if (forward) setFocus(1);
        else if (key == KeyCode::Center) resume(false);
    } else if (forward || backward) {
        // wrapFocus counts from 0, so the kind is shifted down and back up: Right on kind 3 passes
        // 2, wraps to 0 and gives kind 1.
        setFocus(wrapFocus(focus_ - 1, forward ? 1 : -1, kWeapons) + 1);
    } else if (key == KeyCode::Center) {
        choose(focus_);
    }
    return true;
}

void SuspendGameLayer::resume(bool byBack) {
    // The handler may drop the owner's last reference; this one keeps the layer, and the handler
    // stored in it, alive until the call returns.
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    if (byBack) DataPoint(host_).uploadAnalysisThreePara(kEventPrompt, kPlaceBattle, kValueBack);
    setFocus(kPlate);
    if (handlers_.onResume) handlers_.onResume();
}

void SuspendGameLayer::choose(int kind) {
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    // Done before the call, so that a focus the handler sets with setSelected() is not overwritten
    // afterwards.
    setFocus(kPlate);
    if (handlers_.onChoose) handlers_.onChoose(kind);
}

bool SuspendGameLayer::onTouchBegan(const Touch& touch) {
    const Vec2 at = convertToNodeSpace(touch.getLocation());
    // The plate is tested first and wins where it overlaps a frame.
    if (plate_->boundingBox().containsPoint(at)) {
        resume(false);
        return true;
    }
    for (int i = 0; i < kWeapons; ++i) {
        // The frame is the touch area, not the weapon picture, so the frame sprites matter even
        // while unselected.
        if (frames_[i]->boundingBox().containsPoint(at)) {
            choose(i + 1);
            return true;
        }
    }
    return false;
}

}  // namespace velmora::battle
