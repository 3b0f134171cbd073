#pragma once
// Where each arrow moves the main screen's focus, as one table: the hub's buttons, the
// side bar's four entries and the tiles of the two lists (both lists and the bar wrap).
#include <optional>

#include "hub/hub_constants.h"
#include "platform/key_code.h"

namespace velmora::hub {

// The focus an arrow leads to from `from`, or nothing when that arrow does nothing there
// (and for keys that are not arrows).
std::optional<MenuType> nextFocus(MenuType from, KeyCode arrow);

// Plane tiles 1 to 5 and sub-weapon tiles 1 to 3 as focus names, and back (0 when the
// focus is on no such tile).
MenuType planeTileFocus(int tile);
MenuType weaponTileFocus(int tile);
int planeTileOf(MenuType focus);
int weaponTileOf(MenuType focus);
// Side-bar entries 0 to 3 as focus names, and back (-1 when the focus is elsewhere).
MenuType sideBarEntryFocus(int entry);
int sideBarEntryOf(MenuType focus);

}  // namespace velmora::hub
