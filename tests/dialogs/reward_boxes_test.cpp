// The accrued-gold box, the bought-gold box and the bought-stamina box.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "dialog_stage.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::testing {
namespace {

using Keys = std::vector<KeyCode>;
using K = KeyCode;

// Shared base for the tests of the three boxes. GoogleTest builds a new fixture for every test, so
// the counter below starts at 0 each time and needs no reset.
class RewardBoxTest : public DialogStage {
protected:
    // Without withOk the handler stays an empty function, which is how a test asks for a box that
    // has nothing to call. With it the handler only counts and leaves the box open, so a test can
    // tell a box that closes itself from one closed by its handler.
    std::shared_ptr<DialogLayer> openAutoGold(int count, bool withOk = true) {
        DialogLayer::Handler ok;
        if (withOk) ok = [this] { ++collected; };
        return show(DialogLayer::createGetAutoGoldDialog(count, nullptr, ok), TOAST_ZORDER);
    }
    int collected = 0;
};

// One key sequence and the number of times the handler must have run after all of it; collected is
// a count of runs, not an amount of gold.
struct CollectCase {
    const char* name;
    Keys keys;
    int collected;
};
// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const CollectCase& c) { return out << c.name; }

class AutoGoldKeys : public RewardBoxTest, public ::testing::WithParamInterface<CollectCase> {};

// The whole sequence is sent before anything is checked. ArrowsThenCentre sends three keys and
// expects 1, so the arrows neither collect nor stop the later Center from collecting.
TEST_P(AutoGoldKeys, CentreAndBackCollectOtherKeysDoNothing) {
    auto box = openAutoGold(37);
    keys(GetParam().keys);
    EXPECT_EQ(collected, GetParam().collected);
    // With a handler set the box stays up after collecting; taking it down is left to the handler.
    EXPECT_TRUE(onScreen(box.get()));
    // The screen below must see no key at all, not even the arrows that the box ignores.
    EXPECT_TRUE(screen_->released.empty());
    EXPECT_TRUE(screen_->pressed.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AutoGoldKeys,
                         ::testing::Values(CollectCase{"Centre", {K::Center}, 1}, CollectCase{"Back", {K::Back}, 1},
                                           CollectCase{"Arrows", {K::Up, K::Down, K::Left, K::Right}, 0},
                                           CollectCase{"ArrowsThenCentre", {K::Down, K::Right, K::Center}, 1}),
                         [](const ::testing::TestParamInfo<CollectCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so a new case's name must keep to
                             // that.
                             return std::string(info.param.name);
                         });

TEST_F(RewardBoxTest, AutoGoldShowsTheAmountUnderItsTitle) {
    auto box = openAutoGold(1234);
    EXPECT_EQ(box->getLabel(DialogLayer::kTitleTag)->getString(), "领取金币");
    EXPECT_EQ(box->getLabel(DialogLayer::kMessageTag)->getString(), "恭喜您获得1234个金币");
    EXPECT_EQ(box->getLabel(DIALOG_OK_BUTTON_FONT)->getString(), "领 取");
    EXPECT_EQ(box->getLabel(DIALOG_OK_BUTTON_FONT)->getFontSize(), 45.0f);
    // Nothing was accrued: the box still opens and says 0.
    auto empty = openAutoGold(0);
    EXPECT_EQ(empty->getLabel(DialogLayer::kMessageTag)->getString(), "恭喜您获得0个金币");
}

TEST_F(RewardBoxTest, AutoGoldHasOneButtonBelowTheCentre) {
    auto box = openAutoGold(5);
    auto button = box->getButton(DIALOG_OK_BUTTON);
    ASSERT_TRUE(button);
    EXPECT_EQ(box->getButton(DIALOG_CANCEL_BUTTON), nullptr);
    EXPECT_NEAR(button->getPositionX(), centre().x, 0.01);
    // y grows upwards, so subtracting 140 puts the button below the centre.
    EXPECT_NEAR(button->getPositionY(), centre().y - 140, 0.01);
    auto picture = std::dynamic_pointer_cast<Sprite>(button->getNormalImage());
    ASSERT_TRUE(picture);
    // The only button shows its focused picture from the start, before any key is pressed.
    EXPECT_TRUE(picture->isFrameDisplayed(dialog_kit::kButtonFocused));
    EXPECT_TRUE(box->getBoundSize().containsPoint(button->getPosition()));
}

TEST_F(RewardBoxTest, AutoGoldMessageWrapsInsideTheFrame) {
    // The largest 32-bit int gives ten digits, the longest amount a positive count can produce.
    auto box = openAutoGold(2147483647);
    auto message = box->getLabel(DialogLayer::kMessageTag);
    // The text may take up to 60% of the background's width; the extra 0.5 absorbs rounding in the
    // measured size.
    EXPECT_LE(message->getContentSize().width, 0.6f * box->getDialogBg()->getContentSize().width + 0.5f);
    const Rect frame = box->getBoundSize();
    const Rect text = message->worldBoundingBox();
    EXPECT_GE(text.getMinX(), frame.getMinX());
    EXPECT_LE(text.getMaxX(), frame.getMaxX());
}

TEST_F(RewardBoxTest, AutoGoldButtonTapCollectsAndOtherTouchesPassThrough) {
    auto box = openAutoGold(5);
    tap(box->getButton(DIALOG_OK_BUTTON)->getPosition());
    EXPECT_EQ(collected, 1);
    // The button keeps its own touch, so the count below starts from zero and must come only from
    // the two taps that miss it.
    EXPECT_EQ(screen_->touchesBegan, 0);
    // A touch off the button reaches the hub, which decides by the frame's rectangle.
    EXPECT_FALSE(box->swallowsTouches());
    tap(Vec2(20, 20));
    const Rect frame = box->getBoundSize();
    // This point is inside the frame, 10 below its top edge, while the tap before it is near the
    // screen's corner. Both must reach the screen, which makes 2.
    tap(Vec2(frame.getMidX(), frame.getMaxY() - 10));
    EXPECT_EQ(screen_->touchesBegan, 2);
    EXPECT_EQ(collected, 1);
}

TEST_F(RewardBoxTest, AutoGoldWithoutAHandlerClosesItself) {
    // Each key closes the box it is sent to, so each needs a newly opened one.
    for (KeyCode closing : {K::Center, K::Back}) {
        auto box = openAutoGold(5, false);
        key(closing);
        EXPECT_FALSE(onScreen(box.get()));
    }
    auto tapped = openAutoGold(5, false);
    tap(tapped->getButton(DIALOG_OK_BUTTON)->getPosition());
    EXPECT_FALSE(onScreen(tapped.get()));
    // The closing keys must not fall through to the screen, even though the box is gone once they
    // are handled.
    EXPECT_TRUE(screen_->released.empty());
}

// The bought-gold and bought-stamina boxes hold every key while they show and do nothing
// with them; touches pass.
TEST_F(RewardBoxTest, SuccessBoxesSitOnEveryKeyAndLetTouchesThrough) {
    // Declared before the boxes because the handler holds a reference to it; locals are destroyed
    // in reverse order, so the counter outlives the vector.
    int called = 0;
    const std::vector<std::shared_ptr<DialogLayer>> boxes = {
        DialogLayer::createBuyGoldSuccess(600, [&called] { ++called; }),
        DialogLayer::createAddPhySuccessDialog()};
    for (const auto& made : boxes) {
        auto box = show(made, DIALOG_ZORDER);
        keys({K::Center, K::Back, K::Left, K::Right, K::Up, K::Down, K::Other});
        EXPECT_TRUE(onScreen(box.get()));
        EXPECT_TRUE(screen_->released.empty());
        EXPECT_TRUE(screen_->pressed.empty());
        tap(centre());
        EXPECT_EQ(screen_->touchesBegan, 1);
        // Taken down so that the next box is tested alone on the screen. The touch count goes back
        // to 0 as well, since each box is expected to let exactly one tap through.
        box->removeFromParent();
        screen_->touchesBegan = 0;
    }
    EXPECT_EQ(called, 0);
}

TEST_F(RewardBoxTest, BoughtGoldShowsTheAmountBesideTheGoldPicture) {
    auto box = show(DialogLayer::createBuyGoldSuccess(600, nullptr), DIALOG_ZORDER);
    EXPECT_EQ(box->getLabel(DialogLayer::kTitleTag)->getString(), "恭喜获取");
    auto amount = box->getLabel(DialogLayer::kAmountTag);
    EXPECT_EQ(amount->getString(), "X 600");
    const float pictureWidth = Sprite::createWithSpriteFrameName("golds.png")->getContentSize().width;
    ASSERT_GT(pictureWidth, 0);
    // The offset follows the picture's real width: one 80 wide would put the amount at 30 + 40 =
    // 70 right of the centre.
    EXPECT_NEAR(amount->getPositionX(), centre().x + 30 + pictureWidth / 2, 0.01);
    const Rect frame = box->getBoundSize();
    EXPECT_GT(frame.getMidY(), centre().y);  // just above the centre
    for (const auto& child : box->getChildren()) {
        // The background is the frame itself and the dim layer is not part of the content, so
        // neither is held to the frame's bounds.
        if (child == box->getDialogBg() || child == box->getDimLayer()) continue;
        const Rect r = child->boundingBox();
        // Two opposite corners are enough to show that an upright rectangle lies wholly inside the
        // frame.
        EXPECT_TRUE(frame.containsPoint(r.origin) && frame.containsPoint(Vec2(r.getMaxX(), r.getMaxY())));
    }
}

TEST_F(RewardBoxTest, BoughtStaminaCentresItsLineOnTheScreen) {
    auto box = show(DialogLayer::createAddPhySuccessDialog(), DIALOG_ZORDER);
    auto amount = box->getLabel(DialogLayer::kAmountTag);
    EXPECT_EQ(amount->getString(), " X 20");
    const float pictureHeight = Sprite::createWithSpriteFrameName("physical.png")->getContentSize().height;
    ASSERT_GT(pictureHeight, 0);
    // The text is sized from the picture's height, so replacing the picture also changes the font
    // size and the title's position checked below.
    EXPECT_EQ(amount->getFontSize(), pictureHeight);
    auto title = box->getLabel(DialogLayer::kTitleTag);
    EXPECT_EQ(title->getString(), "恭喜获得");
    EXPECT_NEAR(title->getPositionY(), centre().y + pictureHeight + 35, 0.01);

    // The picture and the text together are centred on cx.
    Rect line = amount->boundingBox();
    for (const auto& child : box->getChildren()) {
        auto sprite = std::dynamic_pointer_cast<Sprite>(child);
        if (sprite && sprite->isFrameDisplayed("physical.png")) line = line.unionWith(sprite->boundingBox());
    }
    // Shows that the picture was found and joined to the text; otherwise the centring check would
    // measure the text alone.
    EXPECT_GT(line.size.width, amount->getContentSize().width);
    EXPECT_NEAR(line.getMidX(), centre().x, 0.5);
}

}  // namespace
}  // namespace velmora::testing
