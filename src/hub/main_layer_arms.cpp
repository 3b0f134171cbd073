// Choosing a plane and a sub-weapon, by remote and by touch, and buying a sub-weapon: the
// confirm boxes, the detour to the gold packages, the purchase and the count upload.
#include <cstdio>

#include "dialogs/dialog_ok_cancel_layer.h"
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "host/data_point.h"
#include "hub/focus_graph.h"
#include "hub/main_layer.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"

namespace velmora::hub {
namespace {

// Analytics codes of the purchase prompts.
constexpr int kAnalyticsWeaponPrompt = 4;
constexpr int kAnalyticsBuyPrompt = 8;
constexpr int kAnalyticsGoldPrompt = 9;

// The format must take exactly one int. Text longer than 255 bytes is cut to fit the buffer.
std::string formatted(const char* format, int value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string numbered(const char* format, int value) { return formatted(format, value); }

}  // namespace

// ---- the lists and the bar, toggled

void MainLayer::showPlanes() {
    // A second press closes the list, so code that wants it open must not call this while it is
    // already the shown layer.
    if (shownLayerTag_ == LAYER_PLANE_LIST)
        hideLayer();
    else
        showLayerByTag(LAYER_PLANE_LIST);
}

void MainLayer::showArms() {
    if (shownLayerTag_ == LAYER_WEAPON_LIST)
        hideLayer();
    else
        showLayerByTag(LAYER_WEAPON_LIST);
}

void MainLayer::showSideBar() {
    if (shownLayerTag_ == LAYER_SIDE_BAR)
        hideLayer();
    else
        showLayerByTag(LAYER_SIDE_BAR);
}

void MainLayer::createPlanesLayer() {
    // The hub holds the list as a child and the list holds the callback, so a strong pointer here
    // would keep both alive forever. Once the hub is gone the lock fails and a late tap does
    // nothing.
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto list = PlayerPlaneLayer::createPlanesLayer(planesLayer_y_, [weak](int i) {
        if (auto self = weak.lock()) self->setPlayerPlane(i);
    });
    addHubChild(list, LAYER_PLANE_LIST, GAMEUI_ZORDER);
}

void MainLayer::createArmsLayer() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto list = PlayerWeaponLayer::createWeaponLayer(planesLayer_y_, [weak](int i) {
        if (auto self = weak.lock()) self->setPlayerArm(i);
    });
    addHubChild(list, LAYER_WEAPON_LIST, GAMEUI_ZORDER);
}

// ---- planes

void MainLayer::setPlayerPlaneNew(int i) {
    // This is the remote's choice, reached from okOnFocus with a zero-based index. The list may be
    // null because it is only built when the profile has arrived.
    auto list = planeList();
    if (!list || i < 0 || i >= PlayerPlaneLayer::kPlaneCount) return;
    if (!PlayerPlaneLayer::isPlaneUnlocked(i + 1)) {
        // The number put into the text is ten times the index: i = 2, which is plane 3, gives 20.
        list->getTipsLabel()->setString(formatted(kPlaneLockedRemote, i * 10));
        list->showTipsLabel();
        return;
    }
    list->getTipsLabel()->setVisible(false);
    // Stored kinds and list tiles count from 1 while i counts from 0, so i = 0 saves kind 1, marks
    // tile 1 and loads left_plane01.png.
    globalData->setPlayerPlaneKind(i + 1);
    list->setSelected(i + 1);
    hideLayer();
    otherLayerShowByAction();
    setButtonFrames(Button::Plane, numbered("left_plane%02d.png", i + 1), numbered("left_plane%02dselected.png", i + 1));
    // The new frames are set before this, because moving the focus repaints the plane button.
    moveFocus(MenuType::MAIN_LAYER_MAIN_WEAPON);
}

// This is the touch choice, called by the list itself. Unlike setPlayerPlaneNew it leaves the list
// open and the focus where it is.
void MainLayer::setPlayerPlane(int i) {
    auto list = planeList();
    if (!list || i < 0 || i >= PlayerPlaneLayer::kPlaneCount) return;
    if (!PlayerPlaneLayer::isPlaneUnlocked(i + 1)) {
        list->getTipsLabel()->setString(formatted(kPlaneLockedTouch, i * 10));
        list->showTipsLabel();
        return;
    }
    list->getTipsLabel()->setVisible(false);
    // The plane button shows the tile's picture; its selected frame stays as it was.
    setButtonFrames(Button::Plane, numbered("plane%03d.png", i + 1), buttonFrames_[0].selected);
    globalData->setPlayerPlaneKind(i + 1);
}

// ---- sub-weapons

void MainLayer::setPlayerArmNew(int i) {
    if (i < 0 || i >= PlayerWeaponLayer::kWeaponCount) return;
    // Set before the stock check, because the purchase steps read the price, the item name and the
    // tile to return to from this field.
    weaponIndex_ = i + 1;
    // An unknown count is treated as none, so it leads to the purchase offer and the equipped kind
    // stays unchanged.
    if (globalData->getWeaponCountByKind(i + 1).value_or(0) <= 0) {
        showBuyWeaponTips();
        return;
    }
    globalData->setWeaponKind(i + 1);
    if (auto list = weaponList()) list->setSelected(i + 1);
    hideLayer();
    otherLayerShowByAction();
    setButtonFrames(Button::Weapon, numbered("right_weapon%02d.png", i + 1),
                    numbered("right_weapon%02dselected.png", i + 1));
    moveFocus(MenuType::MAIN_LAYER_SECONDARY_WEAPON);
}

void MainLayer::setPlayerArm(int i) {
    if (i < 0 || i >= PlayerWeaponLayer::kWeaponCount) return;
    // The index is one-based: with weaponIndex_ at 2, a tap on i = 1 takes this branch. Setting it
    // to 0 is what makes refreshArmsMenu fall back to the empty-slot picture.
    if (weaponIndex_ == i + 1) {
        // The same tile again puts the sub-weapon back.
        weaponIndex_ = 0;
        refreshArmsMenu();
        globalData->setWeaponKind(SK_DEFAULT);
        return;
    }
    weaponIndex_ = i + 1;
    if (globalData->getWeaponCountByKind(i + 1).value_or(0) > 0) {
        globalData->setWeaponKind(i + 1);
        refreshArmsMenu();
    } else {
        showBuyWeaponTips();
    }
}

// The picture files count from 0 and the index from 1, so weaponIndex_ 1 shows arms0.png and 0
// shows kArmsMenu. Only the normal frame changes; the selected frame is passed back as it was.
void MainLayer::refreshArmsMenu() {
    const std::string normal = weaponIndex_ >= 1 ? numbered("arms%d.png", weaponIndex_ - 1) : std::string(kArmsMenu);
    setButtonFrames(Button::Weapon, normal, buttonFrames_[1].selected);
    refreshArmsMenuItem();
}

void MainLayer::refreshArmsMenuItem() {
    if (auto list = weaponList()) list->refreshWeaponMenuItem();
}

// ---- the purchase offer and the buy-gold offer

void MainLayer::showBuyWeaponTips() {
    DataPoint().uploadAnalysisThreePara(kAnalyticsWeaponPrompt, 1, weaponIndex_);
    const int price = globalData->getWeapenCost(weaponIndex_).value_or(0);
    std::weak_ptr<MainLayer> weak = weakSelf();
    // A tap does not go through these callbacks: closeConfirmByTouch uses the kind given here to
    // tell this box from the buy-gold one and calls the same two methods. A changed choice must be
    // changed there too.
    auto box = DialogOkCancelLayer::createDialog(
        kBuyWeaponTitle, formatted(kBuyWeaponText, price), DialogOkCancelLayer::kKindBuy,
        [weak] {
            if (auto self = weak.lock()) self->doThisByDialogOkCancelLayerDoBuy();
        },
        [weak] {
            if (auto self = weak.lock()) self->doThisByDialogOkCancelLayer();
        });
    // Hidden until showLayerByTag brings it up, so that call stays the single place where a layer
    // becomes the shown one.
    box->setVisible(false);
    addHubChild(box, LAYER_BUY_WEAPON_CONFIRM, DIALOG_ZORDER);
    showLayerByTag(LAYER_BUY_WEAPON_CONFIRM);
}

void MainLayer::doThisByDialogOkCancelLayerDoBuy() {
    const int price = globalData->getWeapenCost(weaponIndex_).value_or(0);
    // Gold equal to the price is enough: at a price of 300, 300 gold goes on to the purchase and
    // 299 leads to the gold offer. The service can still refuse later, which onWeaponBought
    // handles.
    if (price > globalData->getPlayerGold()) {
        showBuyGoldDialogNew();
        return;
    }
    startBuyPropNew();
}

void MainLayer::doThisByDialogOkCancelLayer() {
    DataPoint().uploadAnalysisThreePara(kAnalyticsBuyPrompt, 1, 3);
    backToWeaponList();
}

void MainLayer::showBuyGoldDialogNew() {
    DataPoint().uploadAnalysisThreePara(kAnalyticsBuyPrompt, 1, 2);
    const int price = globalData->getWeapenCost(weaponIndex_).value_or(0);
    std::weak_ptr<MainLayer> weak = weakSelf();
    // The kind sends taps on this box to the gold choices in closeConfirmByTouch. weaponIndex_
    // stays untouched through the detour, so the list can reopen on the same tile.
    auto box = DialogOkCancelLayer::createDialog(
        kBuyWeaponTitle, formatted(kBuyGoldText, price), DialogOkCancelLayer::kKindBuyGold,
        [weak] {
            if (auto self = weak.lock()) self->doThisByDialogOkCancelLayerDoBuyGold();
        },
        [weak] {
            if (auto self = weak.lock()) self->doThisByDialogOkCancelLayer2();
        });
    box->setVisible(false);
    addHubChild(box, LAYER_BUY_GOLD_CONFIRM, DIALOG_ZORDER);
    showLayerByTag(LAYER_BUY_GOLD_CONFIRM);
}

void MainLayer::doThisByDialogOkCancelLayerDoBuyGold() {
    DataPoint().uploadAnalysisThreePara(kAnalyticsGoldPrompt, 1, 1);
    showGoldSetMealLayer();
}

void MainLayer::doThisByDialogOkCancelLayer2() {
    DataPoint().uploadAnalysisThreePara(kAnalyticsGoldPrompt, 1, 2);
    backToWeaponList();
}

void MainLayer::backToWeaponList() {
    // The focus only passes through the weapon button, which gets repainted; openWeaponListOn then
    // moves it on to the tile and hides the other layers again.
    moveFocus(MenuType::MAIN_LAYER_SECONDARY_WEAPON);
    otherLayerShowSetVisible(true);
    hideLayer();
    openWeaponListOn(weaponIndex_);
}

// The tile takes the focus and the highlight, the list opens as its button opens it.
void MainLayer::openWeaponListOn(int tile) {
    // A tile outside 1 to 3, such as 0 when nothing is chosen, falls back to tile 1. The list must
    // be closed on entry, because showArms toggles and would otherwise close it.
    moveFocus(weaponTileFocus(tile >= 1 && tile <= 3 ? tile : 1));
    showArms();
    otherLayerShowSetVisible(false);
}

void MainLayer::doThisByGoldSetMealLayer() {
    // The list reopens only if the focus is still on one of its tiles. The focus itself does not
    // move, so the tile's highlight is set directly.
    if (weaponTileOf(currentMenuType_)) {
        showArms();
        setHighlight(currentMenuType_, true);
    }
}

// ---- the purchase and the count upload

// Sent again from the network-error box, the purchase keeps its body and request id, so a
// purchase whose answer was lost is not charged twice.
void MainLayer::startBuyPropNew() {
    // Price and item are worked out once and captured by value, so a resend carries the same pair
    // even if weaponIndex_ has changed since. Index 2 gives the item weapon02.
    const int price = globalData->getWeapenCost(weaponIndex_).value_or(0);
    const std::string item = numbered("weapon%02d", weaponIndex_);
    sendRequest(
        "sub-weapon purchase",
        [item, price](HttpRequest& r, HttpCallback done, bool again) {
            r.startBuyPropRequest(item, price, 1, std::move(done), again);
        },
        [this](const HttpResult& result) { onWeaponBought(result); });
}

void MainLayer::onWeaponBought(const HttpResult& result) {
    const int tile = weaponIndex_;
    // The tile is copied because this runs only when the tips box closes, by which time
    // weaponIndex_ may differ.
    auto backToTile = [weak = weakSelf(), tile] {
        if (auto self = weak.lock()) self->openWeaponListOn(tile);
    };
    if (result.code == kServiceCodeRefused) {
        // Nothing was bought: back to the list, on the tile that was being bought.
        showCommonTips(kGoldShortForWeapon, backToTile);
        return;
    }
    // An OK code without data also ends here, since the lines below read the data as the player's
    // new gold total.
    if (result.code != kServiceCodeOk || !result.data) {
        // The service turned the purchase down for a reason of its own; asking it again
        // would get the same answer.
        showCommonTips(kPurchaseRefused, backToTile);
        return;
    }
    // The service returns only gold, so the stock is counted here: 2 becomes 3, and an unknown
    // count becomes 1. The upload then sends this total, not the increase, so sending it twice
    // gives the same number.
    const int count = globalData->getWeaponCountByKind(weaponIndex_).value_or(0) + 1;
    globalData->saveWeaponCountByKind(weaponIndex_, count);
    g_lastGoldCount = *result.data;
    globalData->savePlayerGold(*result.data);
    setGoldCountLabel(*result.data);
    moveFocus(MenuType::MAIN_LAYER_SECONDARY_WEAPON);
    startUploadWeaponCount(count, weaponIndex_, false);
}

void MainLayer::startUploadWeaponCount(int count, int kind, bool battleStart) {
    // The answer's content is not looked at: whatever result is delivered here, the hub goes on.
    // battleStart only picks what follows, the battle or the return to the list.
    sendRequest(
        "sub-weapon count upload",
        [count, kind](HttpRequest& r, HttpCallback done, bool again) {
            r.uploadPropCount(count, kind, std::move(done), again);
        },
        [this, battleStart](const HttpResult&) { onWeaponCountUploaded(battleStart); });
}

void MainLayer::onWeaponCountUploaded(bool battleStart) {
    if (battleStart) {
        goOnToBattle();
        return;
    }
    DataPoint().uploadAnalysisThreePara(kAnalyticsBuyPrompt, 1, 1);
    openWeaponListOn(weaponIndex_);
}

}  // namespace velmora::hub
