// A faulty service as the hub meets it: the network-error box opens once (never two on top
// of each other), its OK sends the very same request again and the service applies it
// exactly once; its Cancel ends the game cleanly after reporting the run's length.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/label.h"
#include "hub/player_weapon_layer.h"
#include "hub_env.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/net_constants.h"

namespace velmora::hubtest {
namespace {

using hub::MenuType;

// Counts boxes among the layer's children, since shownLayerTag() gives a single tag and could not
// reveal a second box lying under the first. The style check leaves out dialogs that are not of
// the OK/Cancel kind.
int retryBoxesOn(hub::MainLayer& layer) {
    int n = 0;
    for (const auto& child : layer.getChildren())
        if (auto box = std::dynamic_pointer_cast<DialogLayer>(child); box && box->getStyle() == DIALOAG_STYLE_OK_CANCEL)
            ++n;
    return n;
}

TEST(HubNetworkError, APurchaseWhoseAnswersAreLostIsChargedOnceWhenOkSendsItAgain) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    const std::string uid = globalData->getUid();
    // The coins are changed on the service alone; the new hub's profile refresh then brings the
    // 1000 into the game, so both sides start from the same amount.
    hub.sql("UPDATE accounts SET coin = 1000 WHERE uid = " + uid);
    hub.newHub();
    hub::MainLayer* layer = hub.mainLayer();

    // Every attempt reaches the service, which buys; every answer is lost on the way back.
    hub.wire.clear();
    // One first attempt plus HTTP_MAX_RETRY_COUNT automatic retries. One fewer and the last retry
    // would get its answer, so no box would open; one more and the request sent by OK would be
    // lost too.
    hub.wire.loseAnswers("/qeno/game/api/buy", HTTP_MAX_RETRY_COUNT + 1);
    // Up to the plane button, Right to the sub-weapon button, then Center three times: open the
    // list on tile 1, open the confirm box, buy.
    for (KeyCode k : {KeyCode::Up, KeyCode::Right, KeyCode::Center, KeyCode::Center, KeyCode::Center}) hub.key(k);
    ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_NET_ERROR; }));
    EXPECT_EQ(retryBoxesOn(*layer), 1) << "one network-error box";
    EXPECT_EQ(layer->requestFlow().retryBox()->getLabel(DialogLayer::kMessageTag)->getString(), "网络异常，是否重试");
    EXPECT_EQ(hub.wire.recordsTo("/qeno/game/api/buy").size(), static_cast<size_t>(HTTP_MAX_RETRY_COUNT + 1));
    EXPECT_EQ(globalData->getWeaponCountByKind(SK_WEAPON01), 0) << "nothing is booked without an answer";
    // While the box is open the hub's own keys do nothing, and no second box comes.
    hub.key(KeyCode::Down);
    EXPECT_EQ(layer->currentMenuType(), MenuType::MAIN_LAYER_WEAPON_ONE);
    EXPECT_EQ(retryBoxesOn(*layer), 1);

    hub.key(KeyCode::Center);  // OK: the same purchase again
    ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_WEAPON_LIST && hub.wire.pending() == 0; }));
    auto buys = hub.wire.recordsTo("/qeno/game/api/buy");
    // The lost attempts (HTTP_MAX_RETRY_COUNT + 1) and the single one sent by OK.
    ASSERT_EQ(buys.size(), static_cast<size_t>(HTTP_MAX_RETRY_COUNT + 2));
    for (const WireRecord& buy : buys) {
        // The request id has to survive both the automatic retries and the box's OK: it marks all
        // these sends as one purchase, where a new id would look like another.
        EXPECT_EQ(buy.body, buys.front().body);
        EXPECT_EQ(buy.requestId, buys.front().requestId);
    }
    // Empty ids would also be equal to each other, so the loop above proves nothing without this.
    EXPECT_FALSE(buys.front().requestId.empty());
    EXPECT_EQ(buys.back().status, 200);
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger WHERE uid = " + uid +
                         " AND path = '/qeno/game/api/buy' AND currency = 'coin'"),
              1)
        << "charged once";
    // At level 1 the first sub-weapon costs 200, so 1000 becomes 800; a second charge would leave
    // 600.
    EXPECT_EQ(hub.sqlInt("SELECT coin FROM accounts WHERE uid = " + uid), 800);
    EXPECT_EQ(globalData->getPlayerGold(), 800);
    EXPECT_EQ(globalData->getWeaponCountByKind(SK_WEAPON01), 1);
    EXPECT_FALSE(layer->weaponList()->isTileGrey(1));
}

