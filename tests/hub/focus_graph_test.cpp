// The hub's focus as a player moves it with the remote: from every focus, every arrow, the
// focus that follows, and on screen the control that shows the highlight.
#include <gtest/gtest.h>

#include "hub/focus_graph.h"
#include "hub/hub_panels.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "hub_env.h"

namespace velmora::hubtest {
namespace {

using hub::MenuType;
using K = KeyCode;
using M = MenuType;

// How a player reaches each focus from a fresh hub (focus on the start button).
std::vector<KeyCode> pathTo(MenuType focus) {
    // The five controls on the hub itself have fixed paths; a focus in the side bar or a list
    // falls through to the lookups below, which work out how many steps Right it takes.
    switch (focus) {
        case M::MAIN_LAYER_MAIN_WEAPON: return {K::Up};
        case M::MAIN_LAYER_SECONDARY_WEAPON: return {K::Up, K::Right};
        case M::MAIN_LAYER_START: return {};
        case M::MAIN_LAYER_GET_COIN: return {K::Right};
        case M::MAIN_LAYER_UP: return {K::Down};
        default: break;
    }
    // Bar entries count from 0 and a negative result means the focus is not in the bar, hence the
    // test for >= 0. Entry 2 gives Down, Center, Right, Right.
    if (int entry = hub::sideBarEntryOf(focus); entry >= 0) {
        std::vector<KeyCode> keys{K::Down, K::Center};
        keys.insert(keys.end(), static_cast<size_t>(entry), K::Right);
        return keys;
    }
    // Tiles count from 1 and 0 means no plane tile, so the first tile needs no Right once the list
    // is open and tile 3 needs two.
    if (int tile = hub::planeTileOf(focus)) {
        std::vector<KeyCode> keys{K::Up, K::Center};
        keys.insert(keys.end(), static_cast<size_t>(tile - 1), K::Right);
        return keys;
    }
    // Whatever is left must be a weapon tile. A result of 0 would make tile - 1 wrap to a huge
    // count in the cast, so a new kind of focus needs its own branch above.
    int tile = hub::weaponTileOf(focus);
    std::vector<KeyCode> keys{K::Up, K::Right, K::Center};
    keys.insert(keys.end(), static_cast<size_t>(tile - 1), K::Right);
    return keys;
}

// The highlight on screen: a button's selected frame, the panel's focus frame, the bar's
// entry or the list's tile.
bool showsHighlight(hub::MainLayer& layer, MenuType focus) {
    using B = hub::MainLayer::Button;
    // Splits the focuses into the same groups as pathTo, so a focus added there needs its
    // highlight here too.
    switch (focus) {
        case M::MAIN_LAYER_MAIN_WEAPON: return layer.isButtonHighlighted(B::Plane);
        case M::MAIN_LAYER_SECONDARY_WEAPON: return layer.isButtonHighlighted(B::Weapon);
        case M::MAIN_LAYER_START: return layer.isButtonHighlighted(B::Start);
        case M::MAIN_LAYER_UP: return layer.isButtonHighlighted(B::SideBar);
        case M::MAIN_LAYER_GET_COIN: return layer.autoAddGoldNode()->hasFocus();
        default: break;
    }
    if (int entry = hub::sideBarEntryOf(focus); entry >= 0) return layer.sideBar()->getSelected() == entry;
    if (int tile = hub::planeTileOf(focus)) return layer.planeList()->isTileHighlighted(tile);
    return layer.weaponList()->isTileHighlighted(hub::weaponTileOf(focus));
}

// Counts the highlighted controls among the four buttons and the gold panel. showsHighlight looks
// at one control only, so this count is what reveals a highlight left behind on the previous one.
int buttonsHighlighted(hub::MainLayer& layer) {
    using B = hub::MainLayer::Button;
    int n = 0;
    for (B b : {B::Plane, B::Weapon, B::Start, B::SideBar}) n += layer.isButtonHighlighted(b) ? 1 : 0;
    return n + (layer.autoAddGoldNode()->hasFocus() ? 1 : 0);
}

struct Move {
    MenuType from;
    KeyCode key;
    std::optional<MenuType> to;  // nothing: the key does nothing there
};

// Left, Right, Up, Down from each focus.
const std::vector<Move> kTable = [] {
    std::vector<Move> t;
    // One call adds four moves, dead keys included, so the table's size stays at four times the
    // number of focuses.
    auto row = [&](M from, std::optional<M> l, std::optional<M> r, std::optional<M> u, std::optional<M> d) {
        t.push_back({from, K::Left, l});
        t.push_back({from, K::Right, r});
        t.push_back({from, K::Up, u});
        t.push_back({from, K::Down, d});
    };
    const std::nullopt_t none = std::nullopt;
    // With two buttons side by side, Left and Right both lead to the other one. Down from either
    // reaches the start button, but Up from there leads only to this one.
    row(M::MAIN_LAYER_MAIN_WEAPON, M::MAIN_LAYER_SECONDARY_WEAPON, M::MAIN_LAYER_SECONDARY_WEAPON, none, M::MAIN_LAYER_START);
    row(M::MAIN_LAYER_SECONDARY_WEAPON, M::MAIN_LAYER_MAIN_WEAPON, M::MAIN_LAYER_MAIN_WEAPON, none, M::MAIN_LAYER_START);
    row(M::MAIN_LAYER_START, none, M::MAIN_LAYER_GET_COIN, M::MAIN_LAYER_MAIN_WEAPON, M::MAIN_LAYER_UP);
    row(M::MAIN_LAYER_GET_COIN, M::MAIN_LAYER_START, none, none, none);
    row(M::MAIN_LAYER_UP, none, none, M::MAIN_LAYER_START, none);
    // The four bar entries form a ring in which Up acts as Left and Down as Right.
    row(M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_FEEDBACK);
    row(M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_ABOUT);
    row(M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_FEEDBACK, M::MAIN_LAYER_SIGN_IN);
    row(M::MAIN_LAYER_SIGN_IN, M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_SETTINGS, M::MAIN_LAYER_ABOUT, M::MAIN_LAYER_SETTINGS);
    const M planes[] = {M::MAIN_LAYER_PLANE_ONE, M::MAIN_LAYER_PLANE_TWO, M::MAIN_LAYER_PLANE_THREE,
                        M::MAIN_LAYER_PLANE_FOUR, M::MAIN_LAYER_PLANE_FIVE};
    for (int i = 0; i < 5; ++i) {
        // Adding 4 instead of subtracting 1 keeps the index from going negative: i = 0 gives prev
        // 4 and next 1, i = 4 gives prev 3 and next 0.
        M prev = planes[(i + 4) % 5], next = planes[(i + 1) % 5];
        row(planes[i], prev, next, prev, next);
    }
    const M weapons[] = {M::MAIN_LAYER_WEAPON_ONE, M::MAIN_LAYER_WEAPON_TWO, M::MAIN_LAYER_WEAPON_THREE};
    for (int i = 0; i < 3; ++i) {
        // The same ring with three tiles: i = 0 gives prev 2 and next 1.
        M prev = weapons[(i + 2) % 3], next = weapons[(i + 1) % 3];
        row(weapons[i], prev, next, prev, next);
    }
    return t;
}();

TEST(HubFocus, EveryArrowFromEveryFocusLeadsWhereTheTableSaysAndTheHighlightFollows) {
    // 17 focuses: five on the hub, four in the bar, five planes and three weapons.
    ASSERT_EQ(kTable.size(), 17u * 4u);
    HubEnv hub;
    hub.startAtLoggedInHub();
    for (const Move& move : kTable) {
        SCOPED_TRACE(std::string(hub::menuTypeName(move.from)) + " " + keyCodeName(move.key));
        // The paths hold only from the start button, so each move gets its own hub. The layer is
        // fetched afterwards because the previous one has been replaced.
        hub.newHub();
        hub::MainLayer* layer = hub.mainLayer();
        ASSERT_NE(layer, nullptr);
        for (KeyCode k : pathTo(move.from)) hub.key(k);
        ASSERT_EQ(layer->currentMenuType(), move.from) << "the path leads there";
        hub.key(move.key);
        // A key that does nothing must leave both the focus and its highlight where they were.
        const MenuType expected = move.to.value_or(move.from);
        EXPECT_EQ(layer->currentMenuType(), expected);
        EXPECT_TRUE(showsHighlight(*layer, expected));
        // On the hub itself exactly one control is highlighted; in the bar and the lists
        // none of the hub's buttons is.
        const bool onHub = hub::sideBarEntryOf(expected) < 0 && !hub::planeTileOf(expected) &&
                           !hub::weaponTileOf(expected);
        EXPECT_EQ(buttonsHighlighted(*layer), onHub ? 1 : 0);
    }
}

TEST(HubFocus, BackClosesTheBarAndTheListsOntoTheirButtons) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    struct Case {
        std::vector<KeyCode> path;
        int open;
        MenuType after;
    };
    for (const Case& c : {Case{{K::Down, K::Center}, hub::LAYER_SIDE_BAR, M::MAIN_LAYER_UP},
                          Case{{K::Up, K::Center}, hub::LAYER_PLANE_LIST, M::MAIN_LAYER_MAIN_WEAPON},
                          Case{{K::Up, K::Right, K::Center}, hub::LAYER_WEAPON_LIST, M::MAIN_LAYER_SECONDARY_WEAPON}}) {
        hub.newHub();
        hub::MainLayer* layer = hub.mainLayer();
        for (KeyCode k : c.path) hub.key(k);
        ASSERT_EQ(layer->shownLayerTag(), c.open);
        // Drops the calls recorded while opening, so that the count below covers only what Back
        // causes.
        hub.host().clear();
        hub.key(K::Back);
        EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
        EXPECT_EQ(layer->currentMenuType(), c.after);
        EXPECT_TRUE(showsHighlight(*layer, c.after));
        EXPECT_TRUE(layer->hubControlsVisible());
        // Only the weapon list's closing is checked for its report: exactly one call, with these
        // three numbers.
        if (c.open == hub::LAYER_WEAPON_LIST) {
            auto points = hub.host().callsOf("uploadAnalysisThreePara");
            ASSERT_EQ(points.size(), 1u);
            EXPECT_EQ(points[0].numbers, (std::vector<int32_t>{4, 1, 4}));
        }
    }
}

TEST(HubFocus, BackOnTheBareHubAsksWhetherToLeaveAndBackAgainStays) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    hub.key(K::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_MAIN_EXIT);
    EXPECT_FALSE(layer->hubControlsVisible());
    // The second Back closes the question without confirming it, so the hub's controls return, the
    // focus is on the start button and no quit has been requested.
    hub.key(K::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_TRUE(layer->hubControlsVisible());
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_START);
    EXPECT_FALSE(hub.game().runtime().quitRequested());
}

}  // namespace
}  // namespace velmora::hubtest
