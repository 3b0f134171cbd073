// The leave and pause menus and the purchase steps behind the pause menu. One menu layer
// shows at a time; each is built afresh when shown and destroyed when closed.
#include <cstdio>

#include "battle/game_exit_layer.h"
#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "battle/mweapon_sprite.h"
#include "battle/suspend_game_layer.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/dialog_ok_cancel_layer.h"
#include "dialogs/request_flow.h"
#include "engine/director.h"
#include "host/data_point.h"
#include "host/host_bridge.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"
#include "scenes/scene_flow.h"
#include "shop/gold_set_meal_layer.h"
#include "sound/music.h"

namespace velmora::battle {

namespace {
constexpr const char* kBuyTitle = "装备购买";
constexpr const char* kNotEnough = "You gold are not enough to buy the weapon";
constexpr int kPlaceBattle = 2;
constexpr int kSourceWeapon = 2;

int stockOf(int kind) { return globalData->getWeaponCountByKind(kind).value_or(0); }
void analytics(int code, int first, int second) {
    DataPoint(activeHostBridge()).uploadAnalysisThreePara(code, first, second);
}
}  // namespace

void GameLayer::showLayerByTag(std::shared_ptr<Node> layer, int zOrder) {
    hideLayer();
    layer->setVisible(false);
    addChild(layer, zOrder);
    layer->setVisible(true);
    shownMenu_ = std::move(layer);
}

void GameLayer::hideLayer() {
    if (shownMenu_) shownMenu_->removeFromParent();
    shownMenu_.reset();
}

void GameLayer::backToGame() {
    backToMainPage();
    globalData->setGameSceneSlowState(false);
    hideLayer();
    releaseMusic();
}

void GameLayer::showGameExitLayer() {
    hideLayer();
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    GameExitLayer::Handlers handlers;
    handlers.onResume = [weak] {
        if (auto layer = weak.lock()) layer->doThisByGameExitLayer();
    };
    handlers.onRestart = [weak] {
        auto layer = weak.lock();
        if (!layer) return;
        layer->doThisByGameExitLayer2(true);
        layer->releaseMusic();
        // The same level from its first alien; no stamina and no stock are taken for it.
        auto scene = GameScene::createScene(layer->planeKindAsked_);
        if (layer->practice_) scene->layer()->setPractice(*layer->practice_);
        if (Director* director = Director::current()) director->replaceScene(scene);
    };
    handlers.onHome = [weak] {
        auto layer = weak.lock();
        if (!layer) return;
        layer->doThisByGameExitLayer2(false);
        layer->releaseMusic();
        layer->endPractice();
        replaceWithMainScene();
    };
    showLayerByTag(GameExitLayer::create(std::move(handlers)), DIALOG_ZORDER);
}

void GameLayer::doThisByGameExitLayer2(bool restart) {
    // Whatever is still on its way is no longer the battle's business; the service's
    // confirmed balances still reach the profile.
    flow_->cancel();
    if (restart) {
        globalData->setWeaponKind(gameStartWeaponSKind);
        craft_->changeSWeapon(craft_->planeKind(), gameStartWeaponSKind);
    }
    backToMainPage();
}

void GameLayer::showSuspendGameLayer() {
    hideLayer();
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    SuspendGameLayer::Handlers handlers;
    handlers.onResume = [weak] {
        if (auto layer = weak.lock()) layer->doThisBySuspendGameLayer();
    };
    handlers.onChoose = [weak](int kind) {
        if (auto layer = weak.lock()) layer->setPlayerArm(kind);
    };
    const bool practice = isPractice();
    auto menu = SuspendGameLayer::create(
        std::move(handlers), [practice](int kind) { return practice ? 1 : stockOf(kind); },
        activeHostBridge());
    showLayerByTag(menu, DIALOG_ZORDER);
}

void GameLayer::setPlayerArm(int kind) {
    backToMainPage();
    // A decided battle, or one whose request is still out, takes no new purchase: the
    // choice just resumes.
    if (loop_->state() >= GAME_STATE_ENDED || flow_->pending()) {
        backToGame();
        return;
    }
    replaceWeaponIndex = kind;
    if (isPractice()) {
        // Practice lends every sub-weapon: nothing is taken from the stock.
        globalData->setWeaponKind(kind);
        craft_->changeSWeapon(craft_->planeKind(), kind);
        hideLayer();
        globalData->setGameSceneSlowState(false);
        return;
    }
    const int stock = stockOf(kind);
    if (stock > 0) {
        globalData->setWeaponKind(kind);
        startUploadWeaponCount(stock - 1, kind, true);
    } else {
        showBuyWeaponTips();
    }
}

void GameLayer::startUploadWeaponCount(int figure, int kind, bool equip) {
    flow_->send(
        "upload weapon count",
        [figure, kind](HttpRequest& r, HttpCallback done, bool again) {
            r.uploadPropCount(figure, kind, std::move(done), again);
        },
        [this, figure, kind, equip](const HttpResult&) {
            log::info("uploadWeaponCountCallBack success");
            if (equip) {
                craft_->changeSWeapon(craft_->planeKind(), globalData->getPlayerWeaponKind());
                globalData->saveWeaponCountByKind(kind, figure);
                hideLayer();
                globalData->setGameSceneSlowState(false);
            } else {
                analytics(8, kPlaceBattle, 1);
            }
        });
}

void GameLayer::showBuyWeaponTips() {
    const int kind = replaceWeaponIndex;
    analytics(4, kPlaceBattle, kind);
    const int price = globalData->getWeapenCost(kind).value_or(0);
    char message[64];
    std::snprintf(message, sizeof message, "购买此装备需要%d金币", price);
    // The box is the shown menu, so its handlers run only while the battle holds it.
    showLayerByTag(DialogOkCancelLayer::createDialog(kBuyTitle, message, DialogOkCancelLayer::kKindBuy,
                                                     [this] { doThisByDialogOkCancelLayerDoBuy(); },
                                                     [this] { doThisByDialogOkCancelLayer(); }),
                   DIALOG_ZORDER);
}

void GameLayer::doThisByDialogOkCancelLayerDoBuy() {
    const int price = globalData->getWeapenCost(replaceWeaponIndex).value_or(0);
    if (price > globalData->getPlayerGold()) {
        showBuyGoldDialogNew();
        return;
    }
    hideLayer();
    startBuyProp();
}

void GameLayer::doThisByDialogOkCancelLayer() {
    analytics(8, kPlaceBattle, 3);
    hideLayer();
    showSuspendGameLayer();
    if (auto menu = std::dynamic_pointer_cast<SuspendGameLayer>(shownMenu_)) menu->setSelected(replaceWeaponIndex);
}

void GameLayer::startBuyProp() {
    const int kind = replaceWeaponIndex;
    const int price = globalData->getWeapenCost(kind).value_or(0);
    char item[16];
    std::snprintf(item, sizeof item, "weapon%02d", kind);
    // On code 200 the client has stored the gold left (savePlayerGold) before this runs.
    flow_->send(
        "buy weapon",
        [name = std::string(item), price](HttpRequest& r, HttpCallback done, bool again) {
            r.startBuyPropRequest(name, price, 1, std::move(done), again);
        },
        [this, kind](const HttpResult& r) {
            if (r.code == 200) {
                const int stock = stockOf(kind) + 1;
                globalData->saveWeaponCountByKind(kind, stock);
                hideLayer();
                showSuspendGameLayer();
                if (auto menu = std::dynamic_pointer_cast<SuspendGameLayer>(shownMenu_)) menu->setSelected(kind);
                startUploadWeaponCount(stock, kind, false);
            } else if (r.code == 400) {
                std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
                auto close = [weak] {
                    if (auto l = weak.lock()) l->hideLayer();
                };
                showLayerByTag(DialogLayer::createDialog(kNotEnough, DIALOAG_STYLE_OK, close, close), DIALOG_ZORDER);
            } else {
                // Answered, but neither bought nor refused: nothing was taken.
                showNetErrorMsgBox([this] { startBuyProp(); });
            }
        });
}

void GameLayer::showBuyGoldDialogNew() {
    analytics(8, kPlaceBattle, 2);
    const int price = globalData->getWeapenCost(replaceWeaponIndex).value_or(0);
    char message[160];
    std::snprintf(message, sizeof message, "\t\t购买此装备需要%d金币\n您现在的金币不足哦，是否购买金币？", price);
    showLayerByTag(DialogOkCancelLayer::createDialog(kBuyTitle, message, DialogOkCancelLayer::kKindBuyGold,
                                                     [this] { doThisByDialogOkCancelLayerDoBuyGold(); },
                                                     [this] { doThisByDialogOkCancelLayer2(); }),
                   GAMEUI_ZORDER);
}

void GameLayer::doThisByDialogOkCancelLayerDoBuyGold() {
    analytics(9, kPlaceBattle, 1);
    showGoldSetMealLayer();
}

void GameLayer::doThisByDialogOkCancelLayer2() {
    analytics(9, kPlaceBattle, 2);
    hideLayer();
    showSuspendGameLayer();
    if (auto menu = std::dynamic_pointer_cast<SuspendGameLayer>(shownMenu_)) menu->setSelected(replaceWeaponIndex);
}

void GameLayer::showGoldSetMealLayer() {
    hideLayer();
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    GoldSetMealOutcome outcome;
    outcome.onEvent = [weak](int) {
        if (auto layer = weak.lock()) layer->doThisByGoldSetMealLayer();
    };
    outcome.onBack = outcome.onEvent ? [weak] {
        if (auto layer = weak.lock()) layer->doThisByGoldSetMealLayer();
    } : std::function<void()>();
    showLayerByTag(GoldSetMealLayer::createLayer(std::move(outcome), kSourceWeapon), GAMEUI_ZORDER);
}

void GameLayer::doThisByGoldSetMealLayer() {
    hideLayer();
    showSuspendGameLayer();
    if (auto menu = std::dynamic_pointer_cast<SuspendGameLayer>(shownMenu_); menu && replaceWeaponIndex >= 1 &&
                                                                            replaceWeaponIndex <= 3)
        menu->setSelected(replaceWeaponIndex);
}

void GameLayer::onFocusLost() {
    // The music stops whatever the battle shows; it comes back only with a step of the
    // player's: resuming play, or leaving the battle.
    if (g_music && !musicHeld_) {
        musicHeld_ = true;
        g_music->stopBgMusic();
    }
    // Only a battle in play opens the pause menu. A decided one, one under a menu, or one
    // showing a box of its own (the revive offer) stays as it is, waiting for the player.
    if (loop_->state() >= GAME_STATE_ENDED || settling_ || shownMenu_ || dialogLayer) return;
    backToMainPage();
    globalData->setGameSceneSlowState(true);
    showSuspendGameLayer();
}

void GameLayer::releaseMusic() {
    if (!musicHeld_) return;
    musicHeld_ = false;
    if (music_swich && g_music) g_music->playBgMusic();
}

}  // namespace velmora::battle
