// Stamina and accrued gold on the hub: the stamina timer started after the login or profile
// refresh and stopped before a battle, the stamina display, the stamina box with its
// purchase and its detour to the gold packages, the accrued-gold panel and its collection.
#include <memory>
#include <utility>

#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/node_owner.h"
#include "host/data_point.h"
#include "hub/accrued_gold_collect.h"
#include "hub/auto_add_gold_node.h"
#include "hub/main_layer.h"
#include "hub/phy_not_enough_dialog.h"
#include "hub/physical_manage.h"
#include "hub/stamina_display.h"
#include "hub/stamina_purchase.h"
#include "model/global_data.h"
#include "shop/gold_set_meal_layer.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "platform/log.h"

namespace velmora::hub {
namespace {

// Analytics: the gold packages offered for stamina.
constexpr int kAnalyticsBuyGold = 9;
constexpr int kBuyGoldForStamina = 3;
constexpr int kBuyGoldShown = 1;
constexpr const char* kStaminaDisplayKey = "MainLayer.staminaDisplay";
// The gold packages opened for stamina are source 3.
constexpr int kGoldPackagesForStamina = 3;

}  // namespace

SendHubRequest MainLayer::hubSender() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    return [weak](std::string name, RequestFlow::Send send, RequestFlow::OnAnswer onAnswer) {
        auto self = weak.lock();
        return self && self->sendRequest(std::move(name), std::move(send), std::move(onAnswer));
    };
}

// ---- the stamina timer (g_phyManager) and the display

void MainLayer::runPhysicalSchedule() {
    if (!g_phyManager) return;
    g_phyManager->runPhysicalSchedule();
    std::weak_ptr<MainLayer> weak = weakSelf();
    // Only while this hub is on show; in a battle the failure is dropped.
    g_phyManager->onRefreshFailed(ownerOf(this), [weak] {
        if (auto self = weak.lock()) self->offerStaminaRefreshRetry();
    });
}

void MainLayer::stopPhysicalSchedule() {
    if (g_phyManager) g_phyManager->stopPhysicalSchedule();
}

void MainLayer::offerStaminaRefreshRetry() {
    if (!flow_ || flow_->pending()) return;  // a box already open is not stacked
    hideLayer();
    // OK refreshes again; on success the profile and the timer already hold the answer.
    flow_->offerRetry(
        "stamina refresh", [](HttpRequest& r, HttpCallback done, bool) { r.startGetUserInfoRequest(std::move(done)); },
        {});
}

void MainLayer::startPhysicalTimer() {
    schedule([this](float) { updateAddTime(); }, 0, kStaminaDisplayKey);
    updateAddTime();
}

void MainLayer::updateAddTime() {
    if (!globalData || !g_phyManager || !staminaLabel_ || !countdownLabel_) return;
    hub::updateAddTime(*countdownLabel_, *staminaLabel_, *globalData, *g_phyManager);
}

// ---- the stamina box (1009 gold enough, 1010 gold short)

void MainLayer::showPhyNotEnoughTips() {
    if (!globalData) return;
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto box = PhyNotEnoughDialog::createForProfile(
        *globalData, {.onBuy =
                          [weak](int price) {
                              if (auto self = weak.lock()) self->doThisByPhyNotEnoughGoldEnoughDialog(price);
                          },
                      .onBuyGold =
                          [weak] {
                              if (auto self = weak.lock()) self->doThisByPhyGoldAllNotEnoughDialog();
                          },
                      .onClose =
                          [weak] {
                              if (auto self = weak.lock()) self->hideLayer();
                          }});
    const int id = box->identifier();
    if (!getChildByTag(id)) {
        box->setVisible(false);
        addHubChild(box, id, DIALOG_ZORDER);
    }
    showLayerByTag(id);
}

