// The hub's counters and choices as a player meets them: the gold counter's short form and
// count-up, the level display, the stamina check of the start button, choosing planes and
// sub-weapons by touch, the purchase offers and a refused purchase, the new-version notice,
// and hubs that go away when the next one comes.
#include <gtest/gtest.h>

#include "dialogs/dialog_layer.h"
#include "dialogs/dialog_ok_cancel_layer.h"
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "hub/gold_counter.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "hub_env.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "host/pay_util.h"
#include "shop/gold_set_meal_layer.h"
#include "sound/music.h"

namespace velmora::hubtest {
namespace {

using hub::MenuType;

// Checks the two plain functions behind the counter without a hub: the text of a settled amount
// and the figures shown on the way to it.
TEST(GoldCounter, ShortFormAndCountUpSteps) {
    struct Short {
        long long count;
        const char* text;
    };
    // Amounts below 1000 stay whole. From 1000 on the tenth is cut off and not rounded: 1099 gives
    // 1.0 k and 25999 gives 25.9 k.
    for (const Short& c : {Short{0, "0"}, Short{999, "999"}, Short{1000, "1.0 k"}, Short{1099, "1.0 k"},
                           Short{12345, "12.3 k"}, Short{25999, "25.9 k"}})
        EXPECT_EQ(hub::goldShortText(c.count), c.text) << c.count;
    struct Steps {
        long long from, to;
        std::vector<long long> shown;
    };
    // The rows fit a step of a third of the difference, rounded down, taken as long as the target
    // is not passed. 995 to 1500 differs by 505, so the step is 168 and the last figure is 1499,
    // one short of the target. 10 to 14 has step 1 and needs four pulses. From 50 to 52 the third
    // would be 0, and the target is shown directly.
    for (const Steps& c : {Steps{100, 110, {103, 106, 109}}, Steps{995, 1500, {1163, 1331, 1499}},
                           Steps{50, 52, {52}}, Steps{10, 14, {11, 12, 13, 14}}, Steps{0, 5, {1, 2, 3, 4, 5}}})
        EXPECT_EQ(hub::countUpValues(c.from, c.to), c.shown) << c.from << " to " << c.to;
}

TEST(GoldCounter, GrowingGoldCountsUpWithASoundEachPulseAndFallingGoldShowsAtOnce) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    auto label = layer->goldLabel();
    // The count-up starts from this global, not from the text on the label, so it is set before
    // the call. 995 to 1500 gives the three figures worked out in the test above.
    g_lastGoldCount = 995;
    hub.game().audio().clearCalls();
    layer->setGoldCountLabel(1500);
    ASSERT_NE(label->getActionByTag(hub::kGoldCountActionTag), nullptr);
    std::vector<std::string> seen;
    // Short ticks: the last pulse's figure shows for only 0.01 s before the short form.
    for (int i = 0; i < 400; ++i) {
        // 400 ticks of 0.005 s cover 2 s, and a text is kept when it differs from the last one
        // kept, which leaves the sequence of figures.
        hub.game().step(0.005);
        if (seen.empty() || seen.back() != label->getString()) seen.push_back(label->getString());
    }
    // 60 is the gold the label showed after login; it stays until the first pulse. The closing 1.5
    // k is the short form of the real target, which the pulses stop just short of.
    EXPECT_EQ(seen, (std::vector<std::string>{"60", "1163", "1331", "1499", "1.5 k"}));
    // One sound for each of the three pulses; the change to the short form adds none.
    EXPECT_EQ(hub.game().audio().effectsPlayed().size(), 3u);
    // The label must be back at its normal size once the pulses are over.
    EXPECT_EQ(label->getScale(), 1.0f);
    hub.game().audio().clearCalls();
    // 400 is below the last count of 500, so the text must change within the call itself, before
    // any time passes.
    g_lastGoldCount = 500;
    layer->setGoldCountLabel(400);
    EXPECT_EQ(label->getString(), "400");
    // A second of game time would bring out a pulse that had been scheduled after all.
    hub.game().advance(1);
    EXPECT_TRUE(hub.game().audio().effectsPlayed().empty());
}

TEST(LevelDisplay, TheLevelsBeforeAndAfterShowOnlyInsideOneToFifty) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    auto level = hub.mainLayer()->levelNode();
    struct Case {
        int set, shown;
        bool left, right;
    };
    // 1 hides the left box and 50 the right one. Numbers outside the range, such as 51 and 0, fall
    // back to level 1 and its boxes.
    for (const Case& c : {Case{1, 1, false, true}, Case{2, 2, true, true}, Case{50, 50, true, false},
                          Case{51, 1, false, true}, Case{0, 1, false, true}}) {
        level->setCurLevel(c.set);
        EXPECT_EQ(level->getCurLevel(), c.shown) << c.set;
        EXPECT_EQ(level->middleLabel()->getString(), std::to_string(c.shown));
        EXPECT_EQ(level->leftBox()->isVisible(), c.left) << c.set;
        EXPECT_EQ(level->rightBox()->isVisible(), c.right) << c.set;
    }
}

