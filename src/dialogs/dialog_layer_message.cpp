// The generic message box: a title, a message and one or two buttons, driven by the
// D-pad and by taps on its buttons.
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

namespace velmora {

namespace {
// The title sits this far below the frame's top edge.
constexpr float kTitleBelowTop = 60.0f;
// The message's centre, as a share of the frame's height above the screen centre.
constexpr float kMessageLift = 0.1f;
// The buttons' line, as a share of the frame's height below the screen centre.
constexpr float kButtonDrop = 0.25f;
// How far the two buttons stand in from the frame's thirds.
constexpr float kButtonInset = 0.25f;
// Between the frame at 0 and the texts at 2, so the button labels, which are children of the box
// and not of the buttons, show on top of them.
constexpr int kMenuZOrder = 1;
}  // namespace

// The build runs after the shared_ptr exists because it calls shared_from_this(), which would
// throw inside the constructor.
std::shared_ptr<DialogLayer> DialogLayer::createDialog(const std::string& message, int style, Handler okEvent,
                                                       Handler cancelEvent, const std::string& title) {
    std::shared_ptr<DialogLayer> box(new DialogLayer());
    box->kind_ = Kind::Message;
    box->okEvent_ = std::move(okEvent);
    box->cancelEvent_ = std::move(cancelEvent);
    box->buildMessage(message, style, title);
    return box;
}

// Lays out the box from the frame picture's size around the screen centre, then hooks up the taps,
// the keys and the touch swallowing.
void DialogLayer::buildMessage(const std::string& message, int style, const std::string& title) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    // Settled before anything asks twoButtons(), which reads style_. A style of 7, say, becomes
    // the one-button box.
    style_ = style == DIALOAG_STYLE_OK_CANCEL ? DIALOAG_STYLE_OK_CANCEL : DIALOAG_STYLE_OK;

    const Size frame = addFrame(dialog_kit::kFrameDialog, screen.centre())->getContentSize();
    const std::string shownTitle = title.empty() ? std::string(dialog_kit::kDefaultTitle) : title;
    addText(shownTitle, dialog_kit::kNormalFont, MSGBOX_TITLE_FONT,
            Vec2(cx, cy + frame.height / 2 - kTitleBelowTop), kTitleTag);
    auto text = addText(message, dialog_kit::kNormalFont, MSGBOX_CONTENT_FONET,
                        Vec2(cx, cy + kMessageLift * frame.height), kMessageTag);
    text->setTextColor(dialog_kit::kMessageColor);
    text->setAlignment(TextHAlignment::Center);

    // addButton() puts its items into menu_, so the menu has to exist first.
    menu_ = Menu::create();
    addChild(menu_, kMenuZOrder);
    const float buttonY = cy - kButtonDrop * frame.height;
    // The callbacks are stored inside the box's own children and listeners. A strong pointer in
    // them would make the box own itself and never be freed.
    std::weak_ptr<DialogLayer> weak = std::static_pointer_cast<DialogLayer>(shared_from_this());
    auto tapOk = [weak] {
        // The handler is looked up at the tap, and a missing one makes the tap remove the box.
        if (auto box = weak.lock()) box->callOrRemove(box->okEvent_);
    };
    if (twoButtons()) {
        // This sprite is made only to measure the button picture and is never added to the box.
        const float buttonWidth =
            Sprite::createWithSpriteFrameName(dialog_kit::kButtonFocused)->getContentSize().width;
        // The width left over by two buttons is split in three, and a quarter of one part
        // separates OK from the centre line. With a frame of 700 and buttons of 200, a part is
        // 100, so OK's centre lies 100 + 25 = 125 left of cx. Buttons wider than half the frame
        // would make the leftover negative.
        const float okX =
            cx - (buttonWidth / 2 + (frame.width - 2 * buttonWidth) / 3 * kButtonInset);
        const float cancelX = screen.mirrorX(okX);
        // OK is drawn focused to match the focus index set below; the two have to change together.
        addButton(DIALOG_OK_BUTTON, Vec2(okX, buttonY), true, tapOk);
        addButton(DIALOG_CANCEL_BUTTON, Vec2(cancelX, buttonY), false, [weak] {
            if (auto box = weak.lock()) box->callOrRemove(box->cancelEvent_);
        });
        addText(dialog_kit::kOkText, dialog_kit::kNormalFont, MSGBOX_CONTENT_FONET, Vec2(okX, buttonY),
                DIALOG_OK_BUTTON_FONT);
        addText(dialog_kit::kCancelText, dialog_kit::kNormalFont, MSGBOX_CONTENT_FONET, Vec2(cancelX, buttonY),
                DIALOG_CANCEL_BUTTON_FONT);
    } else {
        addButton(DIALOG_OK_BUTTON, Vec2(cx, buttonY), true, tapOk);
        addText(dialog_kit::kOkText, dialog_kit::kNormalFont, MSGBOX_CONTENT_FONET, Vec2(cx, buttonY),
                DIALOG_OK_BUTTON_FONT);
    }

