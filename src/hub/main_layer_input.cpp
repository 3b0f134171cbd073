// The hub's focus, keys and touches.
#include <memory>

#include "dialogs/dialog_ok_cancel_layer.h"
#include "dialogs/framed_box.h"
#include "engine/event_listener.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "host/data_point.h"
#include "hub/focus_graph.h"
#include "hub/hub_panels.h"
#include "hub/main_layer.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"

namespace velmora::hub {
namespace {

// Analytics: Back on the sub-weapon list.
constexpr int kAnalyticsWeaponPrompt = 4;

bool isArrow(KeyCode key) {
    return key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up || key == KeyCode::Down;
}

}  // namespace

void MainLayer::registerInput() {
    std::weak_ptr<MainLayer> weak = weakSelf();
    auto keys = std::make_shared<KeyListener>();
    // The result tells the engine whether the key was used. With the hub gone it is false.
    keys->onKeyReleased = [weak](KeyCode key) {
        auto self = weak.lock();
        return self && self->onKeyReleased(key);
    };
    addEventListener(keys);
    auto touches = std::make_shared<TouchListener>();
    touches->onTouchBegan = [weak](const Touch& touch) {
        auto self = weak.lock();
        return self && self->onTouchBegan(touch);
    };
    addEventListener(touches);
}

// ---- focus

void MainLayer::setHighlight(MenuType focus, bool on) {
    // The four buttons are repainted without being told on or off, so the current focus must
    // already be updated when this is called. Only the gold panel uses the flag directly.
    switch (focus) {
        case MenuType::MAIN_LAYER_MAIN_WEAPON: paintButton(Button::Plane); return;
        case MenuType::MAIN_LAYER_SECONDARY_WEAPON: paintButton(Button::Weapon); return;
        case MenuType::MAIN_LAYER_START: paintButton(Button::Start); return;
        case MenuType::MAIN_LAYER_UP: paintButton(Button::SideBar); return;
        case MenuType::MAIN_LAYER_GET_COIN:
            if (autoAddGoldNode_) autoAddGoldNode_->setFocus(on);
            return;
        default: break;
    }
    // Entries of the bar and tiles of the lists keep their highlight as the panel's own
    // state: only the new one is marked.
    if (!on) return;
    // Bar entries count from 0, with a negative value for no entry, hence the >= 0 test. Tiles
    // count from 1 and 0 means no tile, so they can be tested as they are.
    if (int entry = sideBarEntryOf(focus); entry >= 0) {
        if (auto bar = sideBar()) bar->setSelected(entry);
    } else if (int plane = planeTileOf(focus)) {
        if (auto list = planeList()) list->setSelected(plane);
    } else if (int weapon = weaponTileOf(focus)) {
        if (auto list = weaponList()) list->setSelected(weapon);
    }
}

// The new focus is stored before either repaint, so that the button being left is painted as
// unfocused. Swapping these steps would leave it drawn from the old state.
void MainLayer::moveFocus(MenuType to) {
    const MenuType from = currentMenuType_;
    currentMenuType_ = to;
    setHighlight(from, false);
    setHighlight(to, true);
}

bool MainLayer::onKeyReleased(KeyCode key) {
    // While a blocking layer is up, the key is reported as unused, so nothing on the hub reacts to
    // it.
    if (isBlocked()) return false;
    if (isArrow(key)) {
        // An arrow with no neighbour in that direction leaves the focus in place but still counts
        // as used.
        std::optional<MenuType> to = nextFocus(currentMenuType_, key);
        // The accrued-gold panel takes the focus only once it is there.
        if (to == MenuType::MAIN_LAYER_GET_COIN && !autoAddGoldNode_) return true;
        if (to) moveFocus(*to);
        return true;
    }
    if (key == KeyCode::Center) {
        okOnFocus();
        return true;
    }
    if (key == KeyCode::Back) {
        backPressed();
        return true;
    }
    return false;
}

void MainLayer::okOnFocus() {
    const MenuType focus = currentMenuType_;
    if (int tile = planeTileOf(focus)) {
        // Tiles are one-based and the setters zero-based: focus on tile 3 calls
        // setPlayerPlaneNew(2), which saves kind 3.
        setPlayerPlaneNew(tile - 1);
        return;
    }
    if (int tile = weaponTileOf(focus)) {
        setPlayerArmNew(tile - 1);
        return;
    }
    if (int entry = sideBarEntryOf(focus); entry >= 0) {
        // The other layers are hidden only if a screen really opened; an unknown entry returns
        // false and leaves the hub as it was.
        if (dealSideBarEvent(entry)) otherLayerShowSetVisible(false);
        return;
    }
    switch (focus) {
        case MenuType::MAIN_LAYER_MAIN_WEAPON: {
            if (!planeList()) return;  // built once the level is known
            const int kind = globalData ? globalData->getPlayerPlaneKind() : 1;
            // Opens on the plane in use. The focus moves before the list is shown, so the right
            // tile is already marked when it appears.
            moveFocus(planeTileFocus(kind));
            showPlanes();
            otherLayerShowSetVisible(false);
            return;
        }
        case MenuType::MAIN_LAYER_SECONDARY_WEAPON: {
            const int kind = globalData ? globalData->getPlayerWeaponKind() : SK_DEFAULT;
            // Kinds 1 to 3 match their tiles. The default kind, meaning no sub-weapon, has no
            // tile, so the list opens on tile 1.
            moveFocus(weaponTileFocus(kind >= SK_WEAPON01 && kind <= SK_WEAPON03 ? kind : 1));
            showArms();
            otherLayerShowSetVisible(false);
            return;
        }
        case MenuType::MAIN_LAYER_START: longTouchTimerCB(); return;
        case MenuType::MAIN_LAYER_GET_COIN:
            // The accrued amount is copied at the moment of the press, with any fraction dropped,
            // so the tips work from a fixed number.
            autoAddGoldCount_ = static_cast<int>(g_goldGotCount);
            showAutoAddGoldTips();
            return;
        case MenuType::MAIN_LAYER_UP:
            moveFocus(MenuType::MAIN_LAYER_SETTINGS);
            if (auto bar = sideBar()) bar->setSelected(0);
            showSideBar();
            return;
        default: return;
    }
}

void MainLayer::backPressed() {
    // The bar and the two lists hand the focus back to the button that opens them, as the focus
    // would otherwise stay on an entry that is no longer visible. Other layers just close.
    switch (shownLayerTag_) {
        case LAYER_SIDE_BAR:
            moveFocus(MenuType::MAIN_LAYER_UP);
            otherLayerShowSetVisible(true);
            hideLayer();
            return;
        case LAYER_PLANE_LIST:
            moveFocus(MenuType::MAIN_LAYER_MAIN_WEAPON);
            otherLayerShowByAction();
            hideLayer();
            return;
        case LAYER_WEAPON_LIST:
            DataPoint().uploadAnalysisThreePara(kAnalyticsWeaponPrompt, 1, 4);
            moveFocus(MenuType::MAIN_LAYER_SECONDARY_WEAPON);
            otherLayerShowByAction();
            hideLayer();
            return;
        case kNoChild:
            // With nothing open, Back offers the exit screen instead of leaving at once.
            if (showMainExitLayer()) otherLayerShowSetVisible(false);
            return;
        default: hideLayer(); return;
    }
}

// ---- touches

bool MainLayer::onTouchBegan(const Touch& touch) {
    // The checks run from the most to the least specific: blocking layers, the bare hub, the bar
    // and lists, confirm boxes, framed boxes, then everything else. True means the touch is used
    // up; false lets other listeners have it.
    const Vec2 point = touch.getLocation();
    if (isBlocked()) return false;
    if (shownLayerTag_ == kNoChild) {
        // The gold panel reacts only with a positive amount to collect. The touch is passed on in
        // either case, so the hub's buttons still get theirs.
        if (autoAddGoldNode_ && autoAddGoldNode_->getBoundSize().containsPoint(point) && g_goldGotCount > 0) {
            autoAddGoldCount_ = static_cast<int>(g_goldGotCount);
            showAutoAddGoldTips();
        }
        return false;
    }
    if (isKeptChild(shownLayerTag_)) {
        // The side bar and the lists close at any touch that reaches the screen.
        hideLayer();
        restoreAfterTouchClose();
        return true;
    }
    if (closeConfirmByTouch(point)) return true;
    auto child = getChildByTag(shownLayerTag_);
    // A touch inside a framed box is left to that box. A layer that is not a FramedBox gives null
    // here and closes at a touch anywhere.
    auto framed = std::dynamic_pointer_cast<FramedBox>(child);
    if (framed && framed->getBoundSize().containsPoint(point)) return false;
    hideLayer();
    restoreAfterTouchClose();
    return true;
}

// The confirm boxes take no taps of their own; so that a touch screen can still buy,
// the hub maps taps on their buttons to the box's choices and a tap outside to Cancel.
bool MainLayer::closeConfirmByTouch(Vec2 point) {
    // Null when the shown layer is of another type; the false result then lets onTouchBegan go on
    // to its framed-box test.
    auto box = getChildByTag<DialogOkCancelLayer>(shownLayerTag_);
    if (!box) return false;
    // The two confirm boxes differ only by this kind: it decides whether a tap runs the purchase
    // choices or the gold-package choices.
    const bool buy = box->getKind() == DialogOkCancelLayer::kKindBuy;
    if (box->getOkButton() && box->getOkButton()->boundingBox().containsPoint(point)) {
        buy ? doThisByDialogOkCancelLayerDoBuy() : doThisByDialogOkCancelLayerDoBuyGold();
    } else if (!box->getDialogBg() || !box->getDialogBg()->boundingBox().containsPoint(point) ||
               (box->getCancelButton() && box->getCancelButton()->boundingBox().containsPoint(point))) {
        buy ? doThisByDialogOkCancelLayer() : doThisByDialogOkCancelLayer2();
    }
    return true;
}

void MainLayer::restoreAfterTouchClose() {
    otherLayerShowSetVisible(true);
    // The focus goes from a hidden tile or entry to the button that opens its panel, for example
    // from weapon tile 2 to the weapon button. A focus already on a button stays.
    if (planeTileOf(currentMenuType_))
        moveFocus(MenuType::MAIN_LAYER_MAIN_WEAPON);
    else if (weaponTileOf(currentMenuType_))
        moveFocus(MenuType::MAIN_LAYER_SECONDARY_WEAPON);
    else if (sideBarEntryOf(currentMenuType_) >= 0)
        moveFocus(MenuType::MAIN_LAYER_UP);
}

void MainLayer::dealMainLayerButtonClick(Button which) {
    if (isBlocked()) return;
    // With a temporary box or screen open, the press only closes it and the button's own action
    // does not run. The bar and lists lie below this limit, so their buttons can toggle them.
    if (shownLayerTag_ >= kFirstDestroyedChild) {
        hideLayer();
        restoreAfterTouchClose();
        return;
    }
    switch (which) {
        case Button::Plane: showPlanes(); break;
        case Button::Weapon: showArms(); break;
        case Button::SideBar: showSideBar(); break;
        case Button::Start: longTouchTimerCB(); break;
    }
    // A finger's press shows the selected frame; lifting it puts back the focus picture.
    paintButton(which);
}

}  // namespace velmora::hub