TEST(HubStart, FourStaminaOpenTheStaminaOfferWithoutARequestAndFiveSpendIt) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    globalData->savePlayerAP(4);
    // Drops the requests made by the login, so the records checked below belong to the start
    // button.
    hub.wire.clear();
    hub.key(KeyCode::Center);
    EXPECT_TRUE(hub.wire.records().empty());
    // 60 gold: the stamina box in its gold-short variant; Back closes it.
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_PHY_GOLD_SHORT);
    hub.key(KeyCode::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    globalData->savePlayerAP(5);
    hub.key(KeyCode::Center);
    // The start has succeeded when the hub is gone. The layer pointer must not be used from here
    // on.
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() == nullptr; }));
    // The records were last cleared before the first try, so a single request also proves that the
    // try with four stamina and the closing of its box sent nothing.
    ASSERT_EQ(hub.wire.records().size(), 1u);
    EXPECT_EQ(hub.wire.records()[0].path, "/qeno/game/api/subPower");
    // The body is the stamina to take off, which is the whole of the five saved above.
    EXPECT_EQ(hub.wire.records()[0].body, "5");
}

TEST(HubChoice, PlanesAndSubWeaponsByTouch) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    auto& env = hub.game();
    const Vec2 planeButton = layer->button(hub::MainLayer::Button::Plane)->getPosition();
    env.tapAt(planeButton.x, planeButton.y);
    env.step();
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_PLANE_LIST);
    EXPECT_TRUE(layer->hubControlsVisible()) << "a tap leaves the hub controls shown";
    // Tile 2 is locked at the level of this login. The tap shows the needed level in the tips
    // label, and the chosen plane stays as it was.
    const Vec2 locked = layer->planeList()->tileCentre(2);
    env.tapAt(locked.x, locked.y);
    env.step();
    EXPECT_EQ(layer->planeList()->getTipsLabel()->getString(), "Unlocked at level 10");
    EXPECT_EQ(globalData->getPlayerPlaneKind(), MK_WEAPON01);
    env.tapAt(10, 10);  // anywhere else closes the list
    env.step();
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);

    // A sub-weapon in stock is chosen by a tap and put back by a second tap.
    globalData->saveWeaponCountByKind(SK_WEAPON02, 2);
    const Vec2 weaponButton = layer->button(hub::MainLayer::Button::Weapon)->getPosition();
    env.tapAt(weaponButton.x, weaponButton.y);
    env.step();
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_WEAPON_LIST);
    // Tile 1 has no stock and is grey; tile 2 has the two pieces saved before the list was opened.
    EXPECT_TRUE(layer->weaponList()->isTileGrey(1));
    EXPECT_FALSE(layer->weaponList()->isTileGrey(2));
    const Vec2 beam = layer->weaponList()->tileCentre(2);
    env.tapAt(beam.x, beam.y);
    env.step();
    EXPECT_EQ(globalData->getPlayerWeaponKind(), SK_WEAPON02);
    // The hub's weapon button takes over the picture of the chosen sub-weapon. The cast is needed
    // because the frame check belongs to Sprite.
    auto normal = std::dynamic_pointer_cast<Sprite>(layer->button(hub::MainLayer::Button::Weapon)->getNormalImage());
    EXPECT_TRUE(normal->isFrameDisplayed("arms1.png"));
    // The same point can be tapped again because choosing a sub-weapon leaves the list open. The
    // second tap goes back to SK_DEFAULT and index 0.
    env.tapAt(beam.x, beam.y);
    env.step();
    EXPECT_EQ(globalData->getPlayerWeaponKind(), SK_DEFAULT);
    EXPECT_EQ(layer->weaponIndex(), 0);
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_WEAPON_LIST) << "the list stays open";
}

