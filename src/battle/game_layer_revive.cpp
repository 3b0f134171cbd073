// The revive offer: once per battle, for a craft downed with at most 80 % of the alien
// life left. It costs 50 gold a level; short of gold, the gold packages are one key away.
#include "battle/battle_boxes.h"
#include "battle/game_layer.h"
#include "battle/mweapon_sprite.h"
#include "dialogs/request_flow.h"
#include "host/host_bridge.h"
#include "host/data_point.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"
#include "sound/sound_effects.h"
#include "shop/gold_set_meal_layer.h"

namespace velmora::battle {

namespace {
constexpr int kRevivePricePerLevel = 50;
constexpr const char* kReviveItem = "复活";
constexpr const char* kReviveRefused = "您的金币不足，游戏失败！";
constexpr double kReviveShieldSeconds = 3;
constexpr int kSourceRevive = 4;
}  // namespace

int GameLayer::revivePrice() const { return kRevivePricePerLevel * globalData->getCurLevel(); }

void GameLayer::showReviveDialog() {
    removeMsgBox();
    backToMainPage();
    // Practice revives are free: the offer is always affordable there.
    const bool goldEnough = isPractice() || globalData->getPlayerGold() >= revivePrice();
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    putMsgBox(BattleBox::createReviveDialogNew(
        [weak] {
            if (auto layer = weak.lock()) layer->dealReviveDialogCancel();
        },
        goldEnough, craft_->planeKind(), revivePrice(),
        [weak, goldEnough] {
            auto layer = weak.lock();
            if (!layer) return;
            if (goldEnough) layer->startBuyReviveChance();
            else layer->doThisByReviveGoldNotEnoughDialog();
        }));
}

void GameLayer::dealReviveDialogCancel() {
    showDoubleDialogNew(false, globalData->getCurGold(), loop_->shownProcess());
    if (sound_swich) sound::gameFaile();
}

namespace {
void reviveCraft(GameLayer& layer) {
    globalData->insertPosPropVector({IK_SHIELD, kReviveShieldSeconds});
    layer.craft().setMoveState();
    layer.craft().visibleAfterRevive();
    layer.hideLayer();
}
}  // namespace

void GameLayer::startBuyReviveChance() {
    backToMainPage();
    if (isPractice()) {
        removeMsgBox();
        reviveCraft(*this);
        return;
    }
    // The waiting box takes the revive box's place, which stops its countdown.
    removeMsgBox();
    const int price = revivePrice();
    // On code 200 the client has stored the gold left (savePlayerGold) before this runs.
    flow_->send(
        "buy revive",
        [price](HttpRequest& r, HttpCallback done, bool again) {
            r.startBuyPropRequest(kReviveItem, price, 1, std::move(done), again);
        },
        [this](const HttpResult& r) {
            removeMsgBox();
            if (r.code == 200) {
                reviveCraft(*this);
            } else if (r.code == 400) {
                endWon_ = false;
                std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
                putMsgBox(BattleBox::createDoubleDialogNew(
                    false, globalData->getCurGold(), kReviveRefused,
                    [weak] {
                        if (auto l = weak.lock()) l->backToMainPage();
                    },
                    [weak] {
                        if (auto l = weak.lock()) l->dealDoubleDialogCancel();
                    }));
            } else {
                // Answered, but neither bought nor refused: nothing was taken, so OK
                // simply buys again.
                showNetErrorMsgBox([this] { startBuyReviveChance(); });
            }
        });
}

void GameLayer::doThisByReviveGoldNotEnoughDialog() {
    removeMsgBox();
    doThisByReviveGoldNotEnough();
}

void GameLayer::doThisByReviveGoldNotEnough() {
    DataPoint(activeHostBridge()).uploadAnalysisThreePara(9, kSourceRevive, 1);
    showReviveGoldNotEnoughSetMealLayer();
}

void GameLayer::showReviveGoldNotEnoughSetMealLayer() {
    hideLayer();
    std::weak_ptr<GameLayer> weak = std::static_pointer_cast<GameLayer>(shared_from_this());
    GoldSetMealOutcome outcome;
    outcome.onEvent = [weak](int event) {
        auto layer = weak.lock();
        if (!layer) return;
        layer->hideLayer();
        if (event == GOLDSETMEAL_EVENT_BUY_SUCCESS) layer->showReviveDialog();
    };
    outcome.onBack = [weak] {
        if (auto layer = weak.lock()) layer->backFromReviveToBuyGoldLayer();
    };
    showLayerByTag(GoldSetMealLayer::createLayer(std::move(outcome), kSourceRevive), GAMEUI_ZORDER);
}

void GameLayer::backFromReviveToBuyGoldLayer() {
    hideLayer();
    if (globalData->getPlayerGold() >= revivePrice()) showReviveDialog();
    else dealReviveDialogCancel();
}

}  // namespace velmora::battle
