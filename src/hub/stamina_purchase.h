#pragma once
// Buying 20 stamina with gold from the stamina box: the purchase of "体力" at the box's
// price, then the grant of the 20 points ("buy phy"), each through the hub's request flow.
// The service takes the gold once and grants once: OK on the network-error box resends
// the failed step with its own body and request id; after a paid purchase whose grant
// failed, OK resends the grant, never the purchase. A purchase refused for another reason
// than gold (any code but 200 and 400) shows a tips box, as the hub's other purchases do:
// the same request would get the same answer. The battle does not start by itself:
// the player presses start again.
#include <functional>
#include <memory>
#include <string>

#include "hub/hub_request.h"

namespace velmora {
class Node;
}

namespace velmora::hub {

class StaminaPurchase {
public:
    static constexpr const char* kItem = "体力";
    static constexpr const char* kGrantRemark = "buy phy";
    static constexpr int kGrantPoints = 20;
    static constexpr float kSuccessBoxSeconds = 2.0f;
    static constexpr const char* kGoldShortTips = "You gold are not enough to buy the weapon";
    static constexpr const char* kPurchaseRefusedTips = "购买失败，请稍后再试";

    struct Hooks {
        SendHubRequest send;
        std::function<void(int gold)> showGold;      // setGoldCountLabel
        std::function<void()> closeBox;              // hideLayer
        std::function<void(const std::string&)> showTips;  // showCommonTips
        // Adds the "恭喜获得" box above everything, without identifier.
        std::function<void(std::shared_ptr<Node>)> showAboveAll;
    };

    // doThisByPhyNotEnoughGoldEnoughDialog: buys at price, then grants.
    static void buy(const Hooks& hooks, int price);
    // startAddPhy: the grant alone.
    static void startAddPhy(const Hooks& hooks);
};

}  // namespace velmora::hub