    // The box opens on OK, so Center pressed at once runs the OK handler.
    focusIndex_ = kFocusOk;
    takeKeys([weak](KeyCode key) {
        if (auto box = weak.lock()) box->onMessageKey(key);
    });
    ProcessTouchEvent();
}

// Also used by the accrued-gold box. menu_ must be set, and onTap must be callable because it is
// called unchecked. The second picture, for the pressed state, is the focused one in either case.
// The tag is what getButton() later finds the item by.
std::shared_ptr<MenuItemSprite> DialogLayer::addButton(int tag, Vec2 position, bool focused, Handler onTap) {
    const char* normal = focused ? dialog_kit::kButtonFocused : dialog_kit::kButtonUnfocused;
    auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal),
                                       Sprite::createWithSpriteFrameName(dialog_kit::kButtonFocused),
                                       [onTap = std::move(onTap)](MenuItem*) { onTap(); });
    item->setPosition(position);
    menu_->addItem(item, 0, tag);
    return item;
}

bool DialogLayer::twoButtons() const {
    return style_ == DIALOAG_STYLE_OK_CANCEL;
}

// Moves the focus of the generic box and redraws its buttons; it does not run a handler.
void DialogLayer::setFocus(int index) {
    focusIndex_ = index;
    // A one-button box shows its button as focused all the time.
    if (!twoButtons()) {
        return;
    }
    for (int tag : {DIALOG_OK_BUTTON, DIALOG_CANCEL_BUTTON}) {
        if (auto button = getButton(tag)) {
            // True when the button and the index mean the same side: for the Cancel tag with the
            // Cancel index both comparisons are false, and false == false lights it. This way the
            // tags and the focus values need not be the same numbers.
            const bool focused = (tag == DIALOG_OK_BUTTON) == (index == kFocusOk);
            button->setNormalImage(Sprite::createWithSpriteFrameName(focused ? dialog_kit::kButtonFocused
                                                                             : dialog_kit::kButtonUnfocused));
        }
    }
}

// In a one-button box the focus never leaves OK, so this runs the OK handler there.
void DialogLayer::activateFocused() {
    callOrRemove(focusIndex_ == kFocusOk ? okEvent_ : cancelEvent_);
}

// Runs on key release, through the listener set in buildMessage(). The handler called may take the
// box down, so nothing here touches the box after callOrRemove().
void DialogLayer::onMessageKey(KeyCode key) {
    switch (key) {
        case KeyCode::Back:
            // Back means cancel whatever the focus is, in the one-button box too. Without a cancel
            // handler it just removes the box.
            callOrRemove(cancelEvent_);
            break;
        case KeyCode::Left:
            // The focus stops at the ends and does not wrap: Left on OK and Right on Cancel change
            // nothing.
            if (twoButtons() && focusIndex_ == kFocusCancel) setFocus(kFocusOk);
            break;
        case KeyCode::Right:
            if (twoButtons() && focusIndex_ == kFocusOk) setFocus(kFocusCancel);
            break;
        case KeyCode::Center:
            activateFocused();
            break;
        default:  // Up, Down and any other key change nothing
            break;
    }
}

// The accrued-gold box gives its button text the same tag, so this relabels that one as well. Only
// the text changes; the button keeps its size and handler.
void DialogLayer::setOkButtonStr(const std::string& text) {
    if (auto label = getLabel(DIALOG_OK_BUTTON_FONT)) {
        label->setString(text);
    }
}

// Only the two-button style creates this label, so on an OK-only box the call has no effect.
void DialogLayer::setCancleButtonStr(const std::string& text) {
    if (auto label = getLabel(DIALOG_CANCEL_BUTTON_FONT)) {
        label->setString(text);
    }
}

}  // namespace velmora