void MainLayer::doThisByPhyNotEnoughGoldEnoughDialog(int price) {
    std::weak_ptr<MainLayer> weak = weakSelf();
    StaminaPurchase::Hooks hooks;
    hooks.send = hubSender();
    hooks.showGold = [weak](int gold) {
        if (auto self = weak.lock()) self->setGoldCountLabel(gold);
    };
    hooks.closeBox = [weak] {
        if (auto self = weak.lock()) self->hideLayer();
    };
    hooks.showTips = [weak](const std::string& text) {
        if (auto self = weak.lock()) self->showCommonTips(text);
    };
    // Above everything, no identifier: it is never the open child.
    hooks.showAboveAll = [weak](std::shared_ptr<Node> box) {
        if (auto self = weak.lock()) self->addChild(std::move(box), DIALOG_ZORDER + 1);
    };
    StaminaPurchase::buy(hooks, price);
}

void MainLayer::doThisByPhyGoldAllNotEnoughDialog() {
    hideLayer();
    doThisByPhyNotEnoughDoBuyGold();
}

void MainLayer::doThisByPhyNotEnoughDoBuyGold() {
    DataPoint().uploadAnalysisThreePara(kAnalyticsBuyGold, kBuyGoldForStamina, kBuyGoldShown);
    showPhyNotEnoughGoldSetMealLayer();
}

// Gold packages opened from the stamina box (416, source 3): a purchase there closes them
// and shows the profile's gold, Back closes them; either way the hub is back with the focus
// on the start button, and the stamina box is not opened again.
void MainLayer::showPhyNotEnoughGoldSetMealLayer() {
    if (shownLayerTag() != kNoChild) hideLayer();
    if (!getChildByTag(LAYER_GOLD_SET_MEAL_STAMINA)) {
        std::weak_ptr<MainLayer> weak = weakSelf();
        GoldSetMealOutcome outcome;
        outcome.onEvent = [weak](int) {
            auto self = weak.lock();
            if (!self) return;
            self->hideLayer();
            if (globalData) self->setGoldCountLabel(globalData->getPlayerGold());
        };
        outcome.onBack = [weak] {
            if (auto self = weak.lock()) self->hideLayer();
        };
        auto screen = GoldSetMealLayer::createLayer(std::move(outcome), kGoldPackagesForStamina);
        screen->setVisible(false);
        addHubChild(screen, LAYER_GOLD_SET_MEAL_STAMINA, DIALOG_ZORDER);
    }
    showLayerByTag(LAYER_GOLD_SET_MEAL_STAMINA);
}

// ---- accrued gold

// The panel (made anew after each login or profile refresh): making it catches up the time
// since its last step, also the time the game was closed.
void MainLayer::createAutoAddGoldNode() {
    if (autoAddGoldNode_) autoAddGoldNode_->removeFromParent();
    autoAddGoldNode_ = AutoAddGoldNode::create();
    addChild(autoAddGoldNode_, 1);
    if (currentMenuType_ == MenuType::MAIN_LAYER_GET_COIN) autoAddGoldNode_->setFocus(true);
}

// The collect dialog (411), also with nothing gathered when opened by key.
void MainLayer::showAutoAddGoldTips() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto box = AccruedGoldCollect::createDialog(autoAddGoldCount_, [weak] {
        if (auto self = weak.lock()) self->dealAutoAddGoldTipsOK();
    });
    box->setVisible(false);
    addHubChild(box, LAYER_AUTO_GOLD_DIALOG, DIALOG_ZORDER);
    showLayerByTag(LAYER_AUTO_GOLD_DIALOG);
}

void MainLayer::dealAutoAddGoldTipsOK() { startGetAutoAddGold(autoAddGoldCount_); }

void MainLayer::startGetAutoAddGold(int amount) {
    std::weak_ptr<MainLayer> weak = weakSelf();
    AccruedGoldCollect::Hooks hooks;
    hooks.send = hubSender();
    hooks.showGold = [weak](int gold) {
        if (auto self = weak.lock()) self->setGoldCountLabel(gold);
    };
    AccruedGoldCollect::startGetAutoAddGold(hooks, amount);
}

}  // namespace velmora::hub
