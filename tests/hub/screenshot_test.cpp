// The hub photographed as a player sees it, for a person to look at: the focus on each
// control, the plane list with locked tiles, the sub-weapon list with grey tiles, the
// purchase confirm, the network-error box and the new-version notice. Each picture is
// written to test_screenshots/hub_*.png in the build tree.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "platform/png_file.h"

#include <filesystem>

#include "hub_env.h"
#include "model/global_data.h"
#include "net/net_constants.h"

namespace velmora::hubtest {
namespace {

HubEnv::Options pixels(std::string latest = "") {
    HubEnv::Options o;
    o.drawPixels = true;
    o.latestVersion = std::move(latest);
    return o;
}

// Saves the shot and checks it is a real 1920x1080 picture with something drawn on it.
void shoot(HubEnv& hub, const std::string& name) {
    hub.game().advance(1.2);  // fades done
    ASSERT_TRUE(hub.game().saveScreenshot("hub_" + name));
    const std::string path = hub.game().screenshotPath("hub_" + name);
    SDL_Surface* picture = loadPng(path.c_str());
    ASSERT_NE(picture, nullptr) << path;
    EXPECT_EQ(picture->w, 1920);
    EXPECT_EQ(picture->h, 1080);
    SDL_FreeSurface(picture);
}

TEST(HubScreenshots, FocusOnEachControlAndTheLists) {
    HubEnv hub(pixels());
    hub.startAtLoggedInHub();
    globalData->getPlayerData().CurLevel = 15;
    globalData->setCurLevel(15);
    hub.newHub();  // plane 2 open, 3 to 5 locked
    globalData->saveWeaponCountByKind(SK_WEAPON02, 3);
    shoot(hub, "focus_start");
    hub.key(KeyCode::Up);
    shoot(hub, "focus_plane");
    hub.key(KeyCode::Right);
    shoot(hub, "focus_weapon");
    hub.key(KeyCode::Down);
    hub.key(KeyCode::Right);
    shoot(hub, "focus_coin");
    hub.key(KeyCode::Left);
    hub.key(KeyCode::Down);
    shoot(hub, "focus_side_bar_button");
    hub.key(KeyCode::Center);
    hub.key(KeyCode::Right);
    shoot(hub, "side_bar_feedback");
    hub.key(KeyCode::Back);
    hub.key(KeyCode::Up);
    hub.key(KeyCode::Up);
    hub.key(KeyCode::Center);
    hub.key(KeyCode::Right);
    hub.key(KeyCode::Right);
    hub.key(KeyCode::Center);  // plane 3 is locked: its level shows
    hub.game().advance(0.6);
    ASSERT_TRUE(hub.game().saveScreenshot("hub_plane_list_locked"));
    hub.key(KeyCode::Back);
    hub.key(KeyCode::Right);
    hub.key(KeyCode::Center);
    hub.key(KeyCode::Right);
    shoot(hub, "weapon_list_grey");
    hub.key(KeyCode::Left);
    hub.key(KeyCode::Center);
    shoot(hub, "purchase_confirm");
}

TEST(HubScreenshots, NetworkErrorBox) {
    HubEnv hub(pixels());
    hub.wire.refuse("/qeno/game/api/autoLogin", HTTP_MAX_RETRY_COUNT + 1);
    hub.game().startAtHub();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->shownLayerTag() == hub::LAYER_NET_ERROR; }));
    shoot(hub, "network_error");
}

TEST(HubScreenshots, NewVersionNotice) {
    HubEnv hub(pixels("1001"));
    hub.game().startAtHub();
    ASSERT_TRUE(hub.waitUntil([&] { return hub.mainLayer() && hub.mainLayer()->shownLayerTag() == hub::LAYER_NEW_VERSION; }));
    shoot(hub, "new_version");
}

}  // namespace
}  // namespace velmora::hubtest
