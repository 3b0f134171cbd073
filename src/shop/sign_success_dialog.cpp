/*
 * Lays out the success box around a point slightly above the screen's centre and reports its
 * dismissal. The button and the keys both end in answer, which runs the callback and leaves the
 * box in place, so the callback's owner has to remove it.
 */
#include "shop/sign_success_dialog.h"

#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

namespace velmora {
namespace {

constexpr const char* kPanel = "arms_bg.png";
constexpr const char* kGolds = "golds.png";
constexpr const char* kOkButton = "bt_ok_fc.png";
constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr float kTitleSize = 60.0f;
constexpr float kAmountSize = 60.0f;
// The panel is a wide band: the title in its upper half, the gold in its lower half and the
// button just under it, the whole group centred on the screen.
constexpr float kPanelLift = 50.0f;
constexpr float kTitleLift = 0.24f;
constexpr float kGoldDrop = 0.14f;
constexpr float kButtonGap = 20.0f;
constexpr float kGapBesidePicture = 30.0f;

}  // namespace

std::shared_ptr<SignSuccessDialog> SignSuccessDialog::create(int gold, std::function<void(int)> callback) {
    std::shared_ptr<SignSuccessDialog> box(new SignSuccessDialog());
    box->callback_ = std::move(callback);
    box->build(gold);
    return box;
}

void SignSuccessDialog::build(int gold) {
    const Vec2 screen = dialog_kit::ScreenArea::current().centre();
    const Vec2 c(screen.x, screen.y + kPanelLift);
    const Size panel = addFrame(kPanel, c)->getContentSize();
    addText(kTitle, kFont, kTitleSize, Vec2(c.x, c.y + kTitleLift * panel.height), kTitleTag);
    auto golds = Sprite::createWithSpriteFrameName(kGolds);
    const float pictureWidth = golds->getContentSize().width;
    const float goldY = c.y - kGoldDrop * panel.height;
    // The picture's right edge ends 30 left of the centre line and the amount starts 30 right of
    // it. A picture 100 wide is therefore centred at c.x - 80.
    golds->setPosition(c.x - kGapBesidePicture - pictureWidth / 2, goldY);
    addChild(golds, 1);
    auto amount = addText("X " + std::to_string(gold), kFont, kAmountSize, Vec2(c.x + kGapBesidePicture, goldY), kAmountTag);
    // Anchored at its left middle, the amount grows to the right with more digits and does not run
    // into the picture.
    amount->setAnchorPoint(Vec2(0.0f, 0.5f));

    std::weak_ptr<SignSuccessDialog> weak = std::static_pointer_cast<SignSuccessDialog>(shared_from_this());
    auto menu = Menu::create();
    addChild(menu, 1);
    ok_ = MenuItemSprite::create(Sprite::createWithSpriteFrameName(kOkButton), nullptr, [weak](MenuItem*) {
        if (auto self = weak.lock()) self->answer();
    });
    // Positions are centres, so half the panel, the gap and half the button are taken off to put
    // the button wholly below the panel.
    ok_->setPosition(c.x, c.y - panel.height / 2 - kButtonGap - ok_->getContentSize().height / 2);
    menu->addItem(ok_);
    takeKeys([weak](KeyCode key) {
        auto self = weak.lock();
        if (self && (key == KeyCode::Center || key == KeyCode::Back)) self->answer();
    });
    ProcessTouchEvent();
}

void SignSuccessDialog::answer() {
    // The callback usually takes this box down; keep stops it from being destroyed while its own
    // callback_ is still running.
    auto keep = shared_from_this();
    if (callback_) callback_(SIGN_SUCCESS_DIALOG_OK);
}

}  // namespace velmora
