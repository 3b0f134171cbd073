/*
 * Fills the shared list with the sub-weapon tiles and tints each by the count the profile holds.
 * The tint is the only record of stock here: it is repainted at build and before each show, and
 * isTileGrey reads it back from the tile.
 */
#include "hub/player_weapon_layer.h"

#include "engine/menu_item_sprite.h"
#include "hub/hub_constants.h"
#include "model/global_data.h"

namespace velmora::hub {
namespace {

constexpr Color3B kInStock{255, 255, 255};
constexpr Color3B kNoneLeft{128, 128, 128};

}  // namespace

std::shared_ptr<PlayerWeaponLayer> PlayerWeaponLayer::createWeaponLayer(float baseHeight, TapHandler onTap) {
    auto layer = std::make_shared<PlayerWeaponLayer>();
    layer->build(baseHeight, std::move(onTap));
    return layer;
}

void PlayerWeaponLayer::build(float baseHeight, TapHandler onTap) {
    std::vector<std::string> pictures;
    for (int i = 0; i < kWeaponCount; ++i) pictures.push_back("arms" + std::to_string(i) + ".png");
    buildList(baseHeight, pictures, kTileScale, kWeaponHighlight, std::move(onTap));
    refreshWeaponMenuItem();
    setSelected(1);
}

void PlayerWeaponLayer::refreshWeaponMenuItem() {
    for (int i = 0; i < kWeaponCount; ++i) {
        // Kinds count from 1, tiles from 0. A missing profile or a kind without a count is taken
        // as 0, so the tile turns grey.
        int count = globalData ? globalData->getWeaponCountByKind(i + 1).value_or(0) : 0;
        tiles()[static_cast<size_t>(i)]->setColor(count > 0 ? kInStock : kNoneLeft);
    }
}

bool PlayerWeaponLayer::isTileGrey(int n) const {
    if (n < 1 || n > kWeaponCount) return false;
    return tiles()[static_cast<size_t>(n - 1)]->getColor() == kNoneLeft;
}

void PlayerWeaponLayer::showWeaponList() {
    // Counts may have changed while the list was hidden, so the tiles are repainted before they
    // fade in.
    refreshWeaponMenuItem();
    fadeTilesIn();
}

void PlayerWeaponLayer::hideWeaponList() {
    std::weak_ptr<Node> weak = shared_from_this();
    fadeTilesOut(kHideSeconds, [weak] {
        auto self = std::static_pointer_cast<PlayerWeaponLayer>(weak.lock());
        // Read at the fade's end; without a profile the highlight stays where it was.
        if (self && globalData) self->setSelected(globalData->getPlayerWeaponKind());
    });
}

}  // namespace velmora::hub
