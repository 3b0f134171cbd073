/*
 * Builds a static picture of the accrued gold, with no update step of its own. The creation call
 * makes the object and then builds its sprites, and both the focus change and the bounds query use
 * the background made there, so neither may run on an object that was not built.
 */
#include "hub/accrued_gold_placeholder.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "hub/hub_constants.h"
#include "model/process_state.h"

namespace velmora::hub {
namespace {

constexpr const char* kPanel = "coin_backgroung.png";
constexpr const char* kPanelFocused = "coin_backgroung_fc.png";
constexpr const char* kCoin = "cion.png";
constexpr float kCoinScale = 1.8f;
constexpr float kAmountSize = 30.0f;

}  // namespace

std::shared_ptr<AccruedGoldPlaceholder> AccruedGoldPlaceholder::create() {
    auto panel = std::make_shared<AccruedGoldPlaceholder>();
    panel->build();
    return panel;
}

void AccruedGoldPlaceholder::build() {
    Size visible = Director::current() ? Director::current()->getVisibleSize() : Size(1920, 1080);
    Vec2 origin = Director::current() ? Director::current()->getVisibleOrigin() : Vec2();
    bg_ = Sprite::createWithSpriteFrameName(kPanel);
    const Size size = bg_->getContentSize();
    // Sprites are placed by their centre, hence the half width: on a 1920-wide screen with origin
    // 0, a 200-wide panel is centred at 1920 - 10 - 100 = 1810.
    bg_->setPosition(origin.x + visible.width - kEdgeGap - size.width / 2, origin.y + visible.height / 2);
    addChild(bg_);
    auto coin = Sprite::createWithSpriteFrameName(kCoin);
    coin->setScale(kCoinScale);
    coin->setPosition(size.width / 2, size.height / 2);
    bg_->addChild(coin);
    // The amount is read once here, so later changes of g_goldGotCount do not reach this label.
    amount_ = Label::createWithTTF(std::to_string(g_goldGotCount), kNormalFont, kAmountSize);
    amount_->setPosition(size.width / 2, size.height * 0.85f);
    bg_->addChild(amount_);
}

void AccruedGoldPlaceholder::setFocus(bool focused) {
    focused_ = focused;
    bg_->setSpriteFrame(focused ? kPanelFocused : kPanel);
}

Rect AccruedGoldPlaceholder::getBoundSize() const { return bg_->boundingBox(); }

}  // namespace velmora::hub
