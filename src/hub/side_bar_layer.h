#pragma once
// The side bar (child 206 of the main screen): "side_bar_bg.png" with four entries, left to
// right settings, feedback, about and sign-in, each an icon over its label. The highlighted
// entry shows its selected icon and a gold label, the others their plain icon and a white
// label. Built just below the bottom edge; showSideBar slides it up until its bottom edge
// lies on the screen's, hideSideBar slides it back down, each in 0.5 s as one tagged move
// (a new move stops the running one). A tap on an entry calls the handler with its index;
// moving along the bar with the remote is the main screen's work (setSelected).
#include <array>
#include <functional>
#include <memory>

#include "engine/color.h"
#include "hub/hub_panels.h"

namespace velmora {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace velmora

namespace velmora::hub {

class SideBarLayer : public SideBarPanel {
public:
    static constexpr int kEntries = 4;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr int kMoveTag = 4001;
    static constexpr float kLabelSize = 28.0f;
    static constexpr Color4B kSelectedLabel{246, 221, 126, 255};
    static constexpr Color4B kPlainLabel{255, 255, 255, 255};

    // onEntry gets the index (0 settings, 1 feedback, 2 about, 3 sign-in) of a tapped entry.
    static std::shared_ptr<SideBarLayer> create(std::function<void(int)> onEntry);

    void setSelected(int n) override;
    int getSelected() const override { return selected_; }
    void showSideBar() override;
    void hideSideBar() override;
    float getSideBarWidth() const override;

    // Where the bar rests shown and hidden (the y of its bottom edge).
    float shownY() const;
    float hiddenY() const;
    // An entry's icon and label, and its centre in world space (for taps).
    const std::shared_ptr<MenuItemSprite>& entry(int n) const { return entries_.at(static_cast<size_t>(n)); }
    const std::shared_ptr<Label>& label(int n) const { return labels_.at(static_cast<size_t>(n)); }
    Vec2 entryCentre(int n) const;
    // Whether entry n shows its selected icon.
    bool showsSelectedIcon(int n) const;

private:
    void build(std::function<void(int)> onEntry);
    void moveTo(float y);

    std::shared_ptr<Sprite> bg_;
    std::shared_ptr<Menu> menu_;
    std::array<std::shared_ptr<MenuItemSprite>, kEntries> entries_{};
    std::array<std::shared_ptr<Label>, kEntries> labels_{};
    int selected_ = 0;
    float height_ = 0;
};

}  // namespace velmora::hub
