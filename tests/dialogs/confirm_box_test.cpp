// The two-choice confirm box and the handlers the opening screen hands it.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "dialog_stage.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_ok_cancel_layer.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::testing {
namespace {

using Keys = std::vector<KeyCode>;
using K = KeyCode;
using Focus = DialogOkCancelLayer::Focus;
using Calls = std::vector<std::string>;

// Drives DialogOkCancelLayer with keys and taps and checks which handler runs, where the focus
// ends and what leaks through to the screen below. Most tests open the box through the helper
// here, whose handlers write a name into the screen's call list, so one list shows both the choice
// and its order. Tests about ownership or absent handlers build the box themselves on a layer of
// their own. The box is expected to report a choice and stay up; taking it down is left to the
// handler or the test.
class ConfirmBoxTest : public DialogStage {
protected:
    std::shared_ptr<DialogOkCancelLayer> open(int kind) {
        // A buy box and a gold box answer under different names, as two screens' handlers would.
        const bool gold = kind == DialogOkCancelLayer::kKindBuyGold;
        return show(DialogOkCancelLayer::createDialog("装备购买", "购买此装备需要500金币", kind,
                                                      screen_->record(gold ? "DoBuyGold" : "DoBuy"),
                                                      screen_->record(gold ? "Cancel2" : "Cancel")),
                    DIALOG_ZORDER);
    }
};

// One run of the key test: the keys are stroked in order on a fresh box, then the recorded calls
// and the final focus are compared.
struct ConfirmCase {
    const char* name;
    int kind;
    Keys keys;
    Calls calls;
    Focus focusAfter;
};
// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ConfirmCase& c) { return out << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ConfirmBoxKeys : public ConfirmBoxTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmBoxKeys, RunsTheHandlerOfTheChoice) {
    const ConfirmCase& c = GetParam();
    auto box = open(c.kind);
    keys(c.keys);
    EXPECT_EQ(screen_->calls, c.calls);
    EXPECT_EQ(box->getFocus(), c.focusAfter);
    // The holder takes it down, never the box itself.
    EXPECT_TRUE(onScreen(box.get()));
    // The screen below records every key that reaches it, so empty lists prove that the box
    // stopped both presses and releases, even for keys it has no use for.
    EXPECT_TRUE(screen_->released.empty());
    EXPECT_TRUE(screen_->pressed.empty());
}

constexpr int kBuy = DialogOkCancelLayer::kKindBuy;
constexpr int kGold = DialogOkCancelLayer::kKindBuyGold;
constexpr int kBoxTag = 77;

// Any arrow flips the focus, whatever its direction: Up, Up, Down goes Cancel, Ok, Cancel. A
// choice of Cancel, by Center or by Back, leaves the focus on Ok, which is why those rows end
// there.
INSTANTIATE_TEST_SUITE_P(
    Choices, ConfirmBoxKeys,
    ::testing::Values(
        ConfirmCase{"BuyOk", kBuy, {K::Center}, {"DoBuy"}, Focus::Ok},
        ConfirmCase{"BuyCancel", kBuy, {K::Down, K::Center}, {"Cancel"}, Focus::Ok},
        ConfirmCase{"BuyBack", kBuy, {K::Back}, {"Cancel"}, Focus::Ok},
        ConfirmCase{"BuyBackFromCancel", kBuy, {K::Up, K::Back}, {"Cancel"}, Focus::Ok},
        ConfirmCase{"GoldOk", kGold, {K::Center}, {"DoBuyGold"}, Focus::Ok},
        ConfirmCase{"GoldCancel", kGold, {K::Right, K::Center}, {"Cancel2"}, Focus::Ok},
        ConfirmCase{"GoldBack", kGold, {K::Back}, {"Cancel2"}, Focus::Ok},
        ConfirmCase{"EachArrowToggles", kBuy, {K::Left}, {}, Focus::Cancel},
        ConfirmCase{"TwoArrowsComeBack", kBuy, {K::Left, K::Right}, {}, Focus::Ok},
        ConfirmCase{"ThreeArrowsLandOnCancel", kGold, {K::Up, K::Up, K::Down}, {}, Focus::Cancel},
        ConfirmCase{"FourArrowsThenCentreConfirms", kBuy, {K::Up, K::Down, K::Left, K::Right, K::Center},
                    {"DoBuy"}, Focus::Ok},
        ConfirmCase{"OtherKeysDoNothing", kBuy, {K::Other}, {}, Focus::Ok}),
    [](const ::testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.name); });

TEST_F(ConfirmBoxTest, FocusIsShownOnTheButtonPictures) {
    auto box = open(kBuy);
    EXPECT_TRUE(box->getOkButton()->isFrameDisplayed(dialog_kit::kButtonFocused));
    EXPECT_TRUE(box->getCancelButton()->isFrameDisplayed(dialog_kit::kButtonUnfocused));
    key(K::Down);
    EXPECT_TRUE(box->getOkButton()->isFrameDisplayed(dialog_kit::kButtonUnfocused));
    EXPECT_TRUE(box->getCancelButton()->isFrameDisplayed(dialog_kit::kButtonFocused));
    // Cancel hands the focus back to "确定" before it calls the holder.
    key(K::Center);
    EXPECT_TRUE(box->getOkButton()->isFrameDisplayed(dialog_kit::kButtonFocused));
    EXPECT_TRUE(box->getCancelButton()->isFrameDisplayed(dialog_kit::kButtonUnfocused));
}

