#pragma once
// The leave menu, opened by Back during play: "再留一会儿" (resume), "重新游戏" (the same
// level again) and "返回首页" (the hub), stacked, with the focus cycling through them.
// It acts on key releases, which it consumes; presses still reach the battle. A tap on a
// button acts on it; other touches pass to the battle behind.
#include <array>
#include <functional>
#include <memory>

#include "engine/layer.h"
#include "platform/key_code.h"

namespace velmora {
class Sprite;
struct Touch;
}

namespace velmora::battle {

class GameExitLayer : public Layer {
public:
    enum Item { kStay = 0, kRestart = 1, kHome = 2, kItemCount = 3 };
    struct Handlers {
        std::function<void()> onResume;
        std::function<void()> onRestart;
        std::function<void()> onHome;
    };

    static std::shared_ptr<GameExitLayer> create(Handlers handlers);

    int focus() const { return focus_; }
    const std::shared_ptr<Sprite>& button(int item) const { return buttons_[item]; }
    bool onKeyReleased(KeyCode key);

private:
    GameExitLayer() = default;
    void build();
    void setFocus(int item);
    void act(int item);
    bool onTouchBegan(const Touch& touch);

    Handlers handlers_;
    int focus_ = kStay;
    std::array<std::shared_ptr<Sprite>, kItemCount> buttons_{};
};

}  // namespace velmora::battle
