// The small reward boxes: the accrued gold to collect, the gold bought and the stamina
// bought. The last two only show what was gained; their caller takes them down.
#include <string>

#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

namespace velmora {

namespace {
constexpr float kTitleBelowTop = 60.0f;      // accrued gold: title under the frame's top edge
constexpr float kMessageLift = 0.1f;         // accrued gold: message centre, share of frame height
constexpr float kMessageWrap = 0.6f;         // accrued gold: message width, share of frame width
constexpr float kCollectButtonDrop = 140.0f; // accrued gold: button below the centre
constexpr int kMenuZOrder = 1;

constexpr float kBoughtGoldFrameLift = 40.0f;  // bought gold: the frame sits just above the centre
constexpr float kBoughtGoldTitleSize = 52.0f;
constexpr float kBoughtGoldTitleMargin = 30.0f;  // between the frame's top edge and the title
constexpr float kBoughtGoldAmountSize = 60.0f;
constexpr float kBoughtGoldGap = 30.0f;  // each half of the line stands this far off the centre

constexpr float kBoughtStaminaTitleSize = 60.0f;
constexpr float kBoughtStaminaTitleGap = 35.0f;
}  // namespace

std::shared_ptr<DialogLayer> DialogLayer::createGetAutoGoldDialog(int count, Handler doubleEvent,
                                                                  Handler okEvent) {
    std::shared_ptr<DialogLayer> box(new DialogLayer());
    box->kind_ = Kind::AutoGold;
    box->style_ = DIALOAG_STYLE_OK;
    box->doubleEvent_ = std::move(doubleEvent);
    box->okEvent_ = std::move(okEvent);
    box->buildAutoGold(count);
    return box;
}

void DialogLayer::buildAutoGold(int count) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    const Size frame = addFrame(dialog_kit::kFrameDialog, screen.centre())->getContentSize();

    addText(dialog_kit::kAutoGoldTitle, dialog_kit::kNormalFont, MSGBOX_TITLE_FONT,
            Vec2(cx, cy + frame.height / 2 - kTitleBelowTop), kTitleTag);
    const std::string message = std::string(dialog_kit::kAutoGoldMessageHead) + std::to_string(count) +
                                dialog_kit::kAutoGoldMessageTail;
    auto text = addText(message, dialog_kit::kNormalFont, MSGBOX_CONTENT_FONET,
                        Vec2(cx, cy + kMessageLift * frame.height), kMessageTag);
    text->setWidth(kMessageWrap * frame.width);
    text->setAlignment(TextHAlignment::Center);

    menu_ = Menu::create();
    addChild(menu_, kMenuZOrder);
    std::weak_ptr<DialogLayer> weak = std::static_pointer_cast<DialogLayer>(shared_from_this());
    const Vec2 buttonAt(cx, cy - kCollectButtonDrop);
    addButton(DIALOG_OK_BUTTON, buttonAt, true, [weak] {
        if (auto box = weak.lock()) box->callOrRemove(box->okEvent_);
    });
    addText(dialog_kit::kAutoGoldButton, dialog_kit::kNormalFont, MSGBOX_BUTTON_FONT, buttonAt,
            DIALOG_OK_BUTTON_FONT);

    // Touches outside the button reach the screen, which closes the box when they land
    // outside its frame.
    takeKeys([weak](KeyCode key) {
        if (auto box = weak.lock()) box->onAutoGoldKey(key);
    });
}

void DialogLayer::onAutoGoldKey(KeyCode key) {
    if (key == KeyCode::Back || key == KeyCode::Center) {
        callOrRemove(okEvent_);
    }
}

std::shared_ptr<DialogLayer> DialogLayer::createBuyGoldSuccess(int count, Handler event) {
    std::shared_ptr<DialogLayer> box(new DialogLayer());
    box->kind_ = Kind::BoughtGold;
    box->okEvent_ = std::move(event);
    box->buildBoughtGold(count);
    return box;
}

void DialogLayer::buildBoughtGold(int count) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    auto frame = addFrame(dialog_kit::kFrameBoughtGold, Vec2(cx, screen.cy() + kBoughtGoldFrameLift));
    const Rect frameBox = frame->boundingBox();

    auto title = addText(dialog_kit::kBoughtGoldTitle, dialog_kit::kNormalFont, kBoughtGoldTitleSize,
                         Vec2(cx, frameBox.getMaxY()), kTitleTag);
    title->setPositionY(frameBox.getMaxY() - kBoughtGoldTitleMargin - title->getContentSize().height / 2);

    // The gold picture and its amount share the line below the title, one each side of cx.
    const float lineY = (title->boundingBox().getMinY() + frameBox.getMinY()) / 2;
    auto golds = Sprite::createWithSpriteFrameName(dialog_kit::kPictureGolds);
    const float half = golds->getContentSize().width / 2;
    golds->setAnchorPoint(Vec2(0.5f, 0.5f));
    golds->setPosition(cx - (kBoughtGoldGap + half), lineY);
    addChild(golds, 1);
    addText("X " + std::to_string(count), dialog_kit::kNormalFont, kBoughtGoldAmountSize,
            Vec2(cx + kBoughtGoldGap + half, lineY), kAmountTag);

    // It holds every key while it shows and does nothing with them.
    takeKeys([](KeyCode) {});
}

std::shared_ptr<DialogLayer> DialogLayer::createAddPhySuccessDialog() {
    std::shared_ptr<DialogLayer> box(new DialogLayer());
    box->kind_ = Kind::BoughtStamina;
    box->buildBoughtStamina();
    return box;
}

void DialogLayer::buildBoughtStamina() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    addFrame(dialog_kit::kFrameBoughtStamina, screen.centre());

    // The picture and " X 20" side by side, the pair centred on the screen centre; the text
    // is as tall as the picture.
    auto stamina = Sprite::createWithSpriteFrameName(dialog_kit::kPictureStamina);
    const Size picture = stamina->getContentSize();
    auto amount = addText(dialog_kit::kBoughtStaminaAmount, dialog_kit::kSystemFont, picture.height,
                          Vec2(cx, cy), kAmountTag);
    const float lineWidth = picture.width + amount->getContentSize().width;
    const float left = cx - lineWidth / 2;
    stamina->setAnchorPoint(Vec2(0.5f, 0.5f));
    stamina->setPosition(left + picture.width / 2, cy);
    addChild(stamina, 1);
    amount->setPositionX(left + picture.width + amount->getContentSize().width / 2);

    addText(dialog_kit::kBoughtStaminaTitle, dialog_kit::kSystemFont, kBoughtStaminaTitleSize,
            Vec2(cx, cy + picture.height + kBoughtStaminaTitleGap), kTitleTag);

    takeKeys([](KeyCode) {});
}

}  // namespace velmora
