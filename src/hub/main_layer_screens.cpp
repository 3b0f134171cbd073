// The screens and panels of the hub that other parts of the game build, and the way back
// from them. Each function below is the one place its screen plugs in: until the screen
// exists it stands in with the least that keeps the hub usable (hub/README.md tells what
// replaces each one).
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/toast.h"
#include "hub/focus_graph.h"
#include "hub/about_game_layer.h"
#include "hub/main_exit_layer.h"
#include "hub/main_layer.h"
#include "hub/option_layer.h"
#include "hub/side_bar_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "platform/log.h"
#include "shop/gold_set_meal_layer.h"
#include "shop/sign_layer.h"
#include "shop/suggest_layer.h"
#include "shop/suggest_upload.h"

namespace velmora::hub {
namespace {

// The gold packages' source when a sub-weapon purchase is short of gold.
constexpr int kGoldPackagesFromWeapon = 1;

}  // namespace

// ---- panels made with the screen

// The side bar (206).
void MainLayer::createSideBar() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto bar = SideBarLayer::create([weak](int index) {
        if (auto self = weak.lock()) self->dealSideBarEvent(index);
    });
    addHubChild(bar, LAYER_SIDE_BAR, GAMEUI_ZORDER);
}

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

// Every screen from 400 up opens the same way: the open child closes, the new screen is
// added hidden under its identifier and shown.
void MainLayer::openScreen(std::shared_ptr<Node> screen, int id) {
    if (shownLayerTag_ != kNoChild) hideLayer();
    screen->setVisible(false);
    addHubChild(std::move(screen), id, DIALOG_ZORDER);
    showLayerByTag(id);
}

// Settings (401); Back comes back to the bar on "设置".
bool MainLayer::showOptionLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    openScreen(OptionLayer::create([weak] {
                   if (auto self = weak.lock()) self->doThisByBackFromSideBarEvent(1);
               }),
               LAYER_OPTION);
    return true;
}

// Feedback (1005). Cancel comes back to the bar on "反馈"; submit sends the rating through
// the hub's flow (which closes the screen), thanks the player and comes back to the bar.
// The failure box's Cancel goes back to the bare hub with the start button focused.
bool MainLayer::showSuggestLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    openScreen(SuggestLayer::create([weak](int event, const std::string& text, int rating) {
                   if (auto self = weak.lock()) self->dealSuggestLayerEvent(event, text, rating);
               }),
               LAYER_SUGGEST);
    return true;
}

void MainLayer::dealSuggestLayerEvent(int event, const std::string& text, int rating) {
    std::weak_ptr<MainLayer> weak = weakSelf();
    if (event != SUGGEST_EVENT_SUBMIT) {
        hideLayer();
        doThisByBackFromSideBarEvent(2);
        return;
    }
    sendRequest("feedback", suggestUpload(rating, text),
                [weak](const HttpResult&) {
                    auto self = weak.lock();
                    if (!self) return;
                    self->doThisByBackFromSideBarEvent(2);
                    self->addChild(suggestThanksToast(), Toast::kTopmostZOrder);
                },
                [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->otherLayerShowSetVisible(true);
                    self->moveFocus(MenuType::MAIN_LAYER_START);
                });
}

// About (412); Centre and Back come back to the bar on "关于".
bool MainLayer::showAboutLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    openScreen(AboutGameLayer::create([weak] {
                   if (auto self = weak.lock()) self->doThisByBackFromSideBarEvent(3);
               }),
               LAYER_ABOUT);
    return true;
}

// Daily sign-in (414); it closes through signLayerEvent and refreshes the gold counter.
bool MainLayer::showSignLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    SignLayer::Callbacks callbacks;
    callbacks.onClose = [weak](const std::string&) {
        if (auto self = weak.lock()) self->signLayerEvent();
    };
    callbacks.onGold = [weak](int from, int to) {
        auto self = weak.lock();
        if (!self) return;
        g_lastGoldCount = from;
        self->setGoldCountLabel(to);
    };
    openScreen(SignLayer::createLayer(std::move(callbacks)), LAYER_SIGN);
    return true;
}

// Exit (413): "再留一会儿" and Back come back to the hub; "不玩了" ends the game (the
// profile flushed, no run-length report).
bool MainLayer::showMainExitLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    openScreen(MainExitLayer::create(
                   [weak] {
                       if (auto self = weak.lock()) self->doThisByMainExitLayer();
                   },
                   [] { MainExitLayer::leaveGame(); }),
               LAYER_MAIN_EXIT);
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

}  // namespace velmora::hub
