#pragma once
// What the plane list and the sub-weapon list share: the panel "arms_bg.png" above the
// middle of the screen, one row of tappable tiles centred on it, a highlight frame behind
// each tile (only the frame marks the focused tile), and the fades that show and hide the
// tiles. The list is built hidden; its tiles call the tap handler with their index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"

namespace velmora {
class Menu;
class MenuItemSprite;
class Sprite;
}

namespace velmora::hub {

class SelectionList : public Layer {
public:
    using TapHandler = std::function<void(int index)>;

    // Below the base height by this much sits the panel's lower edge.
    static constexpr float kPanelDrop = 100.0f;
    static constexpr float kTileGap = 20.0f;
    static constexpr float kShowSeconds = 1.0f;

    // setSelected (n), n from 1 to the tile count: frame n highlighted, the others cleared;
    // any other n changes nothing.
    void setSelected(int n);
    // The highlighted tile, 1 to the tile count (0 before any).
    int selectedTile() const { return selected_; }
    bool isTileHighlighted(int n) const;

    const std::shared_ptr<Sprite>& panel() const { return panel_; }
    const std::shared_ptr<Menu>& menu() const { return menu_; }
    const std::vector<std::shared_ptr<MenuItemSprite>>& tiles() const { return tiles_; }
    const std::vector<std::shared_ptr<Sprite>>& frames() const { return frames_; }
    // The centre of tile n (1-based) in screen points, for a tap.
    Vec2 tileCentre(int n) const;

protected:
    // Builds the panel at the base height and one tile per picture, at the tile scale.
    void buildList(float baseHeight, const std::vector<std::string>& pictures, float tileScale,
                   const char* highlightFrame, TapHandler onTap);
    // Shows the list and fades its tiles in from transparent; stops a running hide.
    void fadeTilesIn();
    // Fades the tiles out over `seconds`, then hides the list and runs `after`.
    void fadeTilesOut(float seconds, std::function<void()> after);

private:
    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<Node> frameRow_;
    std::shared_ptr<Menu> menu_;
    std::vector<std::shared_ptr<MenuItemSprite>> tiles_;
    std::vector<std::shared_ptr<Sprite>> frames_;
    std::string highlightFrame_;
    int selected_ = 0;
};

}  // namespace velmora::hub
