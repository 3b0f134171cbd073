#pragma once
// The in-memory profile record: one shared table, not a copy. AP is absent until the
// profile is loaded, and a save while it is absent writes nothing.
#include <optional>

namespace velmora {

struct PlayerData {
    std::optional<int> AP;   // stamina
    int Gold = 0;
    int CurLevel = 0;        // level to play, 1 to 50
    int MWeaponLevel = 0;    // follows CurLevel
    int SWeapon01Amount = 0;
    int SWeapon02Amount = 0;
    int SWeapon03Amount = 0;
};

}  // namespace velmora
