#pragma once
// The about screen (child 412 of the main screen): over the hub at half darkness, the frame
// "dialog_usually_use.png" with the game's logo left of the centre and three cyan lines
// right of it: the game's name, "版本：" with the version the host reports, and a wish.
// Keys (on release, all consumed): arrows do nothing; Centre and Back call onBack (the main
// screen brings the side bar back with "关于" highlighted). Touches go to the main screen,
// which closes the screen when one lands outside the frame (getBoundSize).
#include <functional>
#include <memory>
#include <string>

#include "dialogs/dialog_layer.h"
#include "engine/color.h"

namespace velmora::hub {

class AboutGameLayer : public DialogLayer {
public:
    static constexpr float kFontSize = 60.0f;
    static constexpr Color4B kTextColor{0, 255, 251, 255};
    static constexpr uint8_t kBackdropAlpha = 128;
    static constexpr const char* kGameName = "游戏名称：Velmora";
    static constexpr const char* kVersionHead = "版本：";
    static constexpr const char* kWish = "祝您玩的愉快！";
    static constexpr int kNameTag = 20;
    static constexpr int kVersionTag = 21;
    static constexpr int kWishTag = 22;

    static std::shared_ptr<AboutGameLayer> create(std::function<void()> onBack);

private:
    AboutGameLayer() = default;
    void build();

    std::function<void()> onBack_;
};

}  // namespace velmora::hub