TEST(HubPurchase, ShortOfGoldTheOfferOfGoldComesAndCancelGoesBackToTheSameTile) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    const std::string uid = globalData->getUid();
    hub.sql("UPDATE accounts SET level = 7, coin = 1000 WHERE uid = " + uid);
    // With the login flag down, the new hub logs in again and takes the level and coins just
    // written to the service's table. Without this the profile would keep its old figures.
    g_isUserLogin = false;
    hub.newHub();
    hub::MainLayer* layer = hub.mainLayer();
    // Up goes to the plane button and Right to the weapon button, Centre opens the list on its
    // first tile, Right moves to the second and Centre asks to buy it.
    for (KeyCode k : {KeyCode::Up, KeyCode::Right, KeyCode::Center, KeyCode::Right, KeyCode::Center}) hub.key(k);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_BUY_WEAPON_CONFIRM);
    auto confirm = layer->getChildByTag<DialogOkCancelLayer>(hub::LAYER_BUY_WEAPON_CONFIRM);
    EXPECT_EQ(confirm->getChildByTag<Label>(DialogOkCancelLayer::kMessageTag)->getString(), "购买此装备需要2100金币");
    hub.key(KeyCode::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_BUY_GOLD_CONFIRM) << "1000 gold is short of 2100";
    hub.key(KeyCode::Down);    // to "取消"
    hub.key(KeyCode::Center);
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_WEAPON_LIST);
    // Cancel must restore the focus as well as the list, so both the menu type and the tile's
    // highlight are checked.
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_WEAPON_TWO);
    EXPECT_TRUE(layer->weaponList()->isTileHighlighted(2));
    EXPECT_FALSE(layer->hubControlsVisible());
    // The shortage is found from the profile's gold: 1000 against a price of 2100. No purchase
    // request may go out for it.
    EXPECT_TRUE(hub.wire.recordsTo("/qeno/game/api/buy").empty());
}

// Short of gold, OK on the offer opens the gold packages (source 1); a credited package
// comes back to the same sub-weapon tile with the service's gold on the counter, and Back
// from the packages comes back there too without a credit.
TEST(HubPurchase, ShortOfGoldThePackagesCreditGoldAndComeBackToTheSameTile) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    const std::string uid = globalData->getUid();
    hub.sql("UPDATE accounts SET level = 7, coin = 1000 WHERE uid = " + uid);
    // Forces a new login, so that the profile starts with the 1000 coins written above.
    g_isUserLogin = false;
    hub.newHub();
    hub::MainLayer* layer = hub.mainLayer();
    for (KeyCode k : {KeyCode::Up, KeyCode::Right, KeyCode::Center, KeyCode::Right, KeyCode::Center}) hub.key(k);
    hub.key(KeyCode::Center);  // buy it: 1000 gold is short of 2100
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_BUY_GOLD_CONFIRM);
    hub.key(KeyCode::Center);  // buy gold
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_GOLD_SET_MEAL_WEAPON);
    auto packages = layer->getChildByTag<GoldSetMealLayer>(hub::LAYER_GOLD_SET_MEAL_WEAPON);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->source(), 1);
    EXPECT_TRUE(packages->isVisible());

    hub.key(KeyCode::Back);  // not now: back to the tile, nothing credited
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_WEAPON_LIST);
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_WEAPON_TWO);
    // The packages must be removed from the layer and not just hidden, or the second visit would
    // meet the old child under the same tag.
    EXPECT_EQ(layer->getChildByTag(hub::LAYER_GOLD_SET_MEAL_WEAPON), nullptr);
    EXPECT_EQ(hub.sqlInt("SELECT coin FROM accounts WHERE uid = " + uid), 1000);

    // From the tile, the first Centre opens the confirm box, the second accepts and meets the gold
    // offer, and the third opens the packages.
    for (KeyCode k : {KeyCode::Center, KeyCode::Center, KeyCode::Center}) hub.key(k);  // again, to the packages
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_GOLD_SET_MEAL_WEAPON);
    hub.key(KeyCode::Center);  // the first package (7000): the host's payment service takes it
    // The payment is held by the host until the test answers it, so the order can be checked
    // before any gold is credited.
    ASSERT_EQ(hub.host().heldCallbacks("pay"), 1);
    ASSERT_TRUE(hub.host().answerHeld("pay", PURCHASE_SUCCESS));  // paid: the service credits it
    // The credit comes from the service and takes a while, so the return to the list is waited
    // for.
    ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_WEAPON_LIST; }));
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_WEAPON_TWO);
    // 1000 coins plus the package of 7000. The next line checks that the profile agrees with the
    // service's table.
    EXPECT_EQ(hub.sqlInt("SELECT coin FROM accounts WHERE uid = " + uid), 8000);
    EXPECT_EQ(globalData->getPlayerGold(), 8000);
    EXPECT_EQ(layer->getChildByTag(hub::LAYER_GOLD_SET_MEAL_WEAPON), nullptr);
}

