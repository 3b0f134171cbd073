/*
 * Lays three buttons over a dimmed screen and turns keys and taps into one of three callbacks. The
 * handlers are stored before the nodes are built and the listeners registered. Keys move or
 * confirm the focus while a tap picks its button directly, and both routes end in act, which
 * resets the focus and calls the matching handler.
 */
#include "battle/game_exit_layer.h"

#include "battle/menu_focus.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/screen_area.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"

namespace velmora::battle {

namespace {
constexpr const char* kFrame = "dialog_usually_exit.png";
constexpr const char* kQuestion = "真的要退出游戏吗？";
// Texts and heights are indexed by the Item values, so both arrays must keep the enum's order.
constexpr const char* kTexts[GameExitLayer::kItemCount] = {"再留一会儿", "重新游戏", "返回首页"};
constexpr float kButtonY[GameExitLayer::kItemCount] = {100, -50, -200};
constexpr float kQuestionLift = 200;
constexpr float kQuestionSize = 60;
constexpr float kButtonTextSize = 39;
constexpr Color3B kQuestionColor{0, 255, 251};
constexpr Color4B kDim{0, 0, 0, 128};
}  // namespace

std::shared_ptr<GameExitLayer> GameExitLayer::create(Handlers handlers) {
    std::shared_ptr<GameExitLayer> layer(new GameExitLayer());
    layer->handlers_ = std::move(handlers);
    layer->build();
    return layer;
}

void GameExitLayer::build() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    auto dim = LayerColor::create(kDim, screen.w(), screen.h());
    dim->setPosition(screen.origin);
    addChild(dim, -1);
    auto frame = Sprite::createWithSpriteFrameName(kFrame);
    frame->setPosition(cx, cy);
    addChild(frame, 0);
    auto question = Label::createWithTTF(kQuestion, dialog_kit::kNormalFont, kQuestionSize);
    question->setColor(kQuestionColor);
    question->setPosition(cx, cy + kQuestionLift);
    addChild(question, 2);
    for (int i = 0; i < kItemCount; ++i) {
        buttons_[i] = Sprite::createWithSpriteFrameName(dialog_kit::kButtonUnfocused);
        buttons_[i]->setPosition(cx, cy + kButtonY[i]);
        addChild(buttons_[i], 1);
        auto text = Label::createWithTTF(kTexts[i], dialog_kit::kNormalFont, kButtonTextSize);
        text->setPosition(cx, cy + kButtonY[i]);
        addChild(text, 2);
    }
    // This has to follow the loop, since setFocus changes the picture of buttons that must already
    // exist.
    setFocus(kStay);

    auto keys = std::make_shared<KeyListener>();
    // The listeners capture a bare this, so they do not keep the layer alive and must not be
    // called once it is gone.
    keys->onKeyReleased = [this](KeyCode key) { return onKeyReleased(key); };
    addEventListener(keys);
    auto touches = std::make_shared<TouchListener>();
    touches->onTouchBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    addEventListener(touches);
}

void GameExitLayer::setFocus(int item) {
    focus_ = item;
    for (int i = 0; i < kItemCount; ++i)
        buttons_[i]->setSpriteFrame(i == item ? dialog_kit::kButtonFocused : dialog_kit::kButtonUnfocused);
}

bool GameExitLayer::onKeyReleased(KeyCode key) {
    switch (key) {
        case KeyCode::Right:
        case KeyCode::Down: setFocus(wrapFocus(focus_, 1, kItemCount)); break;
        case KeyCode::Left:
        case KeyCode::Up: setFocus(wrapFocus(focus_, -1, kItemCount)); break;
        // Back answers as the first button, whatever has the focus.
        case KeyCode::Back: act(kStay); break;
        case KeyCode::Center: act(focus_); break;
        default: break;
    }
    return true;
}

void GameExitLayer::act(int item) {
    // The handler closes this menu: keep it alive until the call returns.
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    // item is a copy, so resetting focus_ here does not change the choice; a menu shown again
    // starts on its first button.
    setFocus(kStay);
    const std::function<void()>& handler =
        item == kRestart ? handlers_.onRestart : item == kHome ? handlers_.onHome : handlers_.onResume;
    if (handler) handler();
}

bool GameExitLayer::onTouchBegan(const Touch& touch) {
    for (int i = 0; i < kItemCount; ++i) {
        // A child's bounding box is in its parent's space, so the touch is converted to this
        // layer's space before the test.
        if (buttons_[i]->boundingBox().containsPoint(convertToNodeSpace(touch.getLocation()))) {
            act(i);
            return true;
        }
    }
    return false;
}

}  // namespace velmora::battle
