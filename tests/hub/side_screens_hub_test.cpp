// The side bar and its screens inside the hub, played with the remote as a player would,
// against the real game service: the bar and its four screens and the way back to each
// entry, the settings kept across a restart, the exit screen, the daily sign-in opening by
// itself after login on the first start of a day, and the feedback sent.
#include <gtest/gtest.h>

#include "dialogs/toast.h"
#include "engine/label.h"
#include "hub/about_game_layer.h"
#include "hub/main_exit_layer.h"
#include "hub/option_layer.h"
#include "hub/side_bar_layer.h"
#include "hub_env.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "shop/sign_layer.h"
#include "shop/sign_success_dialog.h"
#include "shop/suggest_layer.h"

namespace velmora::hubtest {
namespace {

using K = KeyCode;
using M = hub::MenuType;

constexpr int64_t kDay = 86400;

// A hub after login (the player was in the game earlier today: no sign-in opens).
void startAtQuietHub(HubEnv& hub) {
    hub.startAtLoggedInHub();
    ASSERT_EQ(hub.mainLayer()->shownLayerTag(), hub::kNoChild);
}

hub::SideBarLayer* barOf(hub::MainLayer& layer) { return dynamic_cast<hub::SideBarLayer*>(layer.sideBar().get()); }

TEST(HubSideScreens, EachEntryOpensItsScreenAndComesBackToItsEntry) {
    HubEnv hub;
    ASSERT_NO_FATAL_FAILURE(startAtQuietHub(hub));
    hub::MainLayer* layer = hub.mainLayer();
    ASSERT_NE(barOf(*layer), nullptr) << "the hub holds the full side bar";
    hub.key(K::Down);
    ASSERT_EQ(layer->currentMenuType(), M::MAIN_LAYER_UP);
    hub.key(K::Center);
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_SIDE_BAR);
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_SETTINGS);
    EXPECT_EQ(layer->sideBar()->getSelected(), 0);
    hub.game().advance(0.6);
    EXPECT_FLOAT_EQ(barOf(*layer)->getPositionY(), barOf(*layer)->shownY());
    // Right three times reaches "签到", once more wraps to "设置".
    for (int i = 0; i < 3; ++i) hub.key(K::Right);
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_SIGN_IN);
    hub.key(K::Right);
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_SETTINGS);

    struct Entry {
        int index;
        int screen;
        M focus;
        K leave;  // how the screen is left with the remote
    };
    for (const Entry& e : {Entry{0, hub::LAYER_OPTION, M::MAIN_LAYER_SETTINGS, K::Back},
                           Entry{1, hub::LAYER_SUGGEST, M::MAIN_LAYER_FEEDBACK, K::Back},
                           Entry{2, hub::LAYER_ABOUT, M::MAIN_LAYER_ABOUT, K::Center},
                           Entry{3, hub::LAYER_SIGN, M::MAIN_LAYER_SIGN_IN, K::Back}}) {
        while (layer->currentMenuType() != e.focus) hub.key(K::Right);
        hub.key(K::Center);
        EXPECT_EQ(layer->shownLayerTag(), e.screen) << e.index;
        EXPECT_FALSE(layer->hubControlsVisible()) << e.index;
        hub.game().advance(0.6);
        EXPECT_LT(barOf(*layer)->getPositionY(), barOf(*layer)->shownY()) << "the bar went down";
        hub.key(e.leave);
        EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_SIDE_BAR) << e.index;
        EXPECT_EQ(layer->childById(e.screen), nullptr) << "the screen is gone";
        EXPECT_EQ(layer->currentMenuType(), e.focus) << e.index;
        EXPECT_EQ(layer->sideBar()->getSelected(), e.index);
        EXPECT_TRUE(layer->hubControlsVisible());
        hub.game().advance(0.6);
        EXPECT_FLOAT_EQ(barOf(*layer)->getPositionY(), barOf(*layer)->shownY());
    }
    // Back closes the bar and focuses the side-bar button.
    hub.key(K::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_UP);
}

TEST(HubSideScreens, SettingsChangedInTheHubSurviveLeavingByTheExitScreen) {
    HubEnv hub;
    ASSERT_NO_FATAL_FAILURE(startAtQuietHub(hub));
    hub::MainLayer* layer = hub.mainLayer();
    const int gold = globalData->getPlayerGold();
    hub.key(K::Down);
    hub.key(K::Center);
    hub.key(K::Center);  // "设置"
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_OPTION);
    hub.key(K::Center);  // music off
    EXPECT_FALSE(hub.game().audio().musicPlaying());
    hub.key(K::Down);
    hub.key(K::Center);  // effects off
    hub.key(K::Back);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_SIDE_BAR);
    hub.key(K::Center);  // the screen opens afresh on the music row
    auto options = std::dynamic_pointer_cast<hub::OptionLayer>(layer->childById(hub::LAYER_OPTION));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->focus(), hub::OptionLayer::Focus::OPTION_LAYER_MUSIC);
    hub.key(K::Back);
    hub.key(K::Back);  // the bar closes

    // Back on the bare hub: the exit screen; Back stays, then Right and Centre leave.
    hub.key(K::Up);
    ASSERT_EQ(layer->currentMenuType(), M::MAIN_LAYER_START);
    hub.key(K::Back);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_MAIN_EXIT);
    auto exit = std::dynamic_pointer_cast<hub::MainExitLayer>(layer->childById(hub::LAYER_MAIN_EXIT));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->focus(), hub::MainExitLayer::Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
    hub.key(K::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_TRUE(layer->hubControlsVisible());
    EXPECT_FALSE(hub.game().runtime().quitRequested());
    hub.host().clear();
    hub.key(K::Back);
    hub.key(K::Right);
    hub.key(K::Center);
    hub.game().step();
    EXPECT_TRUE(hub.game().runtime().quitRequested());
    EXPECT_TRUE(hub.host().callsTo("DataReportUtils").empty()) << "no run-length report";

    // The next start reads everything back.
    hub.game().restart();
    hub.game().advance(GameTestEnv::kPastSplash);
    EXPECT_FALSE(music_swich);
    EXPECT_FALSE(sound_swich);
    EXPECT_FALSE(hub.game().audio().musicPlaying());
    EXPECT_EQ(globalData->getPlayerGold(), gold);
    EXPECT_FALSE(globalData->getIsFirstIn());
}

