// Stamina and accrued gold on the real hub, played with the remote: the stamina countdown
// under the stamina box once a game's stamina is spent, hidden again at 60; the accrued-gold
// panel focused by Right from the start button and left by Left; the stamina box when four
// are left; the timer stopped for a battle. Pictures go to test_screenshots/hub_*.png.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "platform/png_file.h"

#include "engine/label.h"
#include "hub/auto_add_gold_node.h"
#include "hub/physical_manage.h"
#include "hub/phy_not_enough_dialog.h"
#include "hub/time_bar.h"
#include "hub_env.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "shop/gold_set_meal_layer.h"

namespace velmora::hubtest {
namespace {

HubEnv::Options pixels() {
    HubEnv::Options o;
    o.drawPixels = true;
    return o;
}

void shoot(HubEnv& hub, const std::string& name) {
    ASSERT_TRUE(hub.game().saveScreenshot("hub_" + name));
    SDL_Surface* picture = loadPng(hub.game().screenshotPath("hub_" + name).c_str());
    ASSERT_NE(picture, nullptr) << name;
    SDL_FreeSurface(picture);
}

TEST(HubStaminaAndGold, CountdownPanelFocusAndStaminaBox) {
    HubEnv hub(pixels());
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    ASSERT_TRUE(layer);
    ASSERT_TRUE(g_phyManager && g_phyManager->isRunning()) << "the login starts the stamina timer";
    // At 60 the countdown is hidden.
    hub.game().advance(0.1);
    EXPECT_FALSE(layer->countdownLabel()->isVisible());
    EXPECT_EQ(layer->staminaLabel()->getString(), "60");
    ASSERT_TRUE(layer->timeBar());
    EXPECT_EQ(layer->timeBar()->label()->getString(), "08:00");

    // A game's stamina spent on the service: the count and the countdown show at once.
    bool spent = false;
    HttpRequest::create()->startSubPhyRequest(5, [&spent](const HttpResult& r) { spent = r.code == 200; });
    ASSERT_TRUE(hub.waitUntil([&] { return spent; }));
    hub.game().advance(3.2);
    EXPECT_EQ(layer->staminaLabel()->getString(), "55");
    EXPECT_TRUE(layer->countdownLabel()->isVisible());
    EXPECT_EQ(layer->countdownLabel()->getString(), "04:57");
    shoot(hub, "stamina_countdown");

    // Right from the start button focuses the panel, Left gives the focus back.
    auto panel = std::dynamic_pointer_cast<hub::AutoAddGoldNode>(layer->autoAddGoldNode());
    ASSERT_TRUE(panel) << "the accrued-gold panel is the real one";
    EXPECT_GE(g_goldGotCount, 1);
    hub.key(KeyCode::Right);
    EXPECT_EQ(layer->currentMenuType(), hub::MenuType::MAIN_LAYER_GET_COIN);
    EXPECT_TRUE(panel->hasFocus());
    EXPECT_FALSE(layer->isButtonHighlighted(hub::MainLayer::Button::Start));
    shoot(hub, "accrued_gold_focused");
    hub.key(KeyCode::Center);
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_AUTO_GOLD_DIALOG);
    shoot(hub, "collect_dialog");
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.settle());
    hub.key(KeyCode::Left);
    EXPECT_FALSE(panel->hasFocus());
    EXPECT_TRUE(layer->isButtonHighlighted(hub::MainLayer::Button::Start));
    shoot(hub, "accrued_gold_unfocused");

    // Four left: the stamina box, without a request.
    globalData->savePlayerAP(4);
    hub.wire.clear();
    hub.key(KeyCode::Center);
    EXPECT_TRUE(hub.wire.records().empty());
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_PHY_GOLD_SHORT);
    hub.game().advance(0.2);
    shoot(hub, "stamina_box");
    hub.key(KeyCode::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_EQ(layer->currentMenuType(), hub::MenuType::MAIN_LAYER_START);

    // Enough for a game: the spend, then the battle, and the timer stops for it.
    globalData->savePlayerAP(55);
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() == nullptr; }));
    EXPECT_FALSE(g_phyManager->isRunning());
}

TEST(HubStaminaAndGold, StaminaBoxBuysTwentyAtTheHubAndKeepsTheFocusOnStart) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    // Gold enough on the service for a purchase at level 1 (1000).
    for (int day = 0; day < 1; ++day) {
        bool added = false;
        HttpRequest::create()->startAddGoldRequest(1200, "sign add", [&added](const HttpResult& r) { added = r.result == HTTP_REQUEST_SUCCESS; });
        ASSERT_TRUE(hub.waitUntil([&] { return added; }));
    }
    const int gold = globalData->getPlayerGold();
    ASSERT_GE(gold, 1000);
    globalData->savePlayerAP(4);
    hub.key(KeyCode::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_PHY_GOLD_ENOUGH);
    hub.key(KeyCode::Center);
    ASSERT_TRUE(hub.settle());
    ASSERT_TRUE(hub.waitUntil([&] { return hub.wire.pending() == 0 && globalData->getPlayerAP() != 4; }));
    ASSERT_TRUE(hub.settle());
    EXPECT_EQ(globalData->getPlayerGold(), gold - 1000);
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger WHERE remark = 'buy phy' AND currency = 'power'"), 1);
    EXPECT_EQ(globalData->getPlayerAP(), hub.sqlInt("SELECT power FROM accounts"));
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_EQ(layer->currentMenuType(), hub::MenuType::MAIN_LAYER_START);
    // "恭喜获得" shows for 2 s, then the hub hears keys again; no battle started by itself.
    hub.game().advance(2.2);
    EXPECT_EQ(hub.mainLayer(), layer);
}

}  // namespace
}  // namespace velmora::hubtest

namespace velmora::hubtest {
namespace {

TEST(HubStaminaAndGold, GoldShortOpensThePackagesForStaminaAndBackReturnsToStart) {
    HubEnv hub;
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    globalData->savePlayerAP(4);
    hub.host().clear();
    hub.key(KeyCode::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_PHY_GOLD_SHORT);
    hub.key(KeyCode::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_GOLD_SET_MEAL_STAMINA);
    auto packages = std::dynamic_pointer_cast<GoldSetMealLayer>(layer->childById(hub::LAYER_GOLD_SET_MEAL_STAMINA));
    ASSERT_TRUE(packages);
    EXPECT_EQ(packages->source(), 3);
    EXPECT_FALSE(layer->childById(hub::LAYER_PHY_GOLD_SHORT)) << "the stamina box is closed, not kept";
    bool offered = false;
    for (const auto& call : hub.host().callsOf("uploadAnalysisThreePara"))
        offered = offered || call.numbers == std::vector<int32_t>{9, 3, 1};
    EXPECT_TRUE(offered);
    hub.key(KeyCode::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_EQ(layer->currentMenuType(), hub::MenuType::MAIN_LAYER_START);
    EXPECT_TRUE(layer->isButtonHighlighted(hub::MainLayer::Button::Start));
}

}  // namespace
}  // namespace velmora::hubtest
