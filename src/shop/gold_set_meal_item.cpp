#include "shop/gold_set_meal_item.h"

#include <string>

#include "dialogs/dialog_constants.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace velmora {

namespace {
constexpr const char* kBg = "setmeal_bg.png";
constexpr const char* kBgFocused = "setmeal_bg_fc.png";
constexpr const char* kBadge = "xsyh.png";
constexpr const char* kBuyText = "点击购买";
constexpr float kTitleBelowTop = 0.12f;   // title centre under the top edge, share of the card
constexpr float kGoldPictureLift = 0.2f;  // the gold picture above the centre, clear of "X n"
constexpr float kAmountDrop = 0.02f;      // "X n" just under the centre
constexpr float kGoodsDrop = 0.12f;
constexpr float kPriceDrop = 0.2f;
// The card's art has a dark panel behind the goods and price lines, ending this share of
// the card below its centre; its drawn edge ends a little inside the picture. The button
// sits midway between the two.
constexpr float kPanelBottomDrop = 0.30f;
constexpr float kDrawnBottomDrop = 0.48f;
constexpr float kAmountSize = 56;
constexpr float kTextSize = 40;
constexpr float kButtonTextSize = 42;

std::string titleFrame(int index, bool focused) {
    return "setmeal_" + std::to_string(index) + (focused ? "_fc.png" : "_ufc.png");
}
}  // namespace

float GoldSetMealItem::cardWidth() { return Sprite::createWithSpriteFrameName(kBg)->getContentSize().width; }

std::shared_ptr<GoldSetMealItem> GoldSetMealItem::create(Vec2 centre, int frameIndex, int gold, int price,
                                                         std::function<void()> callback, bool focused,
                                                         bool badge) {
    std::shared_ptr<GoldSetMealItem> item(new GoldSetMealItem());
    item->frameIndex_ = frameIndex;
    item->callback_ = std::move(callback);
    item->setPosition(centre);
    item->build(gold, price, badge);
    item->setFocus(focused);
    return item;
}

void GoldSetMealItem::build(int gold, int price, bool badge) {
    bg = Sprite::createWithSpriteFrameName(kBg);
    addChild(bg, 0);
    const Size card = bg->getContentSize();
    const float top = card.height / 2;
    title = Sprite::createWithSpriteFrameName(titleFrame(frameIndex_, false));
    title->setPosition(0, top - kTitleBelowTop * card.height);
    addChild(title, 1);
    auto picture = Sprite::createWithSpriteFrameName("setmeal_gold_" + std::to_string(frameIndex_) + ".png");
    picture->setPosition(0, kGoldPictureLift * card.height);
    addChild(picture, 1);
    auto amount = Label::createWithTTF("X " + std::to_string(gold), dialog_kit::kNormalFont, kAmountSize);
    amount->setPosition(0, -kAmountDrop * card.height);
    addChild(amount, 2);
    auto goods = Label::createWithTTF("商品：金币" + std::to_string(gold), dialog_kit::kNormalFont, kTextSize);
    goods->setPosition(0, -kGoodsDrop * card.height);
    addChild(goods, 2);
    // The price starts where the goods line starts.
    auto cost = Label::createWithTTF("价格：￥" + std::to_string(price) + ".00", dialog_kit::kNormalFont, kTextSize);
    cost->setAnchorPoint(Vec2(0, 0.5f));
    cost->setPosition(goods->boundingBox().getMinX(), -kPriceDrop * card.height);
    addChild(cost, 2);
    button = Sprite::createWithSpriteFrameName(dialog_kit::kButtonUnfocused);
    button->setPosition(0, -(kPanelBottomDrop + kDrawnBottomDrop) / 2 * card.height);
    addChild(button, 1);
    auto buy = Label::createWithTTF(kBuyText, dialog_kit::kNormalFont, kButtonTextSize);
    buy->setPosition(button->getPosition());
    addChild(buy, 2);
    if (badge) {
        auto corner = Sprite::createWithSpriteFrameName(kBadge);
        const Size size = corner->getContentSize();
        corner->setPosition(card.width / 2 - size.width / 2, top - size.height / 2);
        addChild(corner, 3);
    }
}

void GoldSetMealItem::setFocus(bool focused) {
    focused_ = focused;
    bg->setSpriteFrame(focused ? kBgFocused : kBg);
    title->setSpriteFrame(titleFrame(frameIndex_, focused));
    button->setSpriteFrame(focused ? dialog_kit::kButtonFocused : dialog_kit::kButtonUnfocused);
}

Rect GoldSetMealItem::cardBox() const {
    const Rect local = bg->boundingBox();
    return Rect(local.origin + getPosition(), local.size);
}

}  // namespace velmora
