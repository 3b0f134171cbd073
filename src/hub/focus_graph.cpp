/*
 * Answers focus moves from a constant table and converts between focus names and the numbers of
 * tiles and side-bar entries. A move is a search for the row of the current focus followed by a
 * pick of the arrow's column. The conversions to a name index small local arrays, while those back
 * to a number subtract enum values, so they depend on the order in which MenuType is declared.
 * Nothing here stores the current focus; callers pass it in and keep the result.
 */
#include "hub/focus_graph.h"

#include <array>

namespace velmora::hub {
namespace {

using M = MenuType;

// An empty column means the arrow does nothing at that focus. The table links the hub's buttons,
// the side bar, the plane tiles and the weapon tiles only within their own group, so no arrow
// crosses from one group to another. In the three wrapping groups Left equals Up and Right equals
// Down. Moves need not be mirrored: Down from either weapon button reaches the start button, but
// Up from there leads to the main weapon.
struct Row {
    MenuType from;
    std::optional<MenuType> left, right, up, down;
};

constexpr std::nullopt_t none = std::nullopt;

// One row per focus: Left, Right, Up, Down.
const std::array<Row, 17> kGraph = {{
    {M::MAIN_LAYER_MAIN_WEAPON, M::MAIN_LAYER_SECONDARY_WEAPON, M::MAIN_LAYER_SECONDARY_WEAPON, none,
     M::MAIN_LAYER_START},
    {M::MAIN_LAYER_SECONDARY_WEAPON, M::MAIN_LAYER_MAIN_WEAPON, M::MAIN_LAYER_MAIN_WEAPON, none, M::MAIN_LAYER_START},
    {M::MAIN_LAYER_START, none, M::MAIN_LAYER_GET_COIN, M::MAIN_LAYER_MAIN_WEAPON, M::MAIN_LAYER_UP},
    {M::MAIN_LAYER_GET_COIN, M::MAIN_LAYER_START, none, none, none},
    {M::MAIN_LAYER_UP, none, none, M::MAIN_LAYER_START, none},
    {M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SIGN_IN,
     M::MAIN_LAYER_FEEDBACK},
    {M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_ABOUT},
    {M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SIGN_IN},
    {M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_SETTINGS},
    {M::MAIN_LAYER_PLANE_ONE, M::MAIN_LAYER_PLANE_FIVE, M::MAIN_LAYER_PLANE_TWO, M::MAIN_LAYER_PLANE_FIVE,
     M::MAIN_LAYER_PLANE_TWO},
    {M::MAIN_LAYER_PLANE_TWO, M::MAIN_LAYER_PLANE_ONE, M::MAIN_LAYER_PLANE_THREE, M::MAIN_LAYER_PLANE_ONE,
     M::MAIN_LAYER_PLANE_THREE},
    {M::MAIN_LAYER_PLANE_THREE, M::MAIN_LAYER_PLANE_TWO, M::MAIN_LAYER_PLANE_FOUR, M::MAIN_LAYER_PLANE_TWO,
     M::MAIN_LAYER_PLANE_FOUR},
    {M::MAIN_LAYER_PLANE_FOUR, M::MAIN_LAYER_PLANE_THREE, M::MAIN_LAYER_PLANE_FIVE, M::MAIN_LAYER_PLANE_THREE,
     M::MAIN_LAYER_PLANE_FIVE},
    {M::MAIN_LAYER_PLANE_FIVE, M::MAIN_LAYER_PLANE_FOUR, M::MAIN_LAYER_PLANE_ONE, M::MAIN_LAYER_PLANE_FOUR,
     M::MAIN_LAYER_PLANE_ONE},
    {M::MAIN_LAYER_WEAPON_ONE, M::MAIN_LAYER_WEAPON_THREE, M::MAIN_LAYER_WEAPON_TWO, M::MAIN_LAYER_WEAPON_THREE,
     M::MAIN_LAYER_WEAPON_TWO},
    {M::MAIN_LAYER_WEAPON_TWO, M::MAIN_LAYER_WEAPON_ONE, M::MAIN_LAYER_WEAPON_THREE, M::MAIN_LAYER_WEAPON_ONE,
     M::MAIN_LAYER_WEAPON_THREE},
    {M::MAIN_LAYER_WEAPON_THREE, M::MAIN_LAYER_WEAPON_TWO, M::MAIN_LAYER_WEAPON_ONE, M::MAIN_LAYER_WEAPON_TWO,
     M::MAIN_LAYER_WEAPON_ONE},
}};

}  // namespace

std::optional<MenuType> nextFocus(MenuType from, KeyCode arrow) {
    for (const Row& row : kGraph) {
        // The first matching row decides, so a second row for the same focus would have no effect.
        if (row.from != from) continue;
        switch (arrow) {
            case KeyCode::Left: return row.left;
            case KeyCode::Right: return row.right;
            case KeyCode::Up: return row.up;
            case KeyCode::Down: return row.down;
            default: return std::nullopt;
        }
    }
    // Reached only when no row has this focus; a new MenuType value without a row ignores every
    // arrow.
    return std::nullopt;
}

MenuType planeTileFocus(int tile) {
    static constexpr MenuType kTiles[] = {M::MAIN_LAYER_PLANE_ONE, M::MAIN_LAYER_PLANE_TWO, M::MAIN_LAYER_PLANE_THREE,
                                          M::MAIN_LAYER_PLANE_FOUR, M::MAIN_LAYER_PLANE_FIVE};
    // A tile outside 1 to 5 falls back to the first tile, so the index stays inside the array: 3
    // gives index 2, while 0 or 6 gives index 0.
    return kTiles[(tile >= 1 && tile <= 5) ? tile - 1 : 0];
}

MenuType weaponTileFocus(int tile) {
    static constexpr MenuType kTiles[] = {M::MAIN_LAYER_WEAPON_ONE, M::MAIN_LAYER_WEAPON_TWO,
                                          M::MAIN_LAYER_WEAPON_THREE};
    return kTiles[(tile >= 1 && tile <= 3) ? tile - 1 : 0];
}

int planeTileOf(MenuType focus) {
    // Needs the five plane values to be consecutive in MenuType. MAIN_LAYER_PLANE_THREE lies 2
    // after the first and gives 3; MAIN_LAYER_WEAPON_ONE lies 5 after it and gives 0. Passing that
    // 0 to planeTileFocus would select tile 1, so check for it first.
    int n = static_cast<int>(focus) - static_cast<int>(M::MAIN_LAYER_PLANE_ONE);
    return (n >= 0 && n < 5) ? n + 1 : 0;
}

int weaponTileOf(MenuType focus) {
    // The same subtraction over three consecutive values: MAIN_LAYER_PLANE_FIVE comes just before
    // the first weapon tile, giving -1 here and therefore 0.
    int n = static_cast<int>(focus) - static_cast<int>(M::MAIN_LAYER_WEAPON_ONE);
    return (n >= 0 && n < 3) ? n + 1 : 0;
}

MenuType sideBarEntryFocus(int entry) {
    static constexpr MenuType kEntries[] = {M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_ABOUT,
                                            M::MAIN_LAYER_SIGN_IN};
    return kEntries[(entry >= 0 && entry <= 3) ? entry : 0];
}

// Entries count from 0, so 0 is a real entry and "none" has to be -1, unlike the tile functions
// above.
int sideBarEntryOf(MenuType focus) {
    int n = static_cast<int>(focus) - static_cast<int>(M::MAIN_LAYER_SETTINGS);
    return (n >= 0 && n < 4) ? n : -1;
}

const char* menuTypeName(MenuType type) {
    static constexpr const char* kNames[] = {
        "MAIN_LAYER_MAIN_WEAPON", "MAIN_LAYER_SECONDARY_WEAPON", "MAIN_LAYER_START",     "MAIN_LAYER_GET_COIN",
        "MAIN_LAYER_UP",          "MAIN_LAYER_SETTINGS",         "MAIN_LAYER_FEEDBACK",  "MAIN_LAYER_ABOUT",
        "MAIN_LAYER_SIGN_IN",     "MAIN_LAYER_PLANE_ONE",        "MAIN_LAYER_PLANE_TWO", "MAIN_LAYER_PLANE_THREE",
        "MAIN_LAYER_PLANE_FOUR",  "MAIN_LAYER_PLANE_FIVE",       "MAIN_LAYER_WEAPON_ONE", "MAIN_LAYER_WEAPON_TWO",
        "MAIN_LAYER_WEAPON_THREE"};
    // The names must stay in the declaration order of MenuType, and the value must be one of its
    // enumerators, since it is used directly as the index.
    return kNames[static_cast<int>(type)];
}

}  // namespace velmora::hub
