// The result box, the settlement and the revive offer. Their layout follows the frames
// they stand on; all texts use the game's normal font except the settlement's title.
#include "battle/battle_boxes.h"

#include <cstdio>

#include "dialogs/dialog_constants.h"
#include "dialogs/screen_area.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "model/int_part.h"

namespace velmora::battle {

namespace {
constexpr const char* kWinFrame = "pass_pop_up_windows.png";
constexpr const char* kLossFrame = "game_overpop_up_windows.png";
constexpr const char* kSettlementFrame = "gameover_frame.png";
constexpr const char* kReviveFrame = "pop_windows_2_big.png";
constexpr const char* kBigGold = "big_gold.png";
constexpr const char* kStamina = "physical.png";
constexpr const char* kGold = "gold.png";
constexpr const char* kRing = "loading.png";
constexpr const char* kTakeText = "获取";
constexpr const char* kReviveText = "复活";
constexpr const char* kWonTitle = "闯关成功";
constexpr const char* kLostTitle = "闯关失败";
constexpr const char* kReviveOffer = "真幸运，您有一次复活机会";
constexpr const char* kReviveShort = "复活金币不足，是否购买金币？";

// Offsets from the screen centre, with y growing upwards: a lift or right is added, a drop or left
// is taken off.
constexpr float kResultTextSize = 48;
constexpr float kResultTextLift = 100;
constexpr float kResultGoldLeft = 70;
constexpr float kResultAmountRight = 50;
constexpr float kResultButtonDrop = 150;
constexpr float kSettlementTitleSize = 60;
constexpr float kSettlementLineGap = 5;
constexpr float kSettlementLossGap = 10;
constexpr float kReviveTextSize = 48;
// Wide enough that the longer message ("复活金币不足，是否购买金币？") keeps to one line.
constexpr float kReviveWrap = 0.84f;
// Top to bottom under the frame's title band: the ring with the craft inside it, the
// message below the ring, the button. The ring is kept small enough that a two-line
// message still clears both the ring and the button.
constexpr float kReviveRingLift = 78;
// This scale also goes into the ring's bottom edge, from which the message hangs, so changing it
// moves the text as well.
constexpr float kReviveRingScale = 1.0f;
constexpr float kRevivePlaneScale = 0.8f;
constexpr float kReviveTextGap = 18;
constexpr float kReviveButtonDrop = 180;
// On the button: "复活" on the left, the price in the middle, the coin on the right.
constexpr float kRevivePriceLabelLeft = 78;
constexpr float kRevivePriceRight = 12;
constexpr float kRevivePriceGoldRight = 112;
constexpr int kPictureZOrder = 1;

// The cast to long long makes to_string print no decimals: 1250.0 becomes "1250".
std::string goldText(double gold) { return std::to_string(static_cast<long long>(getIntPart(gold))); }
}  // namespace

std::shared_ptr<BattleBox> BattleBox::createDoubleDialogNew(bool won, double gold, const std::string& text,
                                                            Handler onKey, Handler onTake) {
    // As in the other two factories, the shared pointer must exist before the build step, because
    // that calls shared_from_this, which fails for an object no shared pointer owns.
    std::shared_ptr<BattleBox> box(new BattleBox());
    box->role_ = Role::Result;
    box->onKey_ = std::move(onKey);
    box->onTake_ = std::move(onTake);
    box->buildResult(won, gold, text);
    return box;
}

void BattleBox::buildResult(bool won, double gold, const std::string& text) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    addFrame(won ? kWinFrame : kLossFrame, screen.centre());
    addText(text, dialog_kit::kNormalFont, kResultTextSize, Vec2(cx, cy + kResultTextLift), kMessageTag);
    auto picture = Sprite::createWithSpriteFrameName(kBigGold);
    picture->setPosition(cx - kResultGoldLeft, cy);
    addChild(picture, kPictureZOrder);
    addText(" X " + goldText(gold), dialog_kit::kNormalFont, kResultTextSize, Vec2(cx + kResultAmountRight, cy),
            kAmountTag);
    auto button = Sprite::createWithSpriteFrameName(dialog_kit::kButtonFocused);
    button->setPosition(cx, cy - kResultButtonDrop);
    addChild(button, kPictureZOrder);
    addText(kTakeText, dialog_kit::kNormalFont, kResultTextSize, button->getPosition(), kButtonTextTag);

