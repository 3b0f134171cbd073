/*
 * Builds the card of one sign-in day from sprite frames and labels. The factory stores the day and
 * hands over to a single layout pass, which sizes the card from its background and places the rest
 * as shares of that size. Day and today choose the artwork, and the state then decides which mark
 * goes on top.
 */
#include "shop/sign_day_item.h"

#include "engine/label.h"
#include "engine/sprite.h"
#include "model/process_state.h"

namespace velmora {
namespace {

constexpr const char* kFont = "fonts/NormalFont.ttf";
constexpr int kChestDay = 7;
constexpr float kChestScale = 0.85f;
constexpr float kAmountSize = 36.0f;
constexpr float kWaitingSize = 32.0f;
constexpr Color4B kAmountColor{255, 221, 87, 255};
constexpr Color4B kWaitingColor{200, 200, 200, 255};
// Inside the card, as shares of its size from the bottom-left corner.
constexpr float kCornerInset = 0.06f;
constexpr float kPictureY = 0.56f;
constexpr float kAmountY = 0.3f;
constexpr float kBottomMarkY = 0.12f;
constexpr float kChestY = 0.58f;
constexpr float kChestTextY = 0.32f;

// Drawing order within the card: higher values lie on top, so a mark covers the picture and texts.
enum Z { kBackground, kContent, kOverlay };

}  // namespace

std::shared_ptr<SignDayItem> SignDayItem::create(int day, int state, Vec2 centre, int today, int gold) {
    auto item = std::make_shared<SignDayItem>();
    // Must come before build(), which reads day_ to choose the frames and to compare with today.
    item->day_ = day;
    item->build(state, centre, today, gold);
    return item;
}

void SignDayItem::build(int state, Vec2 centre, int today, int gold) {
    isToday_ = day_ == today;
    const bool chest = day_ == kChestDay;
    if (chest) backgroundFrame_ = isToday_ ? "sign_day7_bg_fc.png" : "sign_day7_bg.png";
    else backgroundFrame_ = isToday_ ? "sign_bg_fc.png" : "sign_bg.png";
    auto bg = Sprite::createWithSpriteFrameName(backgroundFrame_);
    const Size size = bg->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(centre);
    // With its bottom-left corner as anchor and no position set, the background fills the card
    // from (0, 0) to size, the space the shares below are measured in.
    bg->setAnchorPoint({0, 0});
    addChild(bg, kBackground);

    cornerFrame_ = isToday_ ? "sign_today.png" : "day_" + std::to_string(day_) + ".png";
    auto corner = Sprite::createWithSpriteFrameName(cornerFrame_);
    corner->setAnchorPoint({0, 1});
    // Both insets are 6% of the width, so the gap is equal at the left and the top: a 200 by 300
    // card gives x = 12 and y = 300 * (1 - 0.04) = 288.
    corner->setPosition(size.width * kCornerInset, size.height * (1 - kCornerInset * size.width / size.height));
    addChild(corner, kContent);

    // The chest card shows a fixed text and ignores gold; the other days show their own picture
    // and the amount.
    if (chest) {
        auto box = Sprite::createWithSpriteFrameName("sign_box.png");
        box->setScale(kChestScale);
        box->setPosition(size.width / 2, size.height * kChestY);
        addChild(box, kContent);
        chestLabel_ = Label::createWithTTF("惊喜金币宝箱", kFont, kAmountSize);
        chestLabel_->setTextColor(kAmountColor);
        chestLabel_->setPosition(size.width / 2, size.height * kChestTextY);
        addChild(chestLabel_, kContent);
    } else {
        auto picture = Sprite::createWithSpriteFrameName("gold_day_" + std::to_string(day_) + ".png");
        picture->setPosition(size.width / 2, size.height * kPictureY);
        addChild(picture, kContent);
        amount_ = Label::createWithTTF("X " + std::to_string(gold), kFont, kAmountSize);
        amount_->setTextColor(kAmountColor);
        amount_->setPosition(size.width / 2, size.height * kAmountY);
        addChild(amount_, kContent);
    }

    // The state is tested before the day, so today's card, once signed, shows the claimed mark and
    // not the prompt to claim.
    if (state == SIGN_STATE_SIGNED) {
        mark_ = Mark::Claimed;
        markSprite_ = Sprite::createWithSpriteFrameName(chest ? "day7_signed_bg.png" : "signed_bg.png");
    } else if (state == SIGN_STATE_LOST) {
        mark_ = Mark::Missed;
        markSprite_ = Sprite::createWithSpriteFrameName("unsigned_bg.png");
    } else if (isToday_) {
        mark_ = Mark::ClaimToday;
        markSprite_ = Sprite::createWithSpriteFrameName("sign_click.png");
        markSprite_->setPosition(size.width / 2, size.height * kBottomMarkY);
        addChild(markSprite_, kOverlay);
        // Leaves early because the prompt already has its place near the bottom; the shared lines
        // at the end would centre it and add it a second time.
        return;
    } else {
        mark_ = Mark::Waiting;
        auto waiting = Label::createWithTTF("待签到", kFont, kWaitingSize);
        waiting->setTextColor(kWaitingColor);
        waiting->setPosition(size.width / 2, size.height * kBottomMarkY);
        addChild(waiting, kOverlay);
        // This branch leaves markSprite_ unassigned, so it must not reach the lines below that use
        // it.
        return;
    }
    // The claimed and missed overlays lie over the whole card.
    markSprite_->setPosition(size.width / 2, size.height / 2);
    addChild(markSprite_, kOverlay);
}

}  // namespace velmora
