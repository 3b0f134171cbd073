#pragma once
// The sub-weapon list: the three sub-weapons in a row, white while the player has one,
// grey at none; the first tile's frame highlighted when built.
#include <memory>

#include "hub/selection_list.h"

namespace velmora::hub {

class PlayerWeaponLayer : public SelectionList {
public:
    static constexpr int kWeaponCount = 3;
    static constexpr float kTileScale = 0.8f;
    static constexpr float kHideSeconds = 0.3f;

    // createWeaponLayer: the list at `baseHeight`, hidden; each tile calls onTap with 0 to 2.
    static std::shared_ptr<PlayerWeaponLayer> createWeaponLayer(float baseHeight, TapHandler onTap);

    // Each tile white when the player has that sub-weapon, grey when not.
    void refreshWeaponMenuItem();
    bool isTileGrey(int n) const;
    // Repaints the tiles, shows the list and fades the tiles in.
    void showWeaponList();
    // Fades the tiles out, then hides the list and highlights the selected sub-weapon.
    void hideWeaponList();

private:
    void build(float baseHeight, TapHandler onTap);
};

}  // namespace velmora::hub