    // A weak pointer, so that the key handler does not itself keep the box alive.
    std::weak_ptr<BattleBox> weak = std::static_pointer_cast<BattleBox>(shared_from_this());
    takeKeys([weak](KeyCode key) {
        auto box = weak.lock();
        if (!box) return;
        const std::shared_ptr<Node> keepAlive = box;
        // Runs for each key, before the key is looked at. The locked pointer keeps the box whole
        // for the next line should onKey_ take it off the screen.
        if (box->onKey_) box->onKey_();
        // Back takes the reward just as Center does, so the keys offer no way to refuse it.
        if (key == KeyCode::Back || key == KeyCode::Center) box->callOrRemove(box->onTake_);
    });
    // Left by keys only: a tap anywhere does nothing.
    ProcessTouchEvent();
}

std::shared_ptr<BattleBox> BattleBox::createSettlementLayerNew(double gold, int stamina, bool won, Handler onKey) {
    std::shared_ptr<BattleBox> box(new BattleBox());
    box->role_ = Role::Settlement;
    box->onKey_ = std::move(onKey);
    box->buildSettlement(gold, stamina, won);
    return box;
}

void BattleBox::buildSettlement(double gold, int stamina, bool won) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    addFrame(kSettlementFrame, screen.centre());
    // This sprite only measures: its height sets the font size of the amounts and the line
    // spacing. With g at 60 a win puts the title at cy + 65, the gold at cy and the stamina at cy
    // - 65; a loss puts the title at cy + 40 and the gold at cy - 40.
    const float g = Sprite::createWithSpriteFrameName(kBigGold)->getContentSize().height;
    // A line of a picture and " X n", as tall as the picture, centred on cx.
    const auto line = [&](const char* pictureName, const std::string& amount, float y, int tag) {
        auto picture = Sprite::createWithSpriteFrameName(pictureName);
        auto label = addText(" X " + amount, dialog_kit::kSystemFont, g, Vec2(cx, y), tag);
        // The label's width is known only once it exists, so it is added at cx and then moved. A
        // picture 60 wide and a label 100 wide take 160 from cx - 80, which centres the picture at
        // cx - 50 and the label at cx + 30.
        const float width = picture->getContentSize().width + label->getContentSize().width;
        const float left = cx - width / 2;
        picture->setPosition(left + picture->getContentSize().width / 2, y);
        addChild(picture, kPictureZOrder);
        label->setPositionX(left + picture->getContentSize().width + label->getContentSize().width / 2);
    };
    // A loss shows no stamina line, whatever stamina was passed in.
    if (won) {
        addText(kWonTitle, dialog_kit::kSystemFont, kSettlementTitleSize, Vec2(cx, cy + g + kSettlementLineGap),
                kTitleTag);
        line(kBigGold, goldText(gold), cy, kAmountTag);
        line(kStamina, std::to_string(stamina), cy - g - kSettlementLineGap, kPriceTag);
    } else {
        addText(kLostTitle, dialog_kit::kSystemFont, kSettlementTitleSize,
                Vec2(cx, cy + g / 2 + kSettlementLossGap), kTitleTag);
        line(kBigGold, goldText(gold), cy - g / 2 - kSettlementLossGap, kAmountTag);
    }
    std::weak_ptr<BattleBox> weak = std::static_pointer_cast<BattleBox>(shared_from_this());
    takeKeys([weak](KeyCode) {
        // Any key will do, but the box does not close itself: that is left to onKey_, and without
        // a handler the key does nothing.
        if (auto box = weak.lock(); box && box->onKey_) box->onKey_();
    });
}

std::shared_ptr<BattleBox> BattleBox::createReviveDialogNew(Handler onGiveUp, bool goldEnough, int planeKind,
                                                            int price, Handler onTake) {
    std::shared_ptr<BattleBox> box(new BattleBox());
    box->role_ = Role::Revive;
    box->onGiveUp_ = std::move(onGiveUp);
    box->onTake_ = std::move(onTake);
    box->buildRevive(goldEnough, planeKind, price);
    return box;
}