TEST(HubPurchase, ARefusalShowsTheTipsBoxChangesNothingAndOkReturnsToTheList) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    const std::string uid = globalData->getUid();
    globalData->savePlayerGold(1000);  // the profile believes in gold the service no longer has
    // No new login follows, so the two sides disagree on purpose: the profile's 1000 lets the
    // purchase pass the hub's own check, and the service refuses it with 10 coins.
    hub.sql("UPDATE accounts SET coin = 10 WHERE uid = " + uid);
    hub::MainLayer* layer = hub.mainLayer();
    // The last three Centres open the list, choose its first tile and accept the confirm box,
    // which sends the request.
    for (KeyCode k : {KeyCode::Up, KeyCode::Right, KeyCode::Center, KeyCode::Center, KeyCode::Center}) hub.key(k);
    ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_COMMON_TIPS; }));
    auto tips = layer->getChildByTag<DialogLayer>(hub::LAYER_COMMON_TIPS);
    EXPECT_EQ(tips->getLabel(DialogLayer::kMessageTag)->getString(), "You gold are not enough to buy the weapon");
    // A refusal must leave both sides alone: no sub-weapon is added to the profile and the service
    // still holds the 10 coins.
    EXPECT_EQ(globalData->getWeaponCountByKind(SK_WEAPON01), 0);
    EXPECT_EQ(hub.sqlInt("SELECT coin FROM accounts WHERE uid = " + uid), 10);
    hub.key(KeyCode::Center);
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_WEAPON_LIST);
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_WEAPON_ONE);
}

TEST(HubUpdate, ANewerVersionIsAnnouncedAndOkGoesOnToTheLogin) {
    HubEnv::Options options;
    options.latestVersion = "1001";  // the desktop reports version 1000
    HubEnv hub(options);
    // Starts without waiting for a login, because the notice comes up before it.
    hub.game().startAtHub();
    // The hub may not exist yet in the first polls, so the pointer is tested before the tag is
    // read.
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->shownLayerTag() == hub::LAYER_NEW_VERSION; }));
    auto notice = hub.mainLayer()->getChildByTag<DialogLayer>(hub::LAYER_NEW_VERSION);
    EXPECT_EQ(notice->getLabel(DialogLayer::kMessageTag)->getString(), "找到新版本，更新请前往应用商店！");
    EXPECT_EQ(notice->getLabel(DialogLayer::kTitleTag)->getString(), "提 示");
    EXPECT_NE(g_app_download_url.find("/brev/apk/api/download/"), std::string::npos);
    EXPECT_FALSE(g_isUserLogin);
    hub.key(KeyCode::Center);
    // Waiting for pending requests as well makes sure that no late answer can still open a layer
    // before the final check.
    ASSERT_TRUE(hub.waitUntil([&] { return g_isUserLogin && hub.wire.pending() == 0; }));
    EXPECT_EQ(hub.mainLayer()->shownLayerTag(), hub::kNoChild);
}

TEST(HubUpdate, BackOnTheNoticeEndsTheGameAfterReportingTheRun) {
    HubEnv::Options options;
    options.latestVersion = "1001";
    HubEnv hub(options);
    hub.game().startAtHub();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->shownLayerTag() == hub::LAYER_NEW_VERSION; }));
    hub.key(KeyCode::Back);
    EXPECT_TRUE(hub.game().runtime().quitRequested());
    // The run is reported to the host once, and the missing autoLogin below shows that leaving
    // does not go through the login.
    EXPECT_EQ(hub.host().callsOf("runAppDurationUpload").size(), 1u);
    EXPECT_TRUE(hub.wire.recordsTo("/qeno/game/api/autoLogin").empty());
}

TEST(HubLifetime, EachHubIsGoneWhenTheNextOneComesAndNoAnswerReachesIt) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    // Weak pointers watch the hubs without keeping them alive; shared ones would make the check
    // below fail by themselves.
    std::vector<std::weak_ptr<Node>> hubs;
    for (int i = 0; i < 5; ++i) {
        hubs.push_back(hub.mainLayer()->shared_from_this());
        hub.newHub();
    }
    // Five hubs were noted, each just before its successor came, so the current sixth one is not
    // in the list.
    for (const auto& old : hubs) EXPECT_TRUE(old.expired());
    // A hub replaced while its refresh is out: the answer lands on nobody.
    hub::MainLayer* before = hub.mainLayer();
    replaceWithMainScene();
    // One step lets the new hub start and send its request; replacing it straight after leaves
    // that answer without its receiver.
    hub.game().step();
    replaceWithMainScene();
    // The plane list and an empty wire show that the last hub is built and that the answers are
    // in. No layer may be open then.
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() != before && hub.mainLayer()->planeList() && hub.wire.pending() == 0; }));
    EXPECT_EQ(hub.mainLayer()->shownLayerTag(), hub::kNoChild);
}

}  // namespace
}  // namespace velmora::hubtest
