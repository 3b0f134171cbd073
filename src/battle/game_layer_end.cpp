// The end of a battle: the result box, the reward sent to the game service (gold, then for
// a win the stamina bonus and the level), the settlement for 2 s and the hub. A failed
// request offers the retry box; its Cancel ends the run.
#include <string>

#include "battle/battle_boxes.h"
#include "battle/game_layer.h"
#include "battle/mweapon_sprite.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "engine/director.h"
#include "host/data_report_utils.h"
#include "model/global_data.h"
#include "model/int_part.h"
#include "model/process_state.h"
#include "platform/log.h"
#include "scenes/scene_flow.h"

namespace velmora::battle {

namespace {
constexpr const char* kWonText = "恭喜你赢了！";
constexpr const char* kRemarkWon = "game pass";
constexpr const char* kRemarkLost = "game fail";
constexpr float kSettlementSeconds = 2.0f;
const char* const kSettlementKey = "settlement_to_hub";

// A percent of 7 gives "抱歉，差7%就赢了！"; the number is put in as it comes, without a range check.
std::string lossText(int percent) { return "抱歉，差" + std::to_string(percent) + "%就赢了！"; }
}  // namespace

// Takes down the box on show first, so dialogLayer always names the one box that is attached.
void GameLayer::putMsgBox(std::shared_ptr<Node> box) {
    removeMsgBox();
    dialogLayer = std::move(box);
    addChild(dialogLayer, GAMEUI_ZORDER);
}

// Does nothing when no box is up. The reset matters as much as the detaching: onFocusLost takes a
// non-null dialogLayer to mean that a box is waiting for the player.
void GameLayer::removeMsgBox() {
    if (dialogLayer) dialogLayer->removeFromParent();
    dialogLayer.reset();
}

void GameLayer::showDoubleDialogNew(bool won, double gold, int percent) {
    removeMsgBox();
    backToMainPage();
    // Kept in a member because the box's handlers carry no result: dealDoubleDialogCancel and
    // showMainScene read it later.
    endWon_ = won;
    const std::string text = won ? kWonText : lossText(percent);
    // The layer owns the box and the box owns its handlers, so a strong pointer here would form a
    // cycle that keeps both alive.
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

// Also reached from the box for a refused revive, which sets endWon_ to false itself. Outside
// practice it starts the chain of requests, each sent from the success handler of the one before:
// gold, stamina, level for a win, gold alone for a loss.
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
    // Must be read before the request goes out, since a successful answer replaces the stored
    // balance.
    g_lastGoldCount = globalData->getPlayerGold();
    log::info("GameLayer:startAddCoin g_lastGoldCount=" + std::to_string(g_lastGoldCount));
    // Copied into the request lambda, which may be called again for a retry after this method has
    // returned.
    const std::string remark = won ? kRemarkWon : kRemarkLost;
    // The client stores the balance the service returns (savePlayerGold) before this runs.
    flow_->send(
        "add coin",
        [amount, remark](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddGoldRequest(amount, remark, std::move(done), again);
        },
        [this, won](const HttpResult&) {
            log::info("add coin success");
            if (won) startAddPhy();
            else showMainScene();
        });
}

// Reached only after a win's gold is confirmed, hence the fixed winning remark.
void GameLayer::startAddPhy() {
    log::info("GameLayer:startAddPhy");
    flow_->send(
        "add phy",
        [](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddPhyRequest(BattleLoop::kWinStamina, kRemarkWon, std::move(done), again);
        },
        [this](const HttpResult&) {
            log::info("add phy success");
            startUploadPassLevel();
        });
}

void GameLayer::startUploadPassLevel() {
    log::info("GameLayer:startUploadPassLevel");
    flow_->send(
        "upload pass level", [](HttpRequest& r, HttpCallback done, bool again) { r.uploadPassLevel(std::move(done), again); },
        [this](const HttpResult&) {
            log::info("startUploadPassLevel success");
            showMainScene();
        });
}

void GameLayer::showMainScene() {
    // The first call wins. A second one would replace the settlement box and schedule the exit
    // again; onFocusLost also reads settling_ to keep the pause menu away.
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
    // The settlement leaves by this timer, 2 s after it is shown, whatever its own handler does.
    scheduleOnce(
        [weak](float) {
            // This strong pointer keeps the layer alive to the end of the step, even if the scene
            // holding it is replaced.
            auto layer = weak.lock();
            if (!layer) return;
            // Set before the upload below, which sends it with the begin date.
            every_game_end_date = globalData->clock().dateTimeText(globalData->clock().nowSeconds());
            layer->reports_->everyGameDurationUpload(every_game_begin_date, every_game_end_date);
            layer->endPractice();
            layer->releaseMusic();
            replaceWithMainScene();
        },
        kSettlementSeconds, kSettlementKey);
}

// An empty sendAgain is allowed: OK then only closes the box.
void GameLayer::showNetErrorMsgBox(std::function<void()> sendAgain) {
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    putMsgBox(DialogLayer::createDialog(
        kNetErrorText, DIALOAG_STYLE_OK_CANCEL,
        [weak, sendAgain = std::move(sendAgain)] {
            auto layer = weak.lock();
            if (!layer) return;
            // The box goes before the resend, because sendAgain may put up a new one that a later
            // removal would take down.
            layer->removeMsgBox();
            if (sendAgain) sendAgain();
        },
        [weak] {
            if (auto layer = weak.lock()) layer->dealNetErrorDialogCancelEvent();
        }));
}

void GameLayer::dealNetErrorDialogCancelEvent() {
    removeMsgBox();
    // Drops the outstanding request first, so the run ends with nothing left to retry.
    flow_->cancel();
    run_app_end_date = globalData->clock().dateTimeText(globalData->clock().nowSeconds());
    reports_->runAppDurationUpload(run_app_begin_date, run_app_end_date);
    // What the service confirmed is already stored; write it out before the run ends.
    globalData->savePlayerData();
    endApplication();
}

}  // namespace velmora::battle
