#pragma once
// The stamina box "补充体力": shown when a battle cannot start for want of 5 stamina. It
// offers 20 points for the level's price (1000 gold up to level 10, else 120 x level); in
// its gold-short variant it offers the gold packages instead. "确定" above "取消", any arrow
// swaps the focus, which starts on "确定"; it takes every key and no touch. It hands the
// choice to the hub's handlers and never takes itself down.
//
//   auto box = PhyNotEnoughDialog::createForProfile(*globalData, {
//       .onBuy = [this](int price) { doThisByPhyNotEnoughGoldEnoughDialog(price); },
//       .onBuyGold = [this] { doThisByPhyGoldAllNotEnoughDialog(); },
//       .onClose = [this] { hideLayer(); }});
//   addHubChild(box, box->identifier(), DIALOG_ZORDER);   // 1009 or 1010
#include <functional>
#include <memory>

#include "engine/layer.h"

namespace velmora {
class DialogOkCancelLayer;
class GlobalData;
}  // namespace velmora

namespace velmora::hub {

class PhyNotEnoughDialog : public Layer {
public:
    // The hub's identifiers of the two variants.
    static constexpr int kGoldEnoughId = 1009;
    static constexpr int kGoldShortId = 1010;
    static constexpr int kPoints = 20;
    static constexpr int kFlatPriceUpToLevel = 10;
    static constexpr int kFlatPrice = 1000;
    static constexpr int kPricePerLevel = 120;

    struct Handlers {
        std::function<void(int price)> onBuy;  // "确定" with gold enough
        std::function<void()> onBuyGold;       // "确定" with gold short: the gold packages
        std::function<void()> onClose;         // "取消" and Back: the hub closes the box
    };

    // The price of 20 points at a level.
    static int priceForLevel(int level);
    // The box for one variant.
    static std::shared_ptr<PhyNotEnoughDialog> createDialog(bool goldEnough, int price, Handlers handlers);
    // The variant the profile calls for, at its level's price; sends the analytics point
    // of the box being shown, (12, 1) or (12, 5).
    static std::shared_ptr<PhyNotEnoughDialog> createForProfile(const GlobalData& profile, Handlers handlers);

    bool goldEnough() const { return goldEnough_; }
    int price() const { return price_; }
    int identifier() const { return goldEnough_ ? kGoldEnoughId : kGoldShortId; }
    const std::shared_ptr<DialogOkCancelLayer>& box() const { return box_; }

    PhyNotEnoughDialog(bool goldEnough, int price, Handlers handlers);

private:
    void build();
    void confirm();
    void cancel();

    bool goldEnough_;
    int price_;
    Handlers handlers_;
    std::shared_ptr<DialogOkCancelLayer> box_;
};

}  // namespace velmora::hub