TEST(HubSideScreens, SignInOpensAfterTheFirstLoginOfADayAndClaimsOnceADay) {
    HubEnv::Options options;
    options.signInDue = true;
    HubEnv hub(options);
    hub.startAtLoggedInHub();
    hub::MainLayer* layer = hub.mainLayer();
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_SIGN) << "the first start opens the sign-in";
    EXPECT_FALSE(layer->hubControlsVisible());
    const int goldBefore = globalData->getPlayerGold();
    hub.key(K::Center);
    ASSERT_TRUE(hub.waitUntil([&] {
        auto sign = std::dynamic_pointer_cast<SignLayer>(layer->childById(hub::LAYER_SIGN));
        return sign && sign->successDialog();
    }));
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger WHERE remark = 'sign add' AND currency = 'coin'"), 1);
    EXPECT_EQ(hub.sqlInt("SELECT amount FROM ledger WHERE remark = 'sign add' AND currency = 'coin'"), 800);
    hub.key(K::Center);  // the success box's OK
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_TRUE(layer->hubControlsVisible());
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_START);
    hub.game().advance(2.0);  // the counter counts up to the new gold
    EXPECT_EQ(globalData->getPlayerGold(), goldBefore + 800);
    ASSERT_LT(goldBefore + 800, 1000);
    EXPECT_EQ(layer->goldLabel()->getString(), std::to_string(goldBefore + 800));

    // The same day again: no sign-in after login.
    hub.game().clock().advance(600);
    hub.game().restart();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->planeList(); }));
    ASSERT_TRUE(hub.settle());
    EXPECT_EQ(hub.mainLayer()->shownLayerTag(), hub::kNoChild);

    // The next day: it opens on day 2, worth 1200.
    hub.game().clock().advance(kDay);
    hub.game().restart();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->planeList(); }));
    ASSERT_TRUE(hub.settle());
    layer = hub.mainLayer();
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_SIGN);
    EXPECT_EQ(g_curSignDay, 2);
    hub.key(K::Center);
    ASSERT_TRUE(hub.waitUntil([&] {
        auto sign = std::dynamic_pointer_cast<SignLayer>(layer->childById(hub::LAYER_SIGN));
        return sign && sign->successDialog();
    }));
    EXPECT_EQ(hub.sqlInt("SELECT COUNT(*) FROM ledger WHERE remark = 'sign add' AND currency = 'coin'"), 2);
    EXPECT_EQ(hub.sqlInt("SELECT amount FROM ledger WHERE remark = 'sign add' AND currency = 'coin' ORDER BY id DESC"),
              1200);
}

TEST(HubSideScreens, FeedbackIsSentThankedAndBackOnTheFeedbackEntry) {
    HubEnv hub;
    ASSERT_NO_FATAL_FAILURE(startAtQuietHub(hub));
    hub::MainLayer* layer = hub.mainLayer();
    hub.key(K::Down);
    hub.key(K::Center);
    hub.key(K::Right);
    hub.key(K::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_SUGGEST);
    for (K k : {K::Left, K::Left, K::Down, K::Center}) hub.key(k);
    ASSERT_TRUE(hub.settle());
    EXPECT_EQ(layer->shownLayerTag(), hub::LAYER_SIDE_BAR);
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_FEEDBACK);
    EXPECT_EQ(hub.sqlInt("SELECT star FROM suggestions"), 3);
    EXPECT_EQ(hub.sql("SELECT suggest FROM suggestions"), " ");
    bool thanked = false;
    for (const auto& child : layer->getChildren())
        if (auto toast = std::dynamic_pointer_cast<Toast>(child)) thanked = toast->getLabel()->getString() == "感谢您的反馈!";
    EXPECT_TRUE(thanked);

    // A failure: the box's Cancel goes back to the bare hub with the start button focused.
    hub.wire.refuse("/qeno/game/api/log/suggest", HTTP_MAX_RETRY_COUNT + 1);
    hub.key(K::Center);
    ASSERT_EQ(layer->shownLayerTag(), hub::LAYER_SUGGEST);
    hub.key(K::Center);
    hub.key(K::Center);
    ASSERT_TRUE(hub.waitUntil([&] { return layer->shownLayerTag() == hub::LAYER_NET_ERROR; }));
    hub.key(K::Back);
    EXPECT_EQ(layer->shownLayerTag(), hub::kNoChild);
    EXPECT_EQ(layer->currentMenuType(), M::MAIN_LAYER_START);
    EXPECT_TRUE(layer->hubControlsVisible());
    EXPECT_FALSE(hub.game().runtime().quitRequested());
}

}  // namespace
}  // namespace velmora::hubtest
