/*
 * Builds a two-choice box from sprites and labels and turns released keys into one of two handler
 * calls. The constructor lays the darkening, createDialog stores the handlers, and build adds the
 * frame, texts, buttons and key listener. After that a key enters through onKey, which either
 * moves the focus or goes through confirm or cancel to run. focus_ is the state they share:
 * setFocus writes it along with the button pictures, and onKey reads it to pick the handler.
 */
#include "dialogs/dialog_ok_cancel_layer.h"

#include <utility>

#include "dialogs/dialog_constants.h"
#include "dialogs/screen_area.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "platform/log.h"

namespace velmora {

namespace {
constexpr float kTitleBelowTop = 60.0f;   // title under the frame's top edge
constexpr float kMessageLift = 100.0f;    // message centre above the screen centre
constexpr float kMessageSize = 48.0f;
// On a visible area 1080 high that starts at 0 the centre is 540, so the button centres land at
// 510 and 360, 150 apart.
constexpr float kOkButtonDrop = 30.0f;    // "确定" below the centre
constexpr float kCancelButtonDrop = 180.0f;  // "取消" below the centre
constexpr float kButtonTextSize = 39.0f;
constexpr int kButtonZOrder = 1;
constexpr int kTextZOrder = 2;
// The darkening is a child under everything: a node's colour would tint its children.
constexpr int kDimZOrder = -1;
}  // namespace

DialogOkCancelLayer::DialogOkCancelLayer() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    setContentSize(screen.size);
    dim_ = LayerColor::create(dialog_kit::kDimColor, screen.size.width, screen.size.height);
    // The visible area need not start at 0,0, so the darkening is shifted to its origin.
    dim_->setPosition(screen.origin);
    addChild(dim_, kDimZOrder);
}

// The shared_ptr has to exist before build runs, because build calls shared_from_this, which
// throws on an object that no shared_ptr owns yet.
std::shared_ptr<DialogOkCancelLayer> DialogOkCancelLayer::createDialog(const std::string& title,
                                                                       const std::string& message, int kind,
                                                                       Handler onOk, Handler onCancel) {
    std::shared_ptr<DialogOkCancelLayer> box(new DialogOkCancelLayer());
    box->kind_ = kind == kKindBuyGold ? kKindBuyGold : kKindBuy;
    box->onOk_ = std::move(onOk);
    box->onCancel_ = std::move(onCancel);
    box->build(title, message);
    return box;
}

void DialogOkCancelLayer::build(const std::string& title, const std::string& message) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cy = screen.cy();

    dialogBg_ = Sprite::createWithSpriteFrameName(dialog_kit::kFrameDialog);
    dialogBg_->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialogBg_->setPosition(screen.centre());
    addChild(dialogBg_, 0);
    const float frameHeight = dialogBg_->getContentSize().height;

    addText(title, MSGBOX_TITLE_FONT, cy + frameHeight / 2 - kTitleBelowTop, kTitleTag);
    addText(message, kMessageSize, cy + kMessageLift, kMessageTag)->setTextColor(dialog_kit::kMessageColor);

    okButton_ = addButton(dialog_kit::kConfirmOkText, cy - kOkButtonDrop, kOkLabelTag);
    cancelButton_ = addButton(dialog_kit::kConfirmCancelText, cy - kCancelButtonDrop, kCancelLabelTag);
    // Both buttons must exist by now, since setFocus dereferences both.
    setFocus(Focus::Ok);

    // Keys only: the pictures are not buttons for a finger, and no touch listener is added,
    // so touches reach the screen below.
    std::weak_ptr<DialogOkCancelLayer> weak = std::static_pointer_cast<DialogOkCancelLayer>(shared_from_this());
    keyListener_ = std::make_shared<KeyListener>();
    keyListener_->onKeyPressed = [](KeyCode) { return true; };
    // The box holds this listener, so a strong pointer in the lambda would form a cycle and keep
    // the box from being freed. A press does nothing by itself; the choice is made on release.
    keyListener_->onKeyReleased = [weak](KeyCode key) {
        if (auto box = weak.lock()) box->onKey(key);
        return true;
    };
    addEventListener(keyListener_);
}

std::shared_ptr<Sprite> DialogOkCancelLayer::addButton(const char* text, float y, int labelTag) {
    auto button = Sprite::createWithSpriteFrameName(dialog_kit::kButtonUnfocused);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(dialog_kit::ScreenArea::current().cx(), y);
    addChild(button, kButtonZOrder);
    addText(text, kButtonTextSize, y, labelTag);
    return button;
}

std::shared_ptr<Label> DialogOkCancelLayer::addText(const std::string& text, float size, float y, int tag) {
    auto label = Label::createWithTTF(text, dialog_kit::kNormalFont, size);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setAlignment(TextHAlignment::Center);
    label->setPosition(dialog_kit::ScreenArea::current().cx(), y);
    addChild(label, kTextZOrder, tag);
    return label;
}

// Writes the focus and both pictures together, so exactly one button looks focused whatever was
// shown before.
void DialogOkCancelLayer::setFocus(Focus focus) {
    focus_ = focus;
    okButton_->setSpriteFrame(focus == Focus::Ok ? dialog_kit::kButtonFocused : dialog_kit::kButtonUnfocused);
    cancelButton_->setSpriteFrame(focus == Focus::Cancel ? dialog_kit::kButtonFocused
                                                         : dialog_kit::kButtonUnfocused);
}

// With two choices each arrow is a toggle and its direction does not matter: Down from Ok gives
// Cancel, a second Down gives Ok again. Center follows the focus, while Back cancels even when Ok
// is focused.
void DialogOkCancelLayer::onKey(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
            setFocus(focus_ == Focus::Ok ? Focus::Cancel : Focus::Ok);
            break;
        case KeyCode::Center:
            if (focus_ == Focus::Ok) {
                confirm();
            } else {
                cancel();
            }
            break;
        case KeyCode::Back:
            cancel();
            break;
        default:
            break;
    }
}

void DialogOkCancelLayer::confirm() { run(onOk_, "OK"); }

void DialogOkCancelLayer::cancel() {
    // The next time the screen shows this box, "确定" has the focus again.
    setFocus(Focus::Ok);
    run(onCancel_, "Cancel");
}

// An orphaned box returns silently; a missing handler only logs a warning and leaves the box up.
// Nothing here marks the choice as made, so if the handler keeps the box on the screen, the next
// Center or Back runs a handler again.
void DialogOkCancelLayer::run(const Handler& handler, const char* which) {
    if (!getParent()) return;
    if (!handler) {
        log::warn(std::string("DialogOkCancelLayer: nobody takes the box's ") + which);
        return;
    }
    // The handler may take the box down; keep it (and the handler) alive until it returns.
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    const Handler call = handler;
    call();
}

}  // namespace velmora