// After "取消" the screen closes the box and, the next time, opens a fresh one.
TEST_F(ConfirmBoxTest, ASecondBoxOfTheScreenOpensOnOk) {
    auto first = open(kBuy);
    keys({K::Down, K::Center});
    first->removeFromParent();
    auto second = open(kBuy);
    EXPECT_EQ(second->getFocus(), Focus::Ok);
    key(K::Center);
    EXPECT_EQ(screen_->calls, (Calls{"Cancel", "DoBuy"}));
}

// This box is for keys only: all three taps, two of them right on its buttons, must reach the
// screen below and run no handler.
TEST_F(ConfirmBoxTest, TakesNoTouchesAndSwallowsNone) {
    auto box = open(kBuy);
    tap(box->getOkButton()->getPosition());
    tap(box->getCancelButton()->getPosition());
    tap(Vec2(10, 10));
    EXPECT_TRUE(screen_->calls.empty());
    EXPECT_EQ(screen_->touchesBegan, 3);
}

TEST_F(ConfirmBoxTest, TheHandlerMayRemoveTheBoxInsideItsCall) {
    auto holder = Layer::create();
    screen_->addChild(holder, 1);
    Calls calls;
    std::weak_ptr<DialogOkCancelLayer> weak;
    {
        // The handler holds the screen, never the box.
        Layer* screen = holder.get();
        auto box = DialogOkCancelLayer::createDialog("装备购买", "购买此装备需要500金币", kBuy,
                                                     [&calls, screen] {
                                                         calls.push_back("DoBuy");
                                                         screen->removeChildByTag(kBoxTag);
                                                     },
                                                     nullptr);
        // Only a weak reference outlives this block, so the holder owns the box alone and removing
        // it by tag drops the last owner while the box is still inside its own key handling.
        weak = box;
        holder->addChild(box, DIALOG_ZORDER, kBoxTag);
    }
    // The box was added by hand, not through show(), so the frame that show() would have run is
    // stepped here.
    frames(1);
    key(K::Center);
    EXPECT_EQ(calls, Calls{"DoBuy"});
    EXPECT_TRUE(weak.expired());
}

// A box handed no handler for a choice stays put and breaks nothing; one that was taken
// off its screen runs nothing even if someone still holds it and its handler.
TEST_F(ConfirmBoxTest, AChoiceWithoutHandlerOrScreenDoesNothing) {
    auto plain = Layer::create();
    screen_->addChild(plain, 1);
    auto box = DialogOkCancelLayer::createDialog("装备购买", "购买此装备需要500金币", kGold,
                                                 screen_->record("DoBuyGold"), nullptr);
    plain->addChild(box, DIALOG_ZORDER);
    frames(1);
    // Back picks Cancel, which has no handler here. The box must neither call the empty function
    // nor close itself.
    key(K::Back);
    EXPECT_TRUE(screen_->calls.empty());
    EXPECT_EQ(box->getParent(), plain.get());
    box->removeFromParent();
    // The box is still alive through the local pointer and has a handler for Ok, so a silent list
    // shows that being off the screen is what stops it.
    key(K::Center);
    EXPECT_TRUE(screen_->calls.empty());
}

TEST_F(ConfirmBoxTest, LayoutStacksTheChoicesInsideTheFrame) {
    auto box = open(kGold);
    const Vec2 c = centre();
    const Size frame = box->getDialogBg()->getContentSize();
    ASSERT_GT(frame.height, 0);
    // The choices sit one above the other at fixed distances from the centre: with a centre at y
    // 540, Ok is at 510 and Cancel at 360.
    EXPECT_EQ(box->getOkButton()->getPosition(), Vec2(c.x, c.y - 30));
    EXPECT_EQ(box->getCancelButton()->getPosition(), Vec2(c.x, c.y - 180));
    auto title = box->getChildByTag<Label>(DialogOkCancelLayer::kTitleTag);
    auto message = box->getChildByTag<Label>(DialogOkCancelLayer::kMessageTag);
    EXPECT_EQ(title->getString(), "装备购买");
    EXPECT_NEAR(title->getPositionY(), c.y + frame.height / 2 - 60, 0.01);
    EXPECT_EQ(message->getPosition(), Vec2(c.x, c.y + 100));
    EXPECT_EQ(message->getFontSize(), 48.0f);
    EXPECT_EQ(message->getTextColor(), Color4B(0, 255, 252, 255));
    EXPECT_EQ(box->getChildByTag<Label>(DialogOkCancelLayer::kOkLabelTag)->getString(), "确定");
    EXPECT_EQ(box->getChildByTag<Label>(DialogOkCancelLayer::kCancelLabelTag)->getString(), "取消");
    EXPECT_EQ(box->getChildByTag<Label>(DialogOkCancelLayer::kCancelLabelTag)->getFontSize(), 39.0f);

    const Rect frameBox = box->getDialogBg()->boundingBox();
    for (const auto& child : box->getChildren()) {
        // The dimming covers the whole screen and so cannot lie inside the frame.
        if (child == box->getDimLayer()) continue;
        const Rect r = child->boundingBox();
        // Two opposite corners are enough, since both rectangles are upright. Frame and children
        // share one parent, so their boxes can be compared directly.
        EXPECT_TRUE(frameBox.containsPoint(r.origin) && frameBox.containsPoint(Vec2(r.getMaxX(), r.getMaxY())));
    }
    // An alpha of 200 out of 255 lets about a fifth of the picture below show through: 55 / 255 =
    // 0.22.
    EXPECT_EQ(box->getDimLayer()->getColor4B(), Color4B(0, 0, 0, 200));
    EXPECT_EQ(box->getDimLayer()->boundingBox(), Rect(Vec2(0, 0), visibleSize()));
}

}  // namespace
}  // namespace velmora::testing
