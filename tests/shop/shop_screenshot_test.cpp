// Pictures of the sign-in calendar on days 1, 4 and 7 with claimed and missed days, the
// success box, and the feedback screen, written to build/test_screenshots/shop_*.png to be
// looked at.
#include <filesystem>

#include "engine/sprite.h"
#include "shop/sign_layer.h"
#include "shop/sign_success_dialog.h"
#include "shop/suggest_layer.h"
#include "sign_stage.h"

namespace velmora::testing {
namespace {

class ShopPictures : public ShopStage {
protected:
    ShopPictures() : ShopStage(true) {}
    void SetUp() override {
        ShopStage::SetUp();
        env_.start();
        env_.advance(GameTestEnv::kPastSplash);
        screen_ = Layer::create();
        auto background = Sprite::create("psd/MainLayerBg.png");
        background->setPosition(960, 540);
        screen_->addChild(background, -1);
        auto scene = Scene::create();
        scene->addChild(screen_);
        env_.director().replaceScene(scene);
        env_.step();
    }
    // A cycle that began `daysAgo` dates ago with the given stored states.
    void storeCycle(int daysAgo, const char* states, int lastClaimed) {
        env_.store().setInt("signStartDay", env_.clock().nowSeconds() - daysAgo * 86400);
        env_.store().setInt("curSignDay", lastClaimed);
        for (int day = 1; day <= 7; ++day) env_.store().setInt("day_" + std::to_string(day), states[day - 1] - '0');
    }
    void snap(const std::string& name) {
        env_.advance(0.1);
        ASSERT_TRUE(env_.saveScreenshot(name));
        EXPECT_TRUE(std::filesystem::exists(env_.screenshotPath(name))) << name;
    }
};

TEST_F(ShopPictures, SignInOnDaysOneFourAndSeven) {
    auto sign = show(SignLayer::createLayer({}));
    snap("shop_sign_day1");
    sign->removeFromParent();
    storeCycle(3, "1010000", 3);  // day 4: 1 and 3 claimed, 2 missed
    sign = show(SignLayer::createLayer({}));
    snap("shop_sign_day4");
    sign->removeFromParent();
    storeCycle(6, "1101100", 5);  // day 7: 3 and 6 missed
    sign = show(SignLayer::createLayer({}));
    snap("shop_sign_day7");
    sign->removeFromParent();
    storeCycle(6, "1101101", 7);  // day 7 claimed
    sign = show(SignLayer::createLayer({}));
    snap("shop_sign_day7_claimed");
    sign->addChild(SignSuccessDialog::create(12888, {}), 10);
    snap("shop_sign_success");
}

TEST_F(ShopPictures, FeedbackScreen) {
    auto suggest = show(SuggestLayer::create({}));
    snap("shop_feedback");
    key(KeyCode::Left);
    key(KeyCode::Left);
    key(KeyCode::Down);
    snap("shop_feedback_three_stars_submit");
    key(KeyCode::Left);
    snap("shop_feedback_cancel_focused");
}

}  // namespace
}  // namespace velmora::testing
