// Pictures of the side bar with each entry highlighted, the settings screen with both
// switch states, the about and the exit screens, over the hub's background, written to
// build/test_screenshots/side_*.png to be looked at.
#include <filesystem>

#include "engine/sprite.h"
#include "hub/about_game_layer.h"
#include "hub/main_exit_layer.h"
#include "hub/option_layer.h"
#include "hub/side_bar_layer.h"
#include "side_screens_stage.h"

namespace velmora::testing {
namespace {

GameTestEnv::Options drawing() {
    GameTestEnv::Options options;
    options.drawPixels = true;
    return options;
}

class SideScreensPictures : public SideScreensStage {
protected:
    SideScreensPictures() : SideScreensStage(drawing()) {
        auto background = Sprite::create("psd/MainLayerBg.png");
        background->setPosition(960, 540);
        screen_->addChild(background, -1);
    }
    void snap(const std::string& name) {
        env_.advance(0.1);
        ASSERT_TRUE(env_.saveScreenshot(name));
        EXPECT_TRUE(std::filesystem::exists(env_.screenshotPath(name))) << name;
    }
};

TEST_F(SideScreensPictures, SideBarWithEachEntryHighlighted) {
    auto bar = show(hub::SideBarLayer::create({}));
    bar->showSideBar();
    env_.advance(0.6);
    for (int n = 0; n < 4; ++n) {
        bar->setSelected(n);
        snap("side_bar_entry_" + std::to_string(n));
    }
}

TEST_F(SideScreensPictures, SettingsAboutAndExit) {
    auto options = show(hub::OptionLayer::create({}));
    snap("side_settings_on");
    key(KeyCode::Center);
    key(KeyCode::Down);
    key(KeyCode::Center);
    snap("side_settings_off");
    options->removeFromParent();
    auto about = show(hub::AboutGameLayer::create({}));
    snap("side_about");
    about->removeFromParent();
    auto exit = show(hub::MainExitLayer::create({}, {}));
    snap("side_exit");
    key(KeyCode::Down);
    snap("side_exit_leave_focused");
}

}  // namespace
}  // namespace velmora::testing
