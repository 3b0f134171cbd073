#include "hub/accrued_gold_collect.h"

#include <utility>

#include "dialogs/dialog_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"

namespace velmora::hub {

std::shared_ptr<DialogLayer> AccruedGoldCollect::createDialog(int amount, std::function<void()> collect) {
    return DialogLayer::createGetAutoGoldDialog(amount, nullptr, std::move(collect));
}

bool AccruedGoldCollect::startGetAutoAddGold(const Hooks& hooks, int amount) {
    // The hub's gold counter counts up from the gold shown before.
    if (globalData) g_lastGoldCount = globalData->getPlayerGold();
    return hooks.send(
        "accrued gold",
        [amount](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddGoldRequest(amount, kRemark, std::move(done), again);
        },
        [hooks](const HttpResult& result) {
            if (!globalData) return;
            g_goldAddTime = globalData->clock().nowSeconds();
            g_goldGotCount = 0;
            // One write: the new gold and the emptied panel are stored together.
            const int gold = result.data.value_or(globalData->getPlayerGold());
            globalData->savePlayerGold(gold);
            if (hooks.showGold) hooks.showGold(gold);
        });
}

}  // namespace velmora::hub
