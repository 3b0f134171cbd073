#pragma once
// The hub: the one layer of the main scene. It shows the gold, the stamina and the level,
// the plane, sub-weapon, start and side-bar buttons; owns the remote's focus for them and
// for the lists and the side bar that open from them; runs the entry sequence (permission,
// device facts, update check, login or profile refresh, daily sign-in) and the start of a
// battle. Every secondary screen and box of the hub is a child of this layer under a fixed
// identifier (hub_constants.h), and at most one of them is open at a time.
//
// Its files: main_layer.cpp (building, the child registry, the hub controls),
// main_layer_input.cpp (focus, keys, touches), main_layer_entry.cpp (entry sequence,
// network-error and tips boxes), main_layer_start.cpp (the start of a battle),
// main_layer_arms.cpp (planes, sub-weapons, the purchase), main_layer_screens.cpp (the
// screens other parts of the hub plug in; see hub/README.md).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/request_flow.h"
#include "engine/layer.h"
#include "hub/hub_constants.h"
#include "hub/hub_request.h"
#include "platform/key_code.h"

namespace velmora {
class HttpRequest;
struct HttpResult;
class Label;
class Menu;
class MenuItemSprite;
class PermissionUtil;
class Sprite;
struct Touch;
}  // namespace velmora

namespace velmora::hub {

class AccruedGoldPanel;
class GoldCounter;
class LevelNode;
class PlayerPlaneLayer;
class PlayerWeaponLayer;
class SideBarPanel;
class TimeBar;

class MainLayer : public Layer {
public:
    // The four buttons of mainMenu.
    enum class Button { Plane, Weapon, Start, SideBar };

    MainLayer();
    ~MainLayer() override;
    // The entry sequence starts once the screen is on show.
    void onEnter() override;
    // Builds the screen and starts its entry sequence.
    static std::shared_ptr<MainLayer> createLayer();

    // ---- the child registry
    // Closes the open child: the side bar slides out, a list fades out, any other child is
    // removed. Afterwards no child is open.
    void hideLayer();
    // Opens a child that exists (closing the open one first).
    void showLayerByTag(int id);
    // The open child; the flow's waiting box and network-error box count as 1000 and 1004.
    int shownLayerTag() const;
    std::shared_ptr<Node> childById(int id) const { return getChildByTag(id); }
    // Adds a child under its identifier (replacing any child with that identifier) without
    // opening it; plug-in screens use this, then showLayerByTag.
    void addHubChild(std::shared_ptr<Node> child, int id, int zOrder);

    // ---- what other screens call
    void setGoldCountLabel(int count);
    void stopGoldCountAction();
    void showCommonTips(const std::string& text);
    void dealCommonTipsEvent();
    void otherLayerShowSetVisible(bool visible);
    void otherLayerShowByAction();
    // Every request of the hub goes through its one flow: the waiting box (1000), on a
    // failure the network-error box "网络异常，是否重试" (1004) whose OK resends the very
    // same request and whose Cancel ends the game (or runs the onCancel given). The open
    // child is closed first. False (nothing sent) while another request is out.
    bool sendRequest(std::string name, RequestFlow::Send send, RequestFlow::OnAnswer onAnswer,
                     RequestFlow::OnCancel onCancel = {});
    RequestFlow& requestFlow() { return *flow_; }
    // The network-error box's Cancel: ends the game after reporting the run's length.
    void dealNetErrorDialogCancelEvent();
    // Ends the game after reporting the run's length (the profile is saved first).
    void quitAfterRunReport();

    // ---- return handlers, called by children by name
    void doThisByMainExitLayer();
    void doThisByBackFromSideBarEvent(int n);
    // The confirm boxes' choices: kind 1 (the purchase), kind 2 (the offer of gold).
    void doThisByDialogOkCancelLayer();
    void doThisByDialogOkCancelLayer2();
    void doThisByDialogOkCancelLayerDoBuy();
    void doThisByDialogOkCancelLayerDoBuyGold();
    void doThisByGoldSetMealLayer();
    // The gold packages opened from a purchase report that gold was bought.
    void goldPackagesBought();
    void doThisByPhyNotEnoughGoldEnoughDialog(int price);
    void doThisByPhyGoldAllNotEnoughDialog();

    // ---- entry sequence (main_layer_entry.cpp)
    void startEntrySequence();
    void startCheckUpdate();
    void startLogin();
    void startGetUserInfo();
    void signLayerEvent();

    // ---- start of a battle (main_layer_start.cpp)
    void longTouchTimerCB();
    void startSubPhy();
    static void startGame();

    // ---- planes and sub-weapons (main_layer_arms.cpp)
    void showPlanes();
    void showArms();
    void showSideBar();
    void setPlayerPlaneNew(int i);
    void setPlayerPlane(int i);
    void setPlayerArmNew(int i);
    void setPlayerArm(int i);
    void refreshArmsMenu();
    void refreshArmsMenuItem();
    void showBuyWeaponTips();
    void showBuyGoldDialogNew();
    void startBuyPropNew();
    void startUploadWeaponCount(int count, int kind, bool battleStart);

    // ---- screens that other parts of the hub build (main_layer_screens.cpp)
    // Each answers whether a screen opened.
    bool dealSideBarEvent(int index);
    bool showOptionLayer();
    bool showSuggestLayer();
    bool showAboutLayer();
    bool showSignLayer();
    bool showMainExitLayer();
    // The feedback screen's events: cancel, or submit with the text and the rating.
    void dealSuggestLayerEvent(int event, const std::string& text, int rating);
    void showGoldSetMealLayer();
    void showPhyNotEnoughTips();
    void showAutoAddGoldTips();
    void runPhysicalSchedule();
    void stopPhysicalSchedule();

