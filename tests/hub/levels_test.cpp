// What the hub sends passes the service's own checks (prices, counts, stamina) at the
// level bands where the rules change: 1, 10, 11, 40 and 50. At each, the planes the level
// unlocks, all three sub-weapons bought at that level's prices, a plane chosen and a
// battle started with a sub-weapon.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "hub/focus_graph.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "hub_env.h"
#include "model/global_data.h"
#include "model/process_state.h"

namespace velmora::hubtest {
namespace {

using hub::MenuType;

class HubAtLevel : public testing::TestWithParam<int> {};

TEST_P(HubAtLevel, EveryRequestPassesTheServicesChecks) {
    const int level = GetParam();
    HubEnv hub;
    hub.startAtLoggedInHub();
    const std::string uid = globalData->getUid();
    hub.sql("UPDATE accounts SET level = " + std::to_string(level) + ", coin = 1000000 WHERE uid = " + uid);
    g_isUserLogin = false;  // the next hub logs in again and reads the level
    hub.wire.clear();
    hub.newHub();
    hub::MainLayer* layer = hub.mainLayer();
    ASSERT_EQ(globalData->getCurLevel(), level);
    EXPECT_EQ(layer->levelNode()->getCurLevel(), level);

    // Planes: n is open from level 10 (n - 1); a locked tile is grey.
    auto planes = layer->planeList();
    int highest = 1;
    for (int n = 1; n <= 5; ++n) {
        const bool open = level / 10 >= n - 1;
        EXPECT_EQ(hub::PlayerPlaneLayer::isPlaneUnlocked(n), open) << "plane " << n;
        EXPECT_EQ(planes->tiles()[static_cast<size_t>(n - 1)]->getColor() == Color3B(128, 128, 128), !open);
        if (open) highest = n;
    }
    // Choosing the highest plane open by remote; OK on the next one (if any) names its level.
    hub.key(KeyCode::Up);
    hub.key(KeyCode::Center);
    for (int i = 1; i < highest; ++i) hub.key(KeyCode::Right);
    if (highest < 5) {
        hub.key(KeyCode::Right);
        hub.key(KeyCode::Center);
        EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_PLANE_LIST) << "a locked plane keeps the list open";
        EXPECT_EQ(planes->getTipsLabel()->getString(), "第" + std::to_string(highest * 10) + "关解锁");
        hub.key(KeyCode::Left);
    }
    hub.key(KeyCode::Center);
    EXPECT_EQ(globalData->getPlayerPlaneKind(), highest);
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_MAIN_WEAPON);
    auto planeButton = std::dynamic_pointer_cast<Sprite>(layer->button(hub::MainLayer::Button::Plane)->getNormalImage());
    char frame[40];
    std::snprintf(frame, sizeof frame, "left_plane%02dselected.png", highest);
    EXPECT_TRUE(planeButton->isFrameDisplayed(frame));

    // Each sub-weapon bought at the level's price.
    hub.key(KeyCode::Right);
    for (int tile = 1; tile <= 3; ++tile) {
        hub.key(KeyCode::Center);  // the list, on tile 1 or on the tile just bought
        for (int i = 1; i < tile; ++i)
            if (layer->currentMenuType() != hub::weaponTileFocus(tile)) hub.key(KeyCode::Right);
        ASSERT_EQ(layer->currentMenuType(), hub::weaponTileFocus(tile));
        hub.key(KeyCode::Center);
        ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_BUY_WEAPON_CONFIRM);
        hub.key(KeyCode::Center);
        ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_WEAPON_LIST && hub.wire.pending() == 0; }));
        EXPECT_EQ(globalData->getWeaponCountByKind(tile), 1);
        hub.key(KeyCode::Back);
    }
    // Sub-weapon 3 chosen, then the battle: the spend and the count upload.
    hub.key(KeyCode::Center);
    hub.key(KeyCode::Left);
    hub.key(KeyCode::Center);
    ASSERT_EQ(globalData->getPlayerWeaponKind(), SK_WEAPON03);
    hub.key(KeyCode::Down);
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() == nullptr; })) << "the battle starts";

    const int prices[] = {200 * level, 300 * level, 250 * level};
    auto buys = hub.wire.recordsTo("/qeno/game/api/buy");
    ASSERT_EQ(buys.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto body = nlohmann::json::parse(buys[static_cast<size_t>(i)].body);
        EXPECT_EQ(body["price"], prices[i]);
        EXPECT_EQ(body["gameItem"], "weapon0" + std::to_string(i + 1));
    }
    for (const WireRecord& r : hub.wire.records()) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.status, 200);
        auto answer = nlohmann::json::parse(r.answer, nullptr, false);
        // The update service says "nothing newer" with 305.
        if (answer.is_object() && answer.contains("code") && r.path != "/brev/apk/api/update") {
            EXPECT_EQ(answer["code"], 200) << r.answer;
        }
    }
    EXPECT_EQ(hub.sqlInt("SELECT coin FROM accounts WHERE uid = " + uid), 1000000 - prices[0] - prices[1] - prices[2]);
    EXPECT_EQ(hub.sqlInt("SELECT loot3 FROM accounts WHERE uid = " + uid), 0);
    EXPECT_EQ(hub.sqlInt("SELECT loot1 FROM accounts WHERE uid = " + uid), 1);
}

INSTANTIATE_TEST_SUITE_P(Bands, HubAtLevel, testing::Values(1, 10, 11, 40, 50),
                         [](const testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace velmora::hubtest
