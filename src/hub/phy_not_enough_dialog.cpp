#include "hub/phy_not_enough_dialog.h"

#include <cstdio>
#include <string>

#include "dialogs/dialog_ok_cancel_layer.h"
#include "engine/sprite.h"
#include "host/data_point.h"
#include "model/global_data.h"

namespace velmora::hub {
namespace {

constexpr const char* kTitle = "补充体力";
constexpr const char* kGoldEnoughText = "体力不足，至少5体力才能继续!\n 1 次补充20体力值需要%d金\n币。";
constexpr const char* kGoldShortText =
    "体力不足，至少5体力才能继续!\n 1 次补充20体力值需要%d金\n币,您的金币不够哦~，是否购买金\n币？";
// Layout on the 560-point frame, from the screen centre: the longer message (four lines at
// 48 points) sits between the title and the two choices, which sit low in the frame.
constexpr float kMessageLift = 52.0f;
constexpr float kOkDrop = 112.0f;
constexpr float kCancelDrop = 218.0f;
// Analytics of the stamina box: shown, bought, cancelled, for each variant.
constexpr int kAnalyticsStamina = 12;
constexpr int kShownGoldEnough = 1;
constexpr int kShownGoldShort = 5;
constexpr int kCancelledGoldEnough = 4;
constexpr int kCancelledGoldShort = 6;

std::string messageFor(bool goldEnough, int price) {
    char text[256];
    std::snprintf(text, sizeof text, goldEnough ? kGoldEnoughText : kGoldShortText, price);
    return text;
}

}  // namespace

int PhyNotEnoughDialog::priceForLevel(int level) {
    return level <= kFlatPriceUpToLevel ? kFlatPrice : kPricePerLevel * level;
}

PhyNotEnoughDialog::PhyNotEnoughDialog(bool goldEnough, int price, Handlers handlers)
    : goldEnough_(goldEnough), price_(price), handlers_(std::move(handlers)) {}

std::shared_ptr<PhyNotEnoughDialog> PhyNotEnoughDialog::createDialog(bool goldEnough, int price, Handlers handlers) {
    auto dialog = std::make_shared<PhyNotEnoughDialog>(goldEnough, price, std::move(handlers));
    dialog->build();
    return dialog;
}

std::shared_ptr<PhyNotEnoughDialog> PhyNotEnoughDialog::createForProfile(const GlobalData& profile, Handlers handlers) {
    const int price = priceForLevel(profile.getCurLevel());
    const bool enough = profile.getPlayerGold() >= price;
    DataPoint().uploadAnalysisTwoPara(kAnalyticsStamina, enough ? kShownGoldEnough : kShownGoldShort);
    return createDialog(enough, price, std::move(handlers));
}

void PhyNotEnoughDialog::build() {
    // The kit's two-choice box carries the darkening, the frame, the stacked choices and
    // the keys; this box gives it the stamina texts and decides what the choices do.
    std::weak_ptr<PhyNotEnoughDialog> weak = std::static_pointer_cast<PhyNotEnoughDialog>(shared_from_this());
    box_ = DialogOkCancelLayer::createDialog(
        kTitle, messageFor(goldEnough_, price_), DialogOkCancelLayer::kKindBuy,
        [weak] {
            if (auto self = weak.lock()) self->confirm();
        },
        [weak] {
            if (auto self = weak.lock()) self->cancel();
        });
    addChild(box_);
    const Vec2 centre = box_->getDialogBg()->getPosition();
    auto place = [this](int tag, float y) {
        if (auto node = box_->getChildByTag(tag)) node->setPositionY(y);
    };
    place(DialogOkCancelLayer::kMessageTag, centre.y + kMessageLift);
    box_->getOkButton()->setPositionY(centre.y - kOkDrop);
    place(DialogOkCancelLayer::kOkLabelTag, centre.y - kOkDrop);
    box_->getCancelButton()->setPositionY(centre.y - kCancelDrop);
    place(DialogOkCancelLayer::kCancelLabelTag, centre.y - kCancelDrop);
}

void PhyNotEnoughDialog::confirm() {
    // The handlers may remove this box: keep it until they return.
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    if (goldEnough_) {
        if (handlers_.onBuy) handlers_.onBuy(price_);
    } else if (handlers_.onBuyGold) {
        handlers_.onBuyGold();
    }
}

void PhyNotEnoughDialog::cancel() {
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    DataPoint().uploadAnalysisTwoPara(kAnalyticsStamina, goldEnough_ ? kCancelledGoldEnough : kCancelledGoldShort);
    if (handlers_.onClose) handlers_.onClose();
}

}  // namespace velmora::hub
