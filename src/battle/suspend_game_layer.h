#pragma once
// The pause menu, opened by centre during play: the resume plate above the three
// sub-weapons, each greyed when the player has none of it. Right or Down from the plate
// goes to sub-weapon 1; among the sub-weapons the arrows cycle and never return to the
// plate. Centre on a sub-weapon chooses it (equip, or the purchase when there is none);
// Back resumes from anywhere. Key releases are consumed, presses reach the battle. A tap
// on the plate or a sub-weapon acts on it; other touches pass to the battle behind.
#include <array>
#include <functional>
#include <memory>

#include "engine/layer.h"
#include "platform/key_code.h"

namespace velmora {
class Sprite;
class HostBridge;
struct Touch;
}

namespace velmora::battle {

class SuspendGameLayer : public Layer {
public:
    static constexpr int kPlate = 0;  // focus values 1 to 3 are the sub-weapon kinds
    static constexpr int kWeapons = 3;
    static constexpr Color3B kGreyed{128, 128, 128};

    struct Handlers {
        std::function<void()> onResume;
        std::function<void(int kind)> onChoose;
    };

    // stock(kind) tells how many of each sub-weapon the player has.
    static std::shared_ptr<SuspendGameLayer> create(Handlers handlers, const std::function<int(int kind)>& stock,
                                                    HostBridge& host);

    // Puts the focus on sub-weapon kind 1 to 3.
    void setSelected(int kind);
    int focus() const { return focus_; }
    const std::shared_ptr<Sprite>& weapon(int kind) const { return weapons_[kind - 1]; }
    const std::shared_ptr<Sprite>& weaponFrame(int kind) const { return frames_[kind - 1]; }
    const std::shared_ptr<Sprite>& plate() const { return plate_; }
    bool onKeyReleased(KeyCode key);

private:
    explicit SuspendGameLayer(HostBridge& host) : host_(host) {}
    void build(const std::function<int(int kind)>& stock);
    void setFocus(int focus);
    void resume(bool byBack);
    void choose(int kind);
    bool onTouchBegan(const Touch& touch);

    HostBridge& host_;
    Handlers handlers_;
    int focus_ = kPlate;
    std::shared_ptr<Sprite> plate_;
    std::array<std::shared_ptr<Sprite>, kWeapons> weapons_{};
    std::array<std::shared_ptr<Sprite>, kWeapons> frames_{};
};

}  // namespace velmora::battle
