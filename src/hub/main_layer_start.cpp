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
    startSubPhy();
}

// Sent again from the network-error box, the spend keeps its body and its request id, so a
// lost answer never costs the stamina twice.
void MainLayer::startSubPhy() {
    sendRequest(
        "stamina spend",
        [](HttpRequest& r, HttpCallback done, bool again) {
            r.startSubPhyRequest(kStaminaPerGame, std::move(done), again);
        },
        [this](const HttpResult& result) { onStaminaSpent(result); });
}

void MainLayer::onStaminaSpent(const HttpResult& result) {
    if (result.code == kServiceCodeRefused) {
        showPhyNotEnoughTips();
        return;
    }
    if (result.data) globalData->savePlayerAP(*result.data);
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