void BattleBox::buildRevive(bool goldEnough, int planeKind, int price) {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    const float cx = screen.cx();
    const float cy = screen.cy();
    const Size frame = addFrame(kReviveFrame, screen.centre())->getContentSize();

    reviveRing_ = ProgressTimer::create(Sprite::createWithSpriteFrameName(kRing));
    reviveRing_->setType(ProgressTimer::Type::Radial);
    reviveRing_->setReverseDirection(true);
    // Starts full; updateReviveDialogNew drains it as the time runs.
    reviveRing_->setPercentage(100);
    reviveRing_->setScale(kReviveRingScale);
    reviveRing_->setPosition(cx, cy + kReviveRingLift);
    addChild(reviveRing_, kPictureZOrder);
    char planeName[32];
    // Pads to two digits, so kind 3 gives plane03normal.png. Even the longest int, 11 characters,
    // makes 26 plus the closing zero, which fits in 32.
    std::snprintf(planeName, sizeof planeName, "plane%02dnormal.png", planeKind);
    auto plane = Sprite::createWithSpriteFrameName(planeName);
    plane->setScale(kRevivePlaneScale);
    plane->setPosition(cx, cy + kReviveRingLift);
    addChild(plane, kPictureZOrder + 1);

    // The message hangs below the ring, however many lines it wraps to.
    auto message = addText(goldEnough ? kReviveOffer : kReviveShort, dialog_kit::kNormalFont, kReviveTextSize,
                           Vec2(cx, cy), kMessageTag);
    // Wrapping changes the height, so the width must be set before the height is read below; the
    // position given above is only provisional.
    message->setWidth(kReviveWrap * frame.width);
    message->setAlignment(TextHAlignment::Center);
    // With a ring 100 high the bottom edge is at cy + 28; a message 48 high then has its centre at
    // cy - 14, which leaves the gap of 18 between them.
    const float ringBottom = cy + kReviveRingLift - reviveRing_->getContentSize().height * kReviveRingScale / 2;
    message->setPositionY(ringBottom - kReviveTextGap - message->getContentSize().height / 2);

    const float buttonY = cy - kReviveButtonDrop;
    auto button = Sprite::createWithSpriteFrameName(dialog_kit::kButtonFocused);
    button->setPosition(cx, buttonY);
    addChild(button, kPictureZOrder);
    if (goldEnough) {
        addText(kReviveText, dialog_kit::kNormalFont, kReviveTextSize, Vec2(cx - kRevivePriceLabelLeft, buttonY),
                kButtonTextTag);
        auto gold = Sprite::createWithSpriteFrameName(kGold);
        gold->setPosition(cx + kRevivePriceGoldRight, buttonY);
        addChild(gold, kPictureZOrder + 1);
        // Text is placed by its centre, so the three leading spaces push the digits to the right,
        // away from the word.
        addText("   " + std::to_string(price), dialog_kit::kNormalFont, kReviveTextSize,
                Vec2(cx + kRevivePriceRight, buttonY), kPriceTag);
    } else {
        addText(kReviveText, dialog_kit::kNormalFont, kReviveTextSize, Vec2(cx, buttonY), kButtonTextTag);
    }

    std::weak_ptr<BattleBox> weak = std::static_pointer_cast<BattleBox>(shared_from_this());
    takeKeys([weak](KeyCode key) {
        auto box = weak.lock();
        // The offer is answered once. Back, Center or the timeout, whichever comes first, sets
        // this flag before its handler runs, so neither another key nor the countdown can answer
        // again.
        if (!box || box->countdownOver_) return;
        if (key == KeyCode::Back) {
            box->countdownOver_ = true;
            box->callOrRemove(box->onGiveUp_);
        } else if (key == KeyCode::Center) {
            box->countdownOver_ = true;
            // Runs whether or not the gold is enough, so onTake_ has to tell the two cases apart
            // itself; in the short one the message asks about buying gold.
            box->callOrRemove(box->onTake_);
        }
    });
    // Its countdown runs whether or not the battle is held.
    scheduleUpdate();
}

// The other two roles build no ring, so they report 0.
float BattleBox::ringPercent() const { return reviveRing_ ? reviveRing_->getPercentage() : 0; }

void BattleBox::update(float dt) {
    if (role_ == Role::Revive) updateReviveDialogNew(dt);
}

void BattleBox::updateReviveDialogNew(float dt) {
    if (countdownOver_) return;
    elapsed_ += dt;
    // The share of time left: with a quarter of kReviveSeconds gone it is 75. Exactly 0 still
    // draws an empty ring; the first update past it ends the offer.
    const float percent = 100 - elapsed_ / kReviveSeconds * 100;
    if (percent < 0) {
        countdownOver_ = true;
        // Running out of time counts as giving up. The handler may take the box down, so nothing
        // after it touches the ring.
        callOrRemove(onGiveUp_);
        return;
    }
    reviveRing_->setPercentage(percent);
}

}  // namespace velmora::battle
