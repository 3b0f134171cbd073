/*
 * Buys stamina in two requests, one after the other: the first pays with gold, and only when it is
 * accepted does the second ask for the points. Both go through hooks.send, which gets a name, a
 * function that starts the request and one that takes the answer. New gold and stamina figures are
 * stored in the profile as the answers come in.
 */
#include "hub/stamina_purchase.h"

#include <utility>

#include "dialogs/dialog_layer.h"
#include "engine/actions.h"
#include "host/data_point.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "platform/log.h"

namespace velmora::hub {
namespace {

constexpr int kAnalyticsStamina = 12;
constexpr int kAnalyticsBuying = 2;
constexpr int kAnalyticsGranted = 3;

}  // namespace

void StaminaPurchase::buy(const Hooks& hooks, int price) {
    DataPoint().uploadAnalysisTwoPara(kAnalyticsStamina, kAnalyticsBuying);
    hooks.send(
        "stamina purchase",
        [price](HttpRequest& r, HttpCallback done, bool again) {
            r.startBuyPropRequest(kItem, price, 1, std::move(done), again);
        },
        [hooks](const HttpResult& result) {
            // Both refusals return before the gold is touched and leave the purchase box open.
            if (result.code == kServiceCodeRefused) {
                if (hooks.showTips) hooks.showTips(kGoldShortTips);
                return;
            }
            // Any other refusal would come back the same to the same request: no retry box.
            if (result.code != kServiceCodeOk) {
                log::warn("StaminaPurchase: the purchase was answered with code " + std::to_string(result.code));
                if (hooks.showTips) hooks.showTips(kPurchaseRefusedTips);
                return;
            }
            // An accepted purchase without a figure keeps the profile's gold, or 0 when there is
            // no profile.
            const int gold = result.data.value_or(globalData ? globalData->getPlayerGold() : 0);
            g_lastGoldCount = gold;
            if (globalData) globalData->savePlayerGold(gold);
            if (hooks.showGold) hooks.showGold(gold);
            if (hooks.closeBox) hooks.closeBox();
            startAddPhy(hooks);
        });
}

void StaminaPurchase::startAddPhy(const Hooks& hooks) {
    hooks.send(
        "stamina grant",
        [](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddPhyRequest(kGrantPoints, kGrantRemark, std::move(done), again);
        },
        [hooks](const HttpResult& result) {
            DataPoint().uploadAnalysisTwoPara(kAnalyticsStamina, kAnalyticsGranted);
            // An answer without a figure leaves the stored stamina as it was.
            if (globalData && result.data) globalData->savePlayerAP(*result.data);
            if (!hooks.showAboveAll) return;
            auto box = DialogLayer::createAddPhySuccessDialog();
            hooks.showAboveAll(box);
            // The box takes itself off the screen after the delay, so nothing here has to keep
            // hold of it.
            box->runAction(Sequence::create({DelayTime::create(kSuccessBoxSeconds), RemoveSelf::create()}));
        });
}

}  // namespace velmora::hub
