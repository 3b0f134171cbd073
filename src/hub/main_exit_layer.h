#pragma once
// The exit screen (child 413 of the main screen), opened by Back on the bare hub: the frame
// "dialog_usually_exit.png" with the cyan question "真的要退出游戏吗？" and two choices one
// above the other, "再留一会儿" (focused when the screen opens) and "不玩了".
// Keys (on release, all consumed): an arrow moves the focus to the other choice; Centre
// on "再留一会儿" calls onStay, on "不玩了" onLeave; Back puts the focus back on
// "再留一会儿" and calls onStay. A tap on a choice does what Centre on it does, so a touch
// screen can leave too; other touches go to the main screen (getBoundSize).
#include <functional>
#include <memory>

#include "dialogs/dialog_layer.h"
#include "engine/color.h"

namespace velmora::hub {

class MainExitLayer : public DialogLayer {
public:
    enum class Focus { MAIN_EXIT_LAYER_KEEP_PLAYING, MAIN_EXIT_LAYER_EXIT_GAME };

    static constexpr float kQuestionSize = 60.0f;
    static constexpr float kChoiceSize = 39.0f;
    static constexpr Color4B kQuestionColor{0, 255, 251, 255};
    static constexpr const char* kQuestion = "真的要退出游戏吗？";
    static constexpr const char* kKeepPlaying = "再留一会儿";
    static constexpr const char* kExitGame = "不玩了";

    static std::shared_ptr<MainExitLayer> create(std::function<void()> onStay, std::function<void()> onLeave);

    // What "不玩了" does on the main screen: the analytics point of a confirmed exit, the
    // profile written and flushed, and the game ends after this frame (the shell then stops
    // the embedded service and exits 0). No run-length report is sent on this road.
    static void leaveGame();

    Focus focus() const { return focus_; }
    std::shared_ptr<MenuItemSprite> choice(Focus which) const;
    // Whether a choice shows its focused picture.
    bool showsFocused(Focus which) const;

private:
    MainExitLayer() = default;
    void build();
    void onKey(KeyCode key);
    void setFocus(Focus focus);
    void choose(Focus which);

    std::function<void()> onStay_;
    std::function<void()> onLeave_;
    Focus focus_ = Focus::MAIN_EXIT_LAYER_KEEP_PLAYING;
    std::shared_ptr<Menu> menu_;
};

}  // namespace velmora::hub
