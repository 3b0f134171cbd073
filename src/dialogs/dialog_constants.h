#pragma once
// The figures every box of the kit shares: font sizes, styles, button tags, pictures and
// the texts the boxes show by themselves.
#include "engine/color.h"

namespace velmora {

// ---- font sizes
inline constexpr int MSGBOX_TITLE_FONT = 60;     // title of a framed box
inline constexpr int MSGBOX_BUTTON_FONT = 45;    // button label of the accrued-gold box
inline constexpr int MSGBOX_CONTENT_FONET = 50;  // message of the generic box

// ---- styles of the generic box
inline constexpr int DIALOAG_STYLE_OK_CANCEL = 1;  // "确 定" and "取 消"
inline constexpr int DIALOAG_STYLE_OK = 2;         // "确 定" only

// ---- tags of the generic box's two buttons and of their labels
inline constexpr int DIALOG_OK_BUTTON = 0;
inline constexpr int DIALOG_CANCEL_BUTTON = 1;
inline constexpr int DIALOG_OK_BUTTON_FONT = 2;
inline constexpr int DIALOG_CANCEL_BUTTON_FONT = 3;

namespace dialog_kit {

// Every text of the kit is drawn in this font unless a box names the system font.
inline constexpr const char* kNormalFont = "fonts/NormalFont.ttf";
inline constexpr const char* kSystemFont = "Arial";

// The dimming behind every box: black, alpha 200 of 255.
inline constexpr Color4B kDimColor{0, 0, 0, 200};
// Messages are drawn in this light cyan.
inline constexpr Color4B kMessageColor{0, 255, 252, 255};

// ---- pictures (frames of the loaded sheets)
inline constexpr const char* kFrameDialog = "dilog_frame.png";
inline constexpr const char* kButtonFocused = "font_bg_selected.png";
inline constexpr const char* kButtonUnfocused = "font_bg_unselected.png";
inline constexpr const char* kWaitingBase = "pasProp10.png";
inline constexpr const char* kWaitingRing = "posProp10.png";
inline constexpr const char* kFrameBoughtGold = "arms_bg.png";
inline constexpr const char* kPictureGolds = "golds.png";
inline constexpr const char* kFrameBoughtStamina = "gameover_frame.png";
inline constexpr const char* kPictureStamina = "physical.png";

// ---- texts the boxes show by themselves
inline constexpr const char* kDefaultTitle = "提 示";
inline constexpr const char* kOkText = "确 定";
inline constexpr const char* kCancelText = "取 消";
inline constexpr const char* kWaitingText = "请稍候...";
inline constexpr const char* kAutoGoldTitle = "领取金币";
inline constexpr const char* kAutoGoldMessageHead = "恭喜您获得";
inline constexpr const char* kAutoGoldMessageTail = "个金币";
inline constexpr const char* kAutoGoldButton = "领 取";
inline constexpr const char* kBoughtGoldTitle = "恭喜获取";
inline constexpr const char* kBoughtStaminaTitle = "恭喜获得";
inline constexpr const char* kBoughtStaminaAmount = " X 20";
inline constexpr const char* kConfirmOkText = "确定";
inline constexpr const char* kConfirmCancelText = "取消";

}  // namespace dialog_kit
}  // namespace velmora