    // ---- stamina and accrued gold (main_layer_stamina.cpp)
    // The stamina display rewritten every frame: count, and countdown hidden at 60 or more.
    void startPhysicalTimer();
    void updateAddTime();
    void showPhyDialog() { showPhyNotEnoughTips(); }
    void doThisByPhyNotEnoughDoBuyGold();
    void showPhyNotEnoughGoldSetMealLayer();
    // The collect dialog's button: the collection of autoAddGoldCount.
    void dealAutoAddGoldTipsOK();
    void startGetAutoAddGold(int amount);

    // ---- input (main_layer_input.cpp)
    bool onKeyReleased(KeyCode key);
    bool onTouchBegan(const Touch& touch);
    void dealMainLayerButtonClick(Button button);

    // ---- state, for the screens that plug in and for tests
    MenuType currentMenuType() const { return currentMenuType_; }
    int weaponIndex() const { return weaponIndex_; }
    int autoAddGoldCount() const { return autoAddGoldCount_; }
    void setAutoAddGoldCount(int count) { autoAddGoldCount_ = count; }
    float planesLayerY() const { return planesLayer_y_; }
    bool hubControlsVisible() const;
    const std::shared_ptr<Menu>& mainMenu() const { return mainMenu_; }
    std::shared_ptr<MenuItemSprite> button(Button which) const;
    // Whether a button shows its selected frame as its own picture (its focus highlight).
    bool isButtonHighlighted(Button which) const;
    const std::shared_ptr<LevelNode>& levelNode() const { return levelNode_; }
    const std::shared_ptr<Label>& goldLabel() const { return goldLabel_; }
    const std::shared_ptr<Label>& staminaLabel() const { return staminaLabel_; }
    const std::shared_ptr<Label>& countdownLabel() const { return countdownLabel_; }
    std::shared_ptr<PlayerPlaneLayer> planeList() const;
    std::shared_ptr<PlayerWeaponLayer> weaponList() const;
    std::shared_ptr<SideBarPanel> sideBar() const;
    const std::shared_ptr<AccruedGoldPanel>& autoAddGoldNode() const { return autoAddGoldNode_; }
    const std::shared_ptr<TimeBar>& timeBar() const { return timeBar_; }
    // Repaints the stamina count from the profile.
    void refreshStaminaLabel();

private:
    struct ButtonFrames {
        std::string normal;
        std::string selected;
    };

    void ctor();
    void buildCounters(Size visible, Vec2 origin);
    void buildMainMenu(Size visible, Vec2 origin);
    void registerInput();
    std::weak_ptr<MainLayer> weakSelf();
    // The hub's own frames for a button, and its picture repainted from its focus.
    void setButtonFrames(Button which, std::string normal, std::string selected);
    void paintButton(Button which);

    // ---- focus
    void setHighlight(MenuType focus, bool on);
    void moveFocus(MenuType to);
    void okOnFocus();
    void backPressed();
    // After a touch closes a child: the hub controls back and the focus on a button.
    void restoreAfterTouchClose();
    bool closeConfirmByTouch(Vec2 point);

    // ---- entry sequence
    void onPermissionAnswer(const std::string& answer);
    void onUpdateChecked(const HttpResult& result);
    void onProfileArrived(bool byLogin);
    bool isBlocked() const;
    void showNewVersionNotice();
    void signInIfDue(bool fromLogin);
    void showCommonTips(const std::string& text, std::function<void()> after);
    void addBox(std::shared_ptr<Node> box, int id);

    // ---- start and purchases
    void onStaminaSpent(const HttpResult& result);
    void onWeaponBought(const HttpResult& result);
    void onWeaponCountUploaded(bool battleStart);
    void goOnToBattle();
    void backToWeaponList();
    void openWeaponListOn(int tile);
    void createPlanesLayer();
    void createArmsLayer();
    void createSideBar();
    // Opens a screen from 400 up: the open child closes, the screen shows under its id.
    void openScreen(std::shared_ptr<Node> screen, int id);
    void createAutoAddGoldNode();
    // What the stamina purchase and the collection of accrued gold use of the hub.
    SendHubRequest hubSender();
    // The stamina timer's background refresh failed: the network-error box for it.
    void offerStaminaRefreshRetry();

    // Per screen.
    int weaponIndex_ = 0;
    int autoAddGoldCount_ = 0;
    float planesLayer_y_ = 0;
    MenuType currentMenuType_ = MenuType::MAIN_LAYER_START;
    int shownLayerTag_ = kNoChild;
    bool entryStarted_ = false;
    std::shared_ptr<RequestFlow> flow_;
    std::function<void()> afterTips_;

    std::shared_ptr<Sprite> background_;
    std::shared_ptr<Label> goldLabel_;
    std::unique_ptr<GoldCounter> goldCounter_;
    std::shared_ptr<Label> staminaLabel_;
    std::shared_ptr<Label> countdownLabel_;
    std::shared_ptr<Menu> mainMenu_;
    std::array<std::shared_ptr<MenuItemSprite>, 4> buttons_{};
    std::array<ButtonFrames, 4> buttonFrames_{};
    std::shared_ptr<LevelNode> levelNode_;
    std::shared_ptr<AccruedGoldPanel> autoAddGoldNode_;
    std::shared_ptr<TimeBar> timeBar_;
    std::unique_ptr<PermissionUtil> permission_;
};

}  // namespace velmora::hub
