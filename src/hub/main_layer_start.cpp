// The start of a battle: the stamina check, the spend of one game's stamina, the upload of
// the chosen sub-weapon's count, then the battle.
#include "host/data_point.h"
#include "host/data_report_utils.h"
#include "hub/main_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "platform/log.h"
#include "scenes/scene_flow.h"

namespace velmora::hub {
namespace {

// Analytics: a game starts at a level.
constexpr int kAnalyticsGameStart = 5;

bool isSubWeapon(int kind) { return kind >= SK_WEAPON01 && kind <= SK_WEAPON03; }

}  // namespace

void MainLayer::longTouchTimerCB() {
    if (!globalData) return;
    if (globalData->getPlayerAP() < kStaminaPerGame) {
        showPhyNotEnoughTips();
        return;
    }
    // A new spend: a fresh client and request id. Only the network-error box's OK sends
    // the same spend again.
    retryable_ = HttpRequest::create();
    startSubPhy();
}

void MainLayer::startSubPhy() {
    setLastRequest(RequestKind::StaminaSpend);
    // Sent again on the same client, the spend keeps its body and its request id, so a
    // lost answer never costs the stamina twice.
    const bool again = retryable_ && !retryable_->requestId().empty();
    if (!retryable_) retryable_ = HttpRequest::create();
    std::weak_ptr<MainLayer> weak = weakSelf();
    retryable_->startSubPhyRequest(
        kStaminaPerGame,
        [weak](const HttpResult& result) {
            if (auto self = weak.lock()) self->onStaminaSpent(result);
        },
        again);
    showWaitingMsgBox();
}

void MainLayer::onStaminaSpent(const HttpResult& result) {
    if (result.result != HTTP_REQUEST_SUCCESS) {
        showNetErrorMsgBox();
        return;
    }
    if (result.code == kServiceCodeRefused) {
        hideLayer();
        showPhyNotEnoughTips();
        return;
    }
    if (result.code != kServiceCodeOk || !result.data) {
        showNetErrorMsgBox();
        return;
    }
    retryable_.reset();
    globalData->savePlayerAP(*result.data);
    refreshStaminaLabel();
    const int kind = globalData->getPlayerWeaponKind();
    if (isSubWeapon(kind)) {
        const int count = globalData->getWeaponCountByKind(kind).value_or(0);
        startUploadWeaponCount(count - 1, kind, true);
        return;
    }
    goOnToBattle();
}

void MainLayer::goOnToBattle() {
    hideLayer();
    stopPhysicalSchedule();
    stopGoldCountAction();
    startGame();
}

void MainLayer::startGame() {
    if (!globalData) return;
    GlobalData& data = *globalData;
    const int kind = data.getPlayerWeaponKind();
    if (isSubWeapon(kind)) {
        const int left = data.getWeaponCountByKind(kind).value_or(0) - 1;
        if (kind == SK_WEAPON01) data.savePlayerSWeapon01(left);
        if (kind == SK_WEAPON02) data.savePlayerSWeapon02(left);
        if (kind == SK_WEAPON03) data.savePlayerSWeapon03(left);
    }
    DataReportUtils().enterLevelUpload(data.getCurLevel());
    DataPoint().uploadAnalysisTwoPara(kAnalyticsGameStart, data.getCurLevel());
    if (!replaceWithGameScene()) log::warn("MainLayer: the battle cannot start");
}

}  // namespace velmora::hub