TEST(HubNetworkError, AStaminaSpendRetriedFromTheBoxCostsOneGameOnly) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    const std::string uid = globalData->getUid();
    const int stamina = globalData->getPlayerAP();
    hub.wire.clear();
    hub.wire.loseAnswers("/qeno/game/api/subPower", HTTP_MAX_RETRY_COUNT + 1);
    hub.key(KeyCode::Center);
    // The hub is looked up anew in each condition, because it goes away when the battle starts and
    // a kept pointer would outlive it.
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer()->shownLayerTag() == hub::LAYER_NET_ERROR; }));
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() == nullptr; })) << "the battle starts";
    auto spends = hub.wire.recordsTo("/qeno/game/api/subPower");
    ASSERT_EQ(spends.size(), static_cast<size_t>(HTTP_MAX_RETRY_COUNT + 2));
    EXPECT_EQ(spends.back().requestId, spends.front().requestId);
    // From 60, for example, both the service and the profile must end at 55, however many attempts
    // reached the service.
    EXPECT_EQ(hub.sqlInt("SELECT power FROM accounts WHERE uid = " + uid), stamina - hub::kStaminaPerGame);
    EXPECT_EQ(globalData->getPlayerAP(), stamina - hub::kStaminaPerGame);
}

TEST(HubNetworkError, CancelAfterAFailedLoginEndsTheGameAfterReportingTheRunsLength) {
    HubEnv hub;
    // Refuses the first attempt and every automatic retry, so the login fails for good and the box
    // opens. The hub is started without waiting for a login, which could not complete here.
    hub.wire.refuse("/qeno/game/api/autoLogin", HTTP_MAX_RETRY_COUNT + 1);
    hub.game().startAtHub();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->shownLayerTag() == hub::LAYER_NET_ERROR; }));
    EXPECT_FALSE(g_isUserLogin);
    globalData->getPlayerData().Gold = 1234;  // in memory only, until the profile is saved
    // Drops the calls made during startup, so the report counted below comes from the Cancel.
    hub.host().clear();
    hub.key(KeyCode::Right);  // the box's Cancel
    hub.key(KeyCode::Center);
    EXPECT_TRUE(hub.game().runtime().quitRequested()) << "the game ends";
    auto reports = hub.host().callsOf("runAppDurationUpload");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].texts.size(), 2u);
    EXPECT_EQ(reports[0].texts[0], run_app_begin_date);
    EXPECT_EQ(reports[0].texts[1], run_app_end_date);
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(run_app_end_date.empty());
    EXPECT_EQ(hub.game().store().getInt("Gold", 0), 1234) << "the profile is saved before the end";
}

TEST(HubNetworkError, OkAfterAFailedUpdateCheckChecksAgainThenLogsIn) {
    HubEnv hub;
    hub.wire.refuse("/brev/apk/api/update", HTTP_MAX_RETRY_COUNT + 1);
    hub.game().startAtHub();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->shownLayerTag() == hub::LAYER_NET_ERROR; }));
    hub.key(KeyCode::Center);
    // Waiting for an empty wire as well lets the requests that follow the login finish before the
    // paths are counted.
    ASSERT_TRUE(hub.waitUntil([&] { return g_isUserLogin && hub.wire.pending() == 0; }));
    auto paths = hub.wire.paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/brev/apk/api/update"), HTTP_MAX_RETRY_COUNT + 2);
    // A single login shows that the failed checks did not start one and that the repeated check
    // started it just once.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/qeno/game/api/autoLogin"), 1);
}

}  // namespace
}  // namespace velmora::hubtest
