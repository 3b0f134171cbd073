#pragma once
// The hub's fixed figures: the focus names, the identifiers of the children it can open,
// the request kinds its network-error box retries, its tags, pictures and texts.
namespace velmora::hub {

// The focused control of the main screen (currentMenuType).
enum class MenuType {
    MAIN_LAYER_MAIN_WEAPON,       // plane button
    MAIN_LAYER_SECONDARY_WEAPON,  // sub-weapon button
    MAIN_LAYER_START,             // start button
    MAIN_LAYER_GET_COIN,          // accrued-gold panel
    MAIN_LAYER_UP,                // side-bar button
    MAIN_LAYER_SETTINGS,          // side-bar entries 0 to 3
    MAIN_LAYER_FEEDBACK,
    MAIN_LAYER_ABOUT,
    MAIN_LAYER_SIGN_IN,
    MAIN_LAYER_PLANE_ONE,  // plane list tiles 1 to 5
    MAIN_LAYER_PLANE_TWO,
    MAIN_LAYER_PLANE_THREE,
    MAIN_LAYER_PLANE_FOUR,
    MAIN_LAYER_PLANE_FIVE,
    MAIN_LAYER_WEAPON_ONE,  // sub-weapon list tiles 1 to 3
    MAIN_LAYER_WEAPON_TWO,
    MAIN_LAYER_WEAPON_THREE,
};

const char* menuTypeName(MenuType type);

// Identifiers of the children the main screen opens. Below 400: built once and kept, slid
// or faded in and out; from 400 up: destroyed when closed; from 1000 up: while open, the
// screen's own keys and touches do nothing.
inline constexpr int kNoChild = -1;
inline constexpr int LAYER_SIDE_BAR = 206;
inline constexpr int LAYER_PLANE_LIST = 207;
inline constexpr int LAYER_WEAPON_LIST = 208;
inline constexpr int LAYER_OPTION = 401;
inline constexpr int LAYER_BUY_WEAPON_CONFIRM = 404;
inline constexpr int LAYER_BUY_GOLD_CONFIRM = 405;
inline constexpr int LAYER_AUTO_GOLD_DIALOG = 411;
inline constexpr int LAYER_ABOUT = 412;
inline constexpr int LAYER_MAIN_EXIT = 413;
inline constexpr int LAYER_SIGN = 414;
inline constexpr int LAYER_GOLD_SET_MEAL_WEAPON = 415;
inline constexpr int LAYER_GOLD_SET_MEAL_STAMINA = 416;
inline constexpr int LAYER_WAITING = 1000;
inline constexpr int LAYER_NEW_VERSION = 1002;
inline constexpr int LAYER_NET_ERROR = 1004;
inline constexpr int LAYER_SUGGEST = 1005;
inline constexpr int LAYER_COMMON_TIPS = 1006;
inline constexpr int LAYER_PHY_GOLD_ENOUGH = 1009;
inline constexpr int LAYER_PHY_GOLD_SHORT = 1010;

inline constexpr int kFirstDestroyedChild = 400;
inline constexpr int kFirstBlockingChild = 1000;

// Kept children are slid or faded; the rest are removed when they close.
inline constexpr bool isKeptChild(int id) { return id != kNoChild && id < kFirstDestroyedChild; }
// While one of these is open the screen's own keys and touches do nothing.
inline constexpr bool isBlockingChild(int id) { return id >= kFirstBlockingChild; }

// Tag of the gold counter's count-up sequence.
inline constexpr int kGoldCountActionTag = 1001;
// Tag of the side-bar button's fades (one at a time).
inline constexpr int kSideBarButtonFadeTag = 2001;
// Tag of a list's show or hide fades.
inline constexpr int kListFadeTag = 2002;
// Tag of the plane list's tips label.
inline constexpr int PLANE_LEVEL_TIP_LABEL = 1;

// One game costs this much stamina.
inline constexpr int kStaminaPerGame = 5;

// ---- layout shares of the visible screen
inline constexpr float kLevelX = 0.5f, kLevelY = 0.9f;
inline constexpr float kWeaponButtonsY = 0.65f;
inline constexpr float kStartX = 0.5f, kStartY = 0.3f;
inline constexpr float kSideBarButtonX = 0.5f, kSideBarButtonY = 0.07f;
inline constexpr float kCraftStartY = 0.35f;
inline constexpr float kEdgeMargin = 20.0f;
inline constexpr float kCounterFontSize = 26.0f;
inline constexpr float kControlsFadeSeconds = 0.5f;

// ---- pictures
inline constexpr const char* kMainLayerBackground = "psd/MainLayerBg.png";
inline constexpr const char* kNormalFont = "fonts/NormalFont.ttf";
inline constexpr const char* kSystemFont = "Arial";
inline constexpr const char* kCounterFrame = "gold_count_bg.png";
inline constexpr const char* kGoldIcon = "big_gold.png";
inline constexpr const char* kStaminaIcon = "physical.png";
inline constexpr const char* kArmsMenu = "arms_menu.png";
inline constexpr const char* kArmsMenuSelected = "arms_menu_selected.png";
inline constexpr const char* kStartButton = "btn_start.png";
inline constexpr const char* kStartButtonSelected = "btn_start_selected.png";
inline constexpr const char* kSideBarButton = "side_bar_button.png";
inline constexpr const char* kSideBarButtonSelected = "side_bar_button_selected.png";
inline constexpr const char* kListBackground = "arms_bg.png";
inline constexpr const char* kNoHighlight = "tou_ming_zhe_zhao.png";
inline constexpr const char* kPlaneHighlight = "kuang_plane.png";
inline constexpr const char* kWeaponHighlight = "kuang_weapon.png";
inline constexpr const char* kLevelBox = "level_framework.png";

// ---- texts
inline constexpr const char* STR_NET_ERRO_RETRY_OR_NOT = "网络异常，是否重试";
inline constexpr const char* STR_NEW_VERSION_TIPS = "找到新版本，更新请前往应用商店！";
inline constexpr const char* kBuyWeaponTitle = "装备购买";
inline constexpr const char* kBuyWeaponText = "购买此装备需要%d金币";
inline constexpr const char* kBuyGoldText = "\t\t购买此装备需要%d金币\n您现在的金币不足哦，是否购买金币？";
inline constexpr const char* kGoldShortForWeapon = "You gold are not enough to buy the weapon";
inline constexpr const char* kPurchaseRefused = "购买失败，请稍后再试";
inline constexpr const char* kPlaneLockedRemote = "第%d关解锁";
inline constexpr const char* kPlaneLockedTouch = "Unlocked at level %d";

}  // namespace velmora::hub
