// The screens and panels of the hub that other parts of the game build, and the way back
// from them. Each function below is the one place its screen plugs in: until the screen
// exists it stands in with the least that keeps the hub usable (hub/README.md tells what
// replaces each one).
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "host/data_point.h"
#include "hub/accrued_gold_placeholder.h"
#include "hub/focus_graph.h"
#include "hub/main_layer.h"
#include "hub/side_bar_placeholder.h"
#include "model/global_data.h"
#include "platform/log.h"
#include "scenes/scene_flow.h"
#include "shop/gold_set_meal_layer.h"

namespace velmora::hub {
namespace {

// Analytics: the player confirmed leaving the game.
constexpr int kAnalyticsExitConfirmed = 2;
constexpr const char* kExitQuestion = "真的要退出游戏吗？";
constexpr const char* kStaminaShort = "体力不足，每局游戏需要5点体力";
// The gold packages' source when a sub-weapon purchase is short of gold.
constexpr int kGoldPackagesFromWeapon = 1;

}  // namespace

// ---- panels made with the screen

// The side bar (206). Placeholder: SideBarPlaceholder.
void MainLayer::createSideBar() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto bar = SideBarPlaceholder::create([weak](int index) {
        if (auto self = weak.lock()) self->dealSideBarEvent(index);
    });
    addHubChild(bar, LAYER_SIDE_BAR, GAMEUI_ZORDER);
}

// The accrued-gold panel, made anew after each login or profile refresh. Placeholder:
// AccruedGoldPlaceholder (no accrual).
void MainLayer::createAutoAddGoldNode() {
    if (autoAddGoldNode_) autoAddGoldNode_->removeFromParent();
    autoAddGoldNode_ = AccruedGoldPlaceholder::create();
    addChild(autoAddGoldNode_, 1);
    if (currentMenuType_ == MenuType::MAIN_LAYER_GET_COIN) autoAddGoldNode_->setFocus(true);
}

// The collect dialog (411). Placeholder: the kit's dialog, whose button only closes it.
void MainLayer::showAutoAddGoldTips() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto box = DialogLayer::createGetAutoGoldDialog(autoAddGoldCount_, nullptr, [weak] {
        log::info("MainLayer: collecting accrued gold is not built yet");
        if (auto self = weak.lock()) self->hideLayer();
    });
    box->setVisible(false);
    addHubChild(box, LAYER_AUTO_GOLD_DIALOG, DIALOG_ZORDER);
    showLayerByTag(LAYER_AUTO_GOLD_DIALOG);
}

// ---- the stamina timer (g_phyManager)

void MainLayer::runPhysicalSchedule() { log::info("MainLayer: runPhysicalSchedule (no stamina timer yet)"); }

void MainLayer::stopPhysicalSchedule() { log::info("MainLayer: stopPhysicalSchedule (no stamina timer yet)"); }

// ---- screens opened from the side bar and by Back

bool MainLayer::dealSideBarEvent(int index) {
    switch (index) {
        case 0: return showOptionLayer();
        case 1: return showSuggestLayer();
        case 2: return showAboutLayer();
        case 3: return showSignLayer();
        default: return false;
    }
}

// Settings (401).
bool MainLayer::showOptionLayer() {
    log::info("MainLayer: the settings screen would open here");
    return false;
}

// Feedback (1005).
bool MainLayer::showSuggestLayer() {
    log::info("MainLayer: the feedback screen would open here");
    return false;
}

// About (412).
bool MainLayer::showAboutLayer() {
    log::info("MainLayer: the about screen would open here");
    return false;
}

// Daily sign-in (414); its callback is signLayerEvent.
bool MainLayer::showSignLayer() {
    log::info("MainLayer: the sign-in screen would open here");
    return false;
}

// Exit (413). Placeholder: a kit box asking the same question; its OK ends the game and
// Cancel or Back comes back like the exit screen's "再留一会儿".
bool MainLayer::showMainExitLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto box = DialogLayer::createDialog(
        kExitQuestion, DIALOAG_STYLE_OK_CANCEL,
        [] {
            DataPoint().uploadAnalysisOnePara(kAnalyticsExitConfirmed);
            if (globalData) globalData->savePlayerData();
            endApplication();
        },
        [weak] {
            if (auto self = weak.lock()) self->doThisByMainExitLayer();
        });
    box->setVisible(false);
    if (shownLayerTag_ != kNoChild) hideLayer();
    addHubChild(box, LAYER_MAIN_EXIT, DIALOG_ZORDER);
    showLayerByTag(LAYER_MAIN_EXIT);
    return true;
}

// Gold packages opened from a sub-weapon purchase (415, source 1); they report a purchase
// through goldPackagesBought below and Back through doThisByGoldSetMealLayer.
void MainLayer::showGoldSetMealLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    GoldSetMealOutcome outcome;
    outcome.onEvent = [weak](int event) {
        if (event != GOLDSETMEAL_EVENT_BUY_SUCCESS) return;
        if (auto self = weak.lock()) self->goldPackagesBought();
    };
    outcome.onBack = [weak] {
        if (auto self = weak.lock()) self->doThisByGoldSetMealLayer();
    };
    auto packages = GoldSetMealLayer::createLayer(std::move(outcome), kGoldPackagesFromWeapon);
    packages->setVisible(false);
    addHubChild(packages, LAYER_GOLD_SET_MEAL_WEAPON, DIALOG_ZORDER);
    showLayerByTag(LAYER_GOLD_SET_MEAL_WEAPON);
}

// The stamina box (1009 gold sufficient, 1010 gold short). Placeholder: a tips box.
void MainLayer::showPhyNotEnoughTips() { showCommonTips(kStaminaShort); }

// ---- the way back

void MainLayer::doThisByMainExitLayer() {
    otherLayerShowSetVisible(true);
    hideLayer();
}

void MainLayer::doThisByBackFromSideBarEvent(int n) {
    if (n < 1 || n > 4) return;
    if (auto bar = sideBar()) bar->setSelected(n - 1);
    moveFocus(sideBarEntryFocus(n - 1));
    otherLayerShowSetVisible(true);
    showSideBar();
}

void MainLayer::goldPackagesBought() {
    hideLayer();
    if (globalData) setGoldCountLabel(globalData->getPlayerGold());
    openWeaponListOn(weaponIndex_);
}

void MainLayer::doThisByPhyNotEnoughGoldEnoughDialog(int price) {
    log::info("MainLayer: buying stamina for " + std::to_string(price) + " gold is not built yet");
    hideLayer();
}

void MainLayer::doThisByPhyGoldAllNotEnoughDialog() {
    log::info("MainLayer: the gold packages for stamina are not built yet");
    hideLayer();
}

}  // namespace velmora::hub
