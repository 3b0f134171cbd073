#pragma once
// Collecting the accrued gold: the hub's collect dialog ("领取金币"), then the service adds
// the amount to the player's gold with the remark "auto add", through the hub's request
// flow. Only the service's answer empties the panel: on success the accrual starts again
// at that moment, with nothing gathered; a failure leaves the amount to be collected and
// the network-error box's OK sends the same collection again (same request id: credited
// once).
#include <functional>
#include <memory>

#include "hub/hub_request.h"

namespace velmora {
class DialogLayer;
}

namespace velmora::hub {

class AccruedGoldCollect {
public:
    static constexpr const char* kRemark = "auto add";

    struct Hooks {
        SendHubRequest send;
        std::function<void(int gold)> showGold;  // setGoldCountLabel
    };

    // The collect dialog for an amount (createGetAutoGoldDialog); its button, centre,
    // Enter and Back all run collect.
    static std::shared_ptr<DialogLayer> createDialog(int amount, std::function<void()> collect);
    // startGetAutoAddGold: false when nothing was sent.
    static bool startGetAutoAddGold(const Hooks& hooks, int amount);
};

}  // namespace velmora::hub
