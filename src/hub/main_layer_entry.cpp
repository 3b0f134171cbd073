// The hub's entry sequence (permission, device facts, update check, login or profile
// refresh, daily sign-in, login log) and its network-error, tips and new-version boxes.
#include <memory>
#include <utility>

#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/node_owner.h"
#include "host/data_point.h"
#include "host/data_report_utils.h"
#include "host/device_utils.h"
#include "host/permission_util.h"
#include "hub/hub_panels.h"
#include "hub/level_node.h"
#include "hub/main_layer.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "model/rules.h"
#include "net/http_request.h"
#include "platform/log.h"
#include "scenes/scene_flow.h"

namespace velmora::hub {
namespace {

constexpr const char* kPermissionGranted = "success";
// Analytics: the sign-in screen opened by itself.
constexpr int kAnalyticsSignShown = 10;
constexpr const char* kNoticeTitle = "提 示";

}  // namespace

void MainLayer::addBox(std::shared_ptr<Node> box, int id) { addHubChild(std::move(box), id, DIALOG_ZORDER); }

void MainLayer::onEnter() {
    Layer::onEnter();
    // The entry sequence runs once per hub object, however often the layer is entered. The base
    // class call above still happens each time.
    if (entryStarted_) return;
    entryStarted_ = true;
    RequestFlow::Setup setup;
    setup.retryText = STR_NET_ERRO_RETRY_OR_NOT;
    // This is the answer to Cancel on the retry box for requests that bring no handler of their
    // own, and it ends the game. Feedback passes its own and returns to the hub instead.
    setup.onCancel = [this] { dealNetErrorDialogCancelEvent(); };
    setup.waitingZOrder = DIALOG_ZORDER;
    setup.retryZOrder = DIALOG_ZORDER;
    // The flow must exist before the sequence starts: without it sendRequest returns false and the
    // first request would be dropped.
    flow_ = RequestFlow::create(this, std::move(setup));
    startEntrySequence();
}

void MainLayer::startEntrySequence() {
    // Kept in a member so that the object outlives this function while the answer is still to
    // come.
    permission_ = std::make_unique<PermissionUtil>();
    permission_->hasAllPermission([this](const std::string& answer) { onPermissionAnswer(answer); },
                                  ownerOf(this));
}

void MainLayer::onPermissionAnswer(const std::string& answer) {
    // Without every permission the screen stays as built and sends nothing.
    if (answer != kPermissionGranted) return;
    if (DeviceUtils* device = DeviceUtils::getInstance()) device->initDeviceData();
    // The first entry of a process goes through update check and login. onProfileArrived sets the
    // flag after a login, so later entries only refresh the profile.
    if (!g_isUserLogin)
        startCheckUpdate();
    else
        startGetUserInfo();
}

bool MainLayer::sendRequest(std::string name, RequestFlow::Send send, RequestFlow::OnAnswer onAnswer,
                            RequestFlow::OnCancel onCancel) {
    // One request runs at a time. A call made while another is pending sends nothing, never runs
    // its callbacks and leaves the open layer alone, because this check comes before hideLayer.
    if (!flow_ || flow_->pending()) return false;
    // Closes the box or screen that led to the request, which is why callers such as the purchase
    // and new-version boxes do not hide themselves first.
    hideLayer();
    return flow_->send(std::move(name), std::move(send), std::move(onAnswer), std::move(onCancel));
}

// The flow's waiting and retry boxes are not recorded in shownLayerTag_, so they are asked for
// first. Input checks must use this method, through isBlocked, to notice them.
int MainLayer::shownLayerTag() const {
    if (flow_ && flow_->waiting()) return LAYER_WAITING;
    if (flow_ && flow_->offeringRetry()) return LAYER_NET_ERROR;
    return shownLayerTag_;
}

bool MainLayer::isBlocked() const { return isBlockingChild(shownLayerTag()); }

// ---- update check

void MainLayer::startCheckUpdate() {
    sendRequest(
        "update check", [](HttpRequest& r, HttpCallback done, bool) { r.startCheckUpdate(std::move(done)); },
        [this](const HttpResult& result) { onUpdateChecked(result); });
}

void MainLayer::onUpdateChecked(const HttpResult& result) {
    // A failed check is treated like no update: login goes ahead unless the answer is OK and also
    // names a download address.
    if (result.code != kServiceCodeOk || result.downloadUrl.empty()) {
        startLogin();  // nothing newer
        return;
    }
    g_app_download_url = result.downloadUrl;
    g_app_download_ver = result.fileName;
    std::string folder;
    if (DeviceUtils* device = DeviceUtils::getInstance()) folder = device->getAppDownloadSavePath().value_or("");
    g_app_instal_filepath = folder + "/" + result.fileName;
    log::info("update url:" + g_app_download_url);
    log::info("update ver:" + g_app_download_ver);
    log::info("update savepath:" + g_app_instal_filepath);
    showNewVersionNotice();
}

// The player updates through the app store; OK goes on into the game, Back ends it.
void MainLayer::showNewVersionNotice() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto box = DialogLayer::createDialog(
        STR_NEW_VERSION_TIPS, DIALOAG_STYLE_OK,
        [weak] {
            if (auto self = weak.lock()) self->startLogin();
        },
        [weak] {
            if (auto self = weak.lock()) self->quitAfterRunReport();
        },
        kNoticeTitle);
    box->setVisible(false);
    addBox(box, LAYER_NEW_VERSION);
    showLayerByTag(LAYER_NEW_VERSION);
}

