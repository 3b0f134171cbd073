// The whole road a player takes through the hub, against the real game service: the first
// start, the guide, the hub logging in (the requests on the wire in their order), a battle
// won, its reward booked by the service, the way back to a second hub (a profile refresh,
// not a login), a purchase and a second battle carrying the bought sub-weapon; then the
// service's books and the profile.
#include <gtest/gtest.h>

#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "battle/mweapon_sprite.h"
#include "hub/player_weapon_layer.h"
#include "hub_env.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "shell/player_guide_scene.h"

namespace velmora::hubtest {
namespace {

using hub::MenuType;

battle::GameLayer* battleOf(GameTestEnv& env) {
    auto* scene = env.runningScene<battle::GameScene>();
    return scene ? scene->layer().get() : nullptr;
}

// The battle plays itself: the craft fires on its own; the aliens come to it.
bool playUntilDecided(HubEnv& hub, double gameSeconds) {
    for (double t = 0; t < gameSeconds; t += GameTestEnv::kTick) {
        hub.game().step();
        auto* layer = battleOf(hub.game());
        if (!layer) {
            ADD_FAILURE() << "the battle scene went away after " << t << " s";
            return false;
        }
        if (layer->loop().state() >= battle::GAME_STATE_ENDED) return true;
    }
    ADD_FAILURE() << "state " << battleOf(hub.game())->loop().state();
    return false;
}

TEST(HubJourney, FirstStartGuideLoginBattleSecondHubPurchaseAndSecondBattle) {
    HubEnv hub;
    GameTestEnv& env = hub.game();
    env.start();
    env.advance(GameTestEnv::kPastSplash);
    ASSERT_NE(env.runningScene<PlayerGuideScene>(), nullptr) << "a first start shows the guide";
    for (int page = 0; page < PlayerGuideScene::kPageCount; ++page) hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->planeList(); }));
    ASSERT_TRUE(hub.settle());
    hub::MainLayer* layer = hub.mainLayer();

    // The first hub of the run: the update check, the login chain, then the login log.
    const std::vector<std::string> firstHub = {"/brev/apk/api/update",  "/qeno/game/api/autoLogin",
                                               "/qeno/game/api/pass",   "/qeno/game/api/get/loot",
                                               "/qeno/game/api/user/info", "/qeno/game/api/log/login"};
    EXPECT_EQ(hub.wire.paths(), firstHub);
    // One permission request per hub: a second would ask the player twice on a device.
    EXPECT_EQ(hub.host().callsOf("hasAllPermission").size(), 1u);
    EXPECT_TRUE(g_isUserLogin);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild) << "the waiting box is gone";
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_START);
    EXPECT_TRUE(layer->isButtonHighlighted(hub::MainLayer::Button::Start));
    EXPECT_EQ(layer->levelNode()->getCurLevel(), 1);
    const int uid = std::stoi(globalData->getUid());
    const int stamina = globalData->getPlayerAP();
    ASSERT_GE(stamina, hub::kStaminaPerGame);

    // Start: one game's stamina is spent, then the battle with the plane of the profile.
    // A strong plane keeps the scripted battle short and safe (the test puts it in the
    // profile itself: at level 1 the list would not offer it).
    globalData->setPlayerPlaneKind(MK_WEAPON05);
    hub.wire.clear();
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return battleOf(env) != nullptr; }));
    EXPECT_EQ(hub.wire.paths(), std::vector<std::string>{"/qeno/game/api/subPower"});
    EXPECT_EQ(hub.wire.records()[0].body, "5");
    EXPECT_EQ(globalData->getPlayerAP(), stamina - hub::kStaminaPerGame);
    EXPECT_EQ(battleOf(env)->craft().planeKind(), MK_WEAPON05);
    ASSERT_TRUE(playUntilDecided(hub, 600)) << "a level-1 battle ends";
    EXPECT_TRUE(battleOf(env)->loop().won());

    // The result box: its button takes the reward, which the service books (the gold won,
    // the stamina bonus, the next level), then the settlement and the way back to a new hub
    // (a profile refresh, not a login).
    ASSERT_TRUE(hub.waitUntil([&] { return battleOf(env) && battleOf(env)->msgBox() != nullptr; }));
    hub.wire.clear();
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->planeList() != nullptr; }));
    ASSERT_TRUE(hub.settle());
    layer = hub.mainLayer();
    EXPECT_EQ(hub.wire.paths(), (std::vector<std::string>{"/qeno/game/api/recharge/coin", "/qeno/game/api/recharge/power",
                                                          "/qeno/game/api/pass/save", "/qeno/game/api/user/info"}));
    const int level = globalData->getPlayerData().CurLevel;
    ASSERT_EQ(level, 2);
    EXPECT_EQ(hub.sqlInt("SELECT level FROM accounts WHERE uid = " + std::to_string(uid)), level);
    EXPECT_EQ(layer->levelNode()->getCurLevel(), level);
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger WHERE uid = " + std::to_string(uid) +
                         " AND remark = 'game pass' AND currency = 'coin'"),
              1);
    // Gold enough for a missile: a level-1 battle pays less than one costs.
    hub.sql("UPDATE accounts SET coin = 5000 WHERE uid = " + std::to_string(uid));
    hub.wire.clear();
    hub.newHub();
    layer = hub.mainLayer();
    EXPECT_EQ(hub.wire.paths(), std::vector<std::string>{"/qeno/game/api/user/info"}) << "a refresh, not a login";
    EXPECT_EQ(hub.host().callsOf("hasAllPermission").size(), 3u) << "one for each of the three hubs";
    EXPECT_EQ(globalData->getPlayerGold(), 5000);
    EXPECT_EQ(globalData->getPlayerWeaponKind(), SK_DEFAULT) << "every hub starts with no sub-weapon";

    // The purchase by remote: the sub-weapon button, the first tile, the confirm box, OK.
    hub.wire.clear();
    hub.key(KeyCode::Up);
    hub.key(KeyCode::Right);
    ASSERT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_SECONDARY_WEAPON);
    hub.key(KeyCode::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_WEAPON_LIST);
    EXPECT_TRUE(layer->weaponList()->isTileGrey(1));
    hub.key(KeyCode::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_BUY_WEAPON_CONFIRM);
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_WEAPON_LIST && hub.wire.pending() == 0; }));
    EXPECT_EQ(hub.wire.paths(), (std::vector<std::string>{"/qeno/game/api/buy", "/qeno/game/api/save/loot"}));
    EXPECT_EQ(globalData->getWeaponCountByKind(SK_WEAPON01), 1);
    EXPECT_EQ(globalData->getPlayerGold(), 5000 - 200 * level);
    EXPECT_FALSE(layer->weaponList()->isTileGrey(1)) << "the bought tile is white";
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_WEAPON_ONE);
    EXPECT_EQ(globalData->getPlayerWeaponKind(), SK_DEFAULT) << "bought, not yet chosen";

    // Chosen, then the second battle carries it.
    hub.key(KeyCode::Center);
    EXPECT_EQ(globalData->getPlayerWeaponKind(), SK_WEAPON01);
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_SECONDARY_WEAPON);
    hub.key(KeyCode::Down);
    hub.wire.clear();
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return battleOf(env) != nullptr; }));
    EXPECT_EQ(hub.wire.paths(), (std::vector<std::string>{"/qeno/game/api/subPower", "/qeno/game/api/save/loot"}));
    EXPECT_NE(hub.wire.records()[1].query.find("num=0&lootId=1&"), std::string::npos);
    EXPECT_EQ(battleOf(env)->craft().subBulletKind(), BK_STYPE01);
    EXPECT_EQ(battleOf(env)->gameStartWeaponSKind, SK_WEAPON01);

    // The books: one purchase, two spends; the service and the profile agree.
    const std::string who = " WHERE uid = " + std::to_string(uid);
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger" + who + " AND path = '/qeno/game/api/buy' AND currency = 'coin'"),
              1);
    EXPECT_EQ(hub.sqlInt("SELECT SUM(amount) FROM ledger" + who + " AND path = '/qeno/game/api/buy' AND currency = 'coin'"),
              -200 * level);
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger" + who + " AND path LIKE '%subPower%' AND currency = 'power'"), 2);
    EXPECT_EQ(hub.sqlInt("SELECT coin FROM accounts" + who), globalData->getPlayerGold());
    EXPECT_EQ(hub.sqlInt("SELECT loot1 FROM accounts" + who), 0);
    EXPECT_EQ(globalData->getWeaponCountByKind(SK_WEAPON01), 0) << "one spent on the second battle";
    EXPECT_EQ(env.store().getInt("SWeapon01Amount", -1), 0);
    EXPECT_EQ(env.store().getInt("Gold", -1), 5000 - 200 * level);
}

}  // namespace
}  // namespace velmora::hubtest
