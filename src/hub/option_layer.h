#pragma once
// The settings screen (child 401 of the main screen): over the dimmed hub, the frame
// "dilog_frame.png" with the title "设置" and two rows, "背景音乐" (background music) and
// "音效" (sound effects), each with its switch ("button_open.png" on, "button_close.png"
// off). The focused row's label is orange, the other white; "背景音乐" is focused whenever
// the screen opens.
//
// A switch changes at once, is stored in the profile at once and is applied at once: the
// track stops or starts, and every effect from the next one on follows sound_swich.
// Keys (on release, all consumed): an arrow moves the focus to the other row, Centre
// toggles the focused switch, Back puts the focus back on "背景音乐" and calls onBack (the
// main screen then brings the side bar back with "设置" highlighted). A tap on a switch
// toggles it; other touches go to the main screen, which closes the screen when a touch
// lands outside the frame (getBoundSize).
#include <functional>
#include <memory>

#include "dialogs/dialog_layer.h"
#include "engine/color.h"

namespace velmora::hub {

// Tags of the two switches and of the menu that holds them.
inline constexpr int MUSIC_BG_MENU = 0;
inline constexpr int SOUNT_EFFECT_MENU = 1;
inline constexpr int LAYER_MENU = 3;

class OptionLayer : public DialogLayer {
public:
    enum class Focus { OPTION_LAYER_MUSIC, OPTION_LAYER_SOUND_EFFECTS };

    static constexpr float kFontSize = 60.0f;
    static constexpr Color4B kFocusedLabel{255, 132, 0, 255};
    static constexpr Color4B kPlainLabel{255, 255, 255, 255};

    static std::shared_ptr<OptionLayer> create(std::function<void()> onBack);

    // Flips a switch (MUSIC_BG_MENU or SOUNT_EFFECT_MENU), stores and applies it.
    void dealOptionLayerEvent(int switchTag);
    // Shows the switch's picture for the state of its flag.
    void setMenuPicByTag(int switchTag);

    Focus focus() const { return focus_; }
    // Whether the switch shows "button_open.png".
    bool switchShowsOn(int switchTag) const;
    std::shared_ptr<MenuItemSprite> switchItem(int switchTag) const;
    std::shared_ptr<Label> rowLabel(int switchTag) const;

private:
    OptionLayer() = default;
    void build();
    void onKey(KeyCode key);
    void setFocus(Focus focus);

    std::function<void()> onBack_;
    Focus focus_ = Focus::OPTION_LAYER_MUSIC;
    std::shared_ptr<Menu> menu_;
    std::shared_ptr<Label> labels_[2];
};

}  // namespace velmora::hub
