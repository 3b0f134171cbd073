// The end of a battle: the result box, the reward sent to the game service (gold, then for
// a win the stamina bonus and the level), the settlement for 2 s and the hub. A failed
// request offers the retry box; its Cancel ends the run.
#include <string>

#include "battle/battle_boxes.h"
#include "battle/battle_requests.h"
#include "battle/game_layer.h"
#include "battle/mweapon_sprite.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/director.h"
#include "host/data_report_utils.h"
#include "model/global_data.h"
#include "model/int_part.h"
#include "model/process_state.h"
#include "platform/log.h"
#include "shell/scene_flow.h"

namespace velmora::battle {

namespace {
constexpr const char* kWonText = "恭喜你赢了！";
constexpr const char* kRemarkWon = "game pass";
constexpr const char* kRemarkLost = "game fail";
constexpr const char* kNetError = "网络错误，是否重试";
constexpr float kSettlementSeconds = 2.0f;
const char* const kSettlementKey = "settlement_to_hub";

// A confirmed balance reaches the profile whether or not the battle still looks.
HttpCallback savingGold(HttpCallback done) {
    return [done = std::move(done)](const HttpResult& r) {
        if (r.result == HTTP_REQUEST_SUCCESS && r.data && globalData) globalData->savePlayerGold(*r.data);
        done(r);
    };
}
std::string lossText(int percent) { return "抱歉，差" + std::to_string(percent) + "%就赢了！"; }
}  // namespace

void GameLayer::putMsgBox(std::shared_ptr<Node> box) {
    removeMsgBox();
    dialogLayer = std::move(box);
    addChild(dialogLayer, GAMEUI_ZORDER);
}

void GameLayer::removeMsgBox() {
    if (dialogLayer) dialogLayer->removeFromParent();
    dialogLayer.reset();
}

void GameLayer::showDoubleDialogNew(bool won, double gold, int percent) {
    removeMsgBox();
    backToMainPage();
    endWon_ = won;
    const std::string text = won ? kWonText : lossText(percent);
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    putMsgBox(BattleBox::createDoubleDialogNew(
        won, gold, text,
        [weak] {
            if (auto layer = weak.lock()) layer->backToMainPage();
        },
        [weak] {
            if (auto layer = weak.lock()) layer->dealDoubleDialogCancel();
        }));
}

void GameLayer::dealDoubleDialogCancel() {
    removeMsgBox();
    if (isPractice()) {
        // Practice earns nothing: straight to the settlement.
        showMainScene();
        return;
    }
    startAddCoin(static_cast<int>(getIntPart(globalData->getCurGold())), endWon_);
}

void GameLayer::startAddCoin(int amount, bool won) {
    log::info("GameLayer:startAddCoin");
    g_lastGoldCount = globalData->getPlayerGold();
    log::info("GameLayer:startAddCoin g_lastGoldCount=" + std::to_string(g_lastGoldCount));
    const std::string remark = won ? kRemarkWon : kRemarkLost;
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    requests_->send(
        HTTP_REQUEST_TYPE_ADD_COIN, "add coin",
        [amount, remark](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddGoldRequest(amount, remark, savingGold(std::move(done)), again);
        },
        [weak, won](const HttpResult&) {
            log::info("add coin success");
            auto layer = weak.lock();
            if (!layer) return;
            if (won) layer->startAddPhy();
            else layer->showMainScene();
        },
        true);
}

void GameLayer::startAddPhy() {
    log::info("GameLayer:startAddPhy");
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    requests_->send(
        HTTP_REQUEST_TYPE_ADD_PHY, "add phy",
        [](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddPhyRequest(BattleLoop::kWinStamina, kRemarkWon,
                                 [done = std::move(done)](const HttpResult& x) {
                                     if (x.result == HTTP_REQUEST_SUCCESS && x.data && globalData)
                                         globalData->savePlayerAP(*x.data);
                                     done(x);
                                 },
                                 again);
        },
        [weak](const HttpResult&) {
            log::info("add phy success");
            if (auto layer = weak.lock()) layer->startUploadPassLevel();
        },
        false);
}

void GameLayer::startUploadPassLevel() {
    log::info("GameLayer:startUploadPassLevel");
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    requests_->send(
        HTTP_REQUEST_TYPE_UPLOAD_PASS_LEVEL, "upload pass level",
        [](HttpRequest& r, HttpCallback done, bool) { r.uploadPassLevel(std::move(done)); },
        [weak](const HttpResult&) {
            log::info("startUploadPassLevel success");
            if (auto layer = weak.lock()) layer->showMainScene();
        },
        false);
}

void GameLayer::showMainScene() {
    if (settling_) return;
    settling_ = true;
    removeMsgBox();
    hideLayer();
    const double gold = globalData->getCurGold();
    log::info("GameLayer:showMainScene createSettlementLayer " + std::to_string(static_cast<long long>(gold)));
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    putMsgBox(BattleBox::createSettlementLayerNew(gold, BattleLoop::kWinStamina, endWon_, [weak] {
        if (auto layer = weak.lock()) layer->backToMainPage();
    }));
    scheduleOnce(
        [weak](float) {
            auto layer = weak.lock();
            if (!layer) return;
            every_game_end_date = globalData->clock().dateTimeText(globalData->clock().nowSeconds());
            layer->reports_->everyGameDurationUpload(every_game_begin_date, every_game_end_date);
            layer->endPractice();
            replaceWithMainScene();
        },
        kSettlementSeconds, kSettlementKey);
}

void GameLayer::showWaitingMsgBox(const std::string& text) { putMsgBox(DialogLayer::createWaitingLayer(text)); }

void GameLayer::showNetErrorMsgBox() {
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    putMsgBox(DialogLayer::createDialog(
        kNetError, DIALOAG_STYLE_OK_CANCEL,
        [weak] {
            if (auto layer = weak.lock()) layer->dealNetErrorDialogOkEvent();
        },
        [weak] {
            if (auto layer = weak.lock()) layer->dealNetErrorDialogCancelEvent();
        }));
}

void GameLayer::dealNetErrorDialogOkEvent() {
    removeMsgBox();
    requests_->retry();
}

void GameLayer::dealNetErrorDialogCancelEvent() {
    removeMsgBox();
    requests_->cancel();
    run_app_end_date = globalData->clock().dateTimeText(globalData->clock().nowSeconds());
    reports_->runAppDurationUpload(run_app_begin_date, run_app_end_date);
    // What the service confirmed is already stored; write it out before the run ends.
    globalData->savePlayerData();
    endApplication();
}

int GameLayer::pendingRequestKind() const { return requests_->pendingKind(); }

}  // namespace velmora::battle
