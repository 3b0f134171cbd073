#pragma once
// A stand-in for the side bar until the full one is built: the bar "side_bar_bg.png" with
// its four entries (icon and label, the highlighted one in its selected frame with a gold
// label), sliding up from below the bottom edge in 0.5 s. A tap on an entry calls the
// handler with its index.
#include <array>
#include <functional>
#include <memory>

#include "hub/hub_panels.h"

namespace velmora {
class Label;
class MenuItemSprite;
class Sprite;
}

namespace velmora::hub {

class SideBarPlaceholder : public SideBarPanel {
public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr int kMoveTag = 4001;
    static constexpr float kLabelSize = 28.0f;

    static std::shared_ptr<SideBarPlaceholder> create(std::function<void(int)> onEntry);

    void setSelected(int n) override;
    int getSelected() const override { return selected_; }
    void showSideBar() override;
    void hideSideBar() override;
    float getSideBarWidth() const override;
    Vec2 entryCentre(int n) const;

private:
    void build(std::function<void(int)> onEntry);
    void moveTo(float y);

    std::shared_ptr<Sprite> bg_;
    std::array<std::shared_ptr<MenuItemSprite>, 4> entries_{};
    std::array<std::shared_ptr<Label>, 4> labels_{};
    int selected_ = 0;
    float height_ = 0;
};

}  // namespace velmora::hub