// ---- login and profile refresh

void MainLayer::startLogin() {
    sendRequest(
        "login", [](HttpRequest& r, HttpCallback done, bool) { r.startLoginRequest(std::move(done)); },
        [this](const HttpResult&) { onProfileArrived(true); });
}

void MainLayer::startGetUserInfo() {
    sendRequest(
        "profile refresh", [](HttpRequest& r, HttpCallback done, bool) { r.startGetUserInfoRequest(std::move(done)); },
        [this](const HttpResult&) { onProfileArrived(false); });
}

// Login and refresh share this step. The plane list is built here and not with the screen, so
// until then planeList() is null and its users have to check.
void MainLayer::onProfileArrived(bool byLogin) {
    GlobalData& data = *globalData;
    if (byLogin) g_isUserLogin = true;
    runPhysicalSchedule();
    setGoldCountLabel(data.getPlayerGold());
    levelNode_->setCurLevel(data.getCurLevel());
    refreshStaminaLabel();
    createAutoAddGoldNode();
    refreshArmsMenuItem();
    createPlanesLayer();
    // Comes after the labels and lists are filled, since it may open the sign-in screen over them.
    signInIfDue(byLogin);
    // Sent directly and not through the flow, so it shows no waiting box and does not hold up
    // other requests.
    if (byLogin) HttpRequest::create()->startUploadLoginLogRequest();
}

void MainLayer::signInIfDue(bool fromLogin) {
    if (!globalData || !globalData->isShowSignLayer()) return;
    // Until the sign-in screen exists the day's flag stays set, so it opens once it does.
    if (!showSignLayer()) return;
    if (fromLogin) DataPoint().uploadAnalysisTwoPara(kAnalyticsSignShown, globalData->getPlayerGold());
    otherLayerShowSetVisible(false);
    // Cleared only after the screen has opened, so a later profile refresh does not open it again
    // while the flag stays off.
    globalData->setIsShowSignLayer(false);
}

void MainLayer::signLayerEvent() {
    // The focus tells how the screen was opened. Still on the start button, it opened by itself
    // and the bare hub returns. Otherwise it came from the side bar, and 4 selects entry 3, the
    // one dealSideBarEvent maps to sign-in.
    if (currentMenuType_ == MenuType::MAIN_LAYER_START) {
        otherLayerShowSetVisible(true);
        hideLayer();
    } else {
        doThisByBackFromSideBarEvent(4);
    }
}

// ---- the boxes

void MainLayer::dealNetErrorDialogCancelEvent() { quitAfterRunReport(); }

void MainLayer::quitAfterRunReport() {
    if (globalData) {
        Clock& clock = globalData->clock();
        // The end time is stored first because the report reads it. Report and save both have to
        // come before endApplication.
        run_app_end_date = clock.dateTimeText(clock.nowSeconds());
        DataReportUtils().runAppDurationUpload(run_app_begin_date, run_app_end_date);
        globalData->savePlayerData();
    }
    log::info("MainLayer: the game ends at the player's request");
    endApplication();
}

void MainLayer::showCommonTips(const std::string& text) { showCommonTips(text, {}); }

void MainLayer::showCommonTips(const std::string& text, std::function<void()> after) {
    // Replaces any action still waiting from an earlier call; an empty one means that closing the
    // box does nothing more. The box's handler reads this field at closing time, so one box serves
    // different actions.
    afterTips_ = std::move(after);
    if (!getChildByTag(LAYER_COMMON_TIPS)) {
        std::weak_ptr<MainLayer> weak = weakSelf();
        auto done = [weak] {
            if (auto self = weak.lock()) self->dealCommonTipsEvent();
        };
        auto box = DialogLayer::createDialog(text, DIALOAG_STYLE_OK, done, done);
        box->setVisible(false);
        addBox(box, LAYER_COMMON_TIPS);
    }
    showLayerByTag(LAYER_COMMON_TIPS);
}

void MainLayer::dealCommonTipsEvent() {
    // Hiding comes first because the action may open a layer, such as the weapon list, which a
    // later hideLayer would close again.
    hideLayer();
    // The field is emptied before the call, so an action that shows tips again can store its own
    // follow-up without losing it.
    if (auto after = std::exchange(afterTips_, {})) after();
}

}  // namespace velmora::hub
