// The generic message box, driven with the D-pad and by taps as a player would.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "dialog_stage.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::testing {
namespace {

using Keys = std::vector<KeyCode>;

// Drives DialogLayer's message box through keys and taps and checks the handlers run, the focus,
// the layout and what the screen below still receives. Boxes opened by the helper here append "ok"
// or "cancel" to one list, so tests can compare both the choice and the order. The central rule is
// that a box with the needed handler stays up until its owner removes it, while one lacking that
// handler removes itself. While it is up it keeps keys and touches from the screen; once it is
// gone they pass again, which several tests use as proof of removal.
class MessageBoxTest : public DialogStage {
protected:
    // A handler switched off is passed as an empty function, not as one that does nothing, because
    // the box treats the two differently: only the empty one makes it close itself.
    std::shared_ptr<DialogLayer> open(int style, bool withOk = true, bool withCancel = true,
                                      const std::string& title = "") {
        DialogLayer::Handler ok;
        DialogLayer::Handler cancel;
        if (withOk) ok = [this] { ran.push_back("ok"); };
        if (withCancel) cancel = [this] { ran.push_back("cancel"); };
        return show(DialogLayer::createDialog("网络错误，是否重试", style, ok, cancel, title), GAMEUI_ZORDER);
    }

    // The cast gives null when the button's picture is missing or is no Sprite, and the answer is
    // then false, so the test fails instead of crashing.
    static bool showsFocused(const std::shared_ptr<MenuItemSprite>& button) {
        auto picture = std::dynamic_pointer_cast<Sprite>(button->getNormalImage());
        return picture && picture->isFrameDisplayed(dialog_kit::kButtonFocused);
    }
    // Not simply the opposite of showsFocused: with a missing or unexpected picture both answer
    // false, so neither check can pass by accident.
    static bool showsUnfocused(const std::shared_ptr<MenuItemSprite>& button) {
        auto picture = std::dynamic_pointer_cast<Sprite>(button->getNormalImage());
        return picture && picture->isFrameDisplayed(dialog_kit::kButtonUnfocused);
    }

    // Handlers capture the fixture and write here. The test framework builds a new fixture for
    // each test, so the list starts empty without being cleared.
    std::vector<std::string> ran;
};

// One run of the key test. An empty expected list means that the keys may move the focus but must
// run nothing.
struct KeyCase {
    const char* name;
    int style;
    Keys keys;
    std::vector<std::string> expected;  // handlers run, in order
    int focusAfter;
};
// Names the case in failure output, where the struct would otherwise be printed as bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

// MessageBoxTest already has testing::Test as its base, so only the parameter interface is added.
class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, RunsTheHandlerOfTheFocusedButton) {
    const KeyCase& c = GetParam();
    auto box = open(c.style);
    keys(c.keys);
    EXPECT_EQ(ran, c.expected);
    EXPECT_EQ(box->getFocusIndex(), c.focusAfter);
    // Handlers are there, so the box stays up whatever was pressed: the owner takes it down.
    EXPECT_TRUE(onScreen(box.get()));
    // Every press and release stopped at the box.
    EXPECT_TRUE(screen_->pressed.empty());
    // Both lists are checked because the screen listens to presses and releases separately; a box
    // stopping only the releases it acts on would still leak the presses.
    EXPECT_TRUE(screen_->released.empty());
}

constexpr int kTwo = DIALOAG_STYLE_OK_CANCEL;
constexpr int kOne = DIALOAG_STYLE_OK;
constexpr int kOk = DialogLayer::kFocusOk;
constexpr int kCancel = DialogLayer::kFocusCancel;
using K = KeyCode;

// Left and Right each lead to a fixed side and do not toggle, so Right twice still ends on Cancel.
// Back runs the cancel handler wherever the focus is and leaves it there, and a choice does not
// reset the focus either. In the last row the box is still up after the first Center, so the
// second one runs "ok" again.
INSTANTIATE_TEST_SUITE_P(
    Focus, MessageBoxKeys,
    ::testing::Values(
        KeyCase{"CentreOnAFreshBoxIsOk", kTwo, {K::Center}, {"ok"}, kOk},
        KeyCase{"RightThenCentreIsCancel", kTwo, {K::Right, K::Center}, {"cancel"}, kCancel},
        KeyCase{"RightLeftCentreIsOk", kTwo, {K::Right, K::Left, K::Center}, {"ok"}, kOk},
        KeyCase{"LeftOnOkChangesNothing", kTwo, {K::Left, K::Center}, {"ok"}, kOk},
        KeyCase{"RightOnCancelChangesNothing", kTwo, {K::Right, K::Right, K::Center}, {"cancel"}, kCancel},
        KeyCase{"UpAndDownNeverMoveTheFocus", kTwo, {K::Up, K::Down, K::Center}, {"ok"}, kOk},
        KeyCase{"UpAndDownLeaveCancelFocused", kTwo, {K::Right, K::Up, K::Down}, {}, kCancel},
        KeyCase{"OtherKeysDoNothing", kTwo, {K::Other}, {}, kOk},
        KeyCase{"BackIsCancelWithTheFocusOnOk", kTwo, {K::Back}, {"cancel"}, kOk},
        KeyCase{"BackIsCancelWithTheFocusOnCancel", kTwo, {K::Right, K::Back}, {"cancel"}, kCancel},
        KeyCase{"ArrowsOnlyMoveTheFocus", kTwo, {K::Right, K::Left, K::Right}, {}, kCancel},
        KeyCase{"OneButtonRightDoesNothing", kOne, {K::Right, K::Center}, {"ok"}, kOk},
        KeyCase{"OneButtonLeftDoesNothing", kOne, {K::Left, K::Center}, {"ok"}, kOk},
        KeyCase{"OneButtonBackIsCancel", kOne, {K::Back}, {"cancel"}, kOk},
        KeyCase{"EachReleaseActsOnce", kTwo, {K::Center, K::Center}, {"ok", "ok"}, kOk}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The other tests stroke a key as press and release together, which would hide the moment of
// action, so the two halves are sent apart here with a frame after each.
TEST_F(MessageBoxTest, KeysActOnReleaseNotOnPress) {
    open(kTwo);
    env_.pressKey(KeyCode::Center);
    frames(1);
    EXPECT_TRUE(ran.empty());
    env_.releaseKey(KeyCode::Center);
    frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"ok"});
}

TEST_F(MessageBoxTest, FocusIsShownByTheButtonPictures) {
    auto box = open(kTwo);
    auto ok = box->getButton(DIALOG_OK_BUTTON);
    auto cancel = box->getButton(DIALOG_CANCEL_BUTTON);
    // The box answers null for a button it lacks, so the test stops here before the pictures are
    // read.
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(showsFocused(ok));
    EXPECT_TRUE(showsUnfocused(cancel));
    key(KeyCode::Right);
    EXPECT_TRUE(showsUnfocused(ok));
    EXPECT_TRUE(showsFocused(cancel));
    key(KeyCode::Left);
    EXPECT_TRUE(showsFocused(ok));
    EXPECT_TRUE(showsUnfocused(cancel));
}

TEST_F(MessageBoxTest, OneButtonBoxHasOnlyOkShownFocused) {
    auto box = open(kOne);
    EXPECT_EQ(box->getButton(DIALOG_CANCEL_BUTTON), nullptr);
    EXPECT_EQ(box->getLabel(DIALOG_CANCEL_BUTTON_FONT), nullptr);
    auto ok = box->getButton(DIALOG_OK_BUTTON);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(showsFocused(ok));
    // With no second button to make room for, Ok stands in the middle and not at its two-button
    // place left of it.
    EXPECT_FLOAT_EQ(ok->getPositionX(), centre().x);
    EXPECT_EQ(box->getLabel(DIALOG_OK_BUTTON_FONT)->getString(), "确 定");
}

// Callers of the one-button box often hand the same function in as OK and Cancel.
TEST_F(MessageBoxTest, OneButtonBoxWithOneFunctionForBothRunsItOnCentreAndBack) {
    int calls = 0;
    auto same = [&calls] { ++calls; };
    show(DialogLayer::createDialog("找到新版本，更新请前往应用商店！", kOne, same, same), GAMEUI_ZORDER);
    key(KeyCode::Center);
    key(KeyCode::Back);
    // Both copies of the lambda count into the same variable: one from Center, one from Back. The
    // second key only arrives because the first choice left the box up.
    EXPECT_EQ(calls, 2);
}

// One run with handlers left out. The removed flag tells whether the box should have taken itself
// down once the keys are through.
struct MissingCase {
    const char* name;
    int style;
    bool withOk;
    bool withCancel;
    Keys keys;
    bool removed;
    std::vector<std::string> expected;
};
std::ostream& operator<<(std::ostream& out, const MissingCase& c) { return out << c.name; }

class MessageBoxMissingHandler : public MessageBoxTest, public ::testing::WithParamInterface<MissingCase> {};

// The handler that matters is the one for the choice made, not for the button in focus: Back needs
// cancel even with the focus on Ok, and a missing ok does not disturb it.
TEST_P(MessageBoxMissingHandler, RemovesItselfOnlyWhenTheNeededHandlerIsAbsent) {
    const MissingCase& c = GetParam();
    auto box = open(c.style, c.withOk, c.withCancel);
    keys(c.keys);
    // The local pointer keeps the box alive after it removes itself, so its parent can still be
    // asked for.
    EXPECT_EQ(!onScreen(box.get()), c.removed);
    EXPECT_EQ(ran, c.expected);
    // Once removed, the keys that follow reach the screen again.
    screen_->released.clear();
    // Up moves no focus and runs no handler, which makes it a harmless probe: its release is
    // counted by the screen once if the box is gone, and not at all if it is still there.
    key(KeyCode::Up);
    EXPECT_EQ(screen_->released.size(), c.removed ? 1u : 0u);
}

// The last row has no handlers at all and stays up, since arrows make no choice and so never need
// one.
INSTANTIATE_TEST_SUITE_P(
    Handlers, MessageBoxMissingHandler,
    ::testing::Values(
        MissingCase{"BackWithoutCancelCloses", kTwo, true, false, {K::Back}, true, {}},
        MissingCase{"BackWithoutAnyHandlerCloses", kOne, false, false, {K::Back}, true, {}},
        MissingCase{"CentreWithoutOkCloses", kTwo, false, true, {K::Center}, true, {}},
        MissingCase{"CentreOnCancelWithoutCancelCloses", kTwo, true, false, {K::Right, K::Center}, true, {}},
        MissingCase{"CentreOnOkWithoutCancelRunsOk", kTwo, true, false, {K::Center}, false, {"ok"}},
        MissingCase{"BackWithoutOkRunsCancel", kTwo, false, true, {K::Back}, false, {"cancel"}},
        MissingCase{"ArrowsNeverClose", kTwo, false, false, {K::Left, K::Right, K::Up, K::Down}, false, {}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, AHandlerMayTakeTheBoxDown) {
    std::weak_ptr<DialogLayer> weak;
    {
        // Built by hand because the handler must know its own box. It takes the weak pointer by
        // reference, as that is filled in only after creation; a shared pointer inside the handler
        // would keep the box alive for good.
        auto box = DialogLayer::createDialog(
            "网络错误，是否重试", kTwo,
            [&weak, this] {
                ran.push_back("ok");
                if (auto b = weak.lock()) b->removeFromParent();
            },
            nullptr);
        weak = box;
        show(box, GAMEUI_ZORDER);
    }
    key(KeyCode::Center);
    EXPECT_EQ(ran, std::vector<std::string>{"ok"});
    // The block above has let go of its pointer, so the screen was the last owner and the box is
    // destroyed by its own handler's removal.
    EXPECT_TRUE(weak.expired());
    key(KeyCode::Center);
    // Exactly one Center arrives, the second. The first was still stopped by the box, although its
    // handler took the box down during that very key.
    EXPECT_EQ(screen_->released, Keys{KeyCode::Center});
}

// Both boxes share a z-order, so the one added later is the topmost. Each writes to its own list,
// which shows who heard a key.
TEST_F(MessageBoxTest, TheTopmostBoxHearsAKeyAloneAndTheOneBelowIsLeftAsItWas) {
    std::vector<std::string> lower;
    auto below = show(DialogLayer::createDialog("下面", kTwo, [&lower] { lower.push_back("ok"); },
                                                [&lower] { lower.push_back("cancel"); }),
                      GAMEUI_ZORDER);
    auto above = open(kTwo);
    keys({KeyCode::Right, KeyCode::Center});
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(lower.empty());
    // Right moved the upper box to Cancel; had the lower one heard it too, its focus would have
    // moved as well.
    EXPECT_EQ(below->getFocusIndex(), DialogLayer::kFocusOk);
    // With the upper one gone, the lower box hears the keys.
    above->removeFromParent();
    key(KeyCode::Back);
    EXPECT_EQ(lower, std::vector<std::string>{"cancel"});
}

TEST_F(MessageBoxTest, TapsOnTheButtonsRunTheirHandlers) {
    auto box = open(kTwo);
    tap(box->getButton(DIALOG_CANCEL_BUTTON)->getPosition());
    tap(box->getButton(DIALOG_OK_BUTTON)->getPosition());
    // Cancel is tapped first, so the order of the list shows that each tap ran its own button's
    // handler and not that of the focused one. The second tap also needs the box to have survived
    // the first.
    EXPECT_EQ(ran, (std::vector<std::string>{"cancel", "ok"}));
    EXPECT_TRUE(onScreen(box.get()));
    EXPECT_EQ(screen_->touchesBegan, 0);
}

// A tap follows the same rule as a key: a choice without its handler closes the box and runs
// nothing, though the ok handler is there.
TEST_F(MessageBoxTest, TapOnAButtonWithoutItsHandlerClosesTheBox) {
    auto box = open(kTwo, true, false);
    tap(box->getButton(DIALOG_CANCEL_BUTTON)->getPosition());
    EXPECT_FALSE(onScreen(box.get()));
    EXPECT_TRUE(ran.empty());
}

TEST_F(MessageBoxTest, EveryOtherTouchIsSwallowed) {
    auto box = open(kTwo);
    EXPECT_TRUE(box->swallowsTouches());
    const Rect frame = box->getBoundSize();
    // Inside the frame but off the buttons, and far outside the frame.
    tap(Vec2(frame.getMidX(), frame.getMaxY() - 5));
    tap(Vec2(10, 10));
    tap(Vec2(visibleSize().width - 10, visibleSize().height - 10));
    EXPECT_EQ(screen_->touchesBegan, 0);
    EXPECT_TRUE(ran.empty());
    // The same point is tapped again without the box, to show that the box had been holding the
    // touches back and that the screen does count them.
    box->removeFromParent();
    tap(Vec2(10, 10));
    EXPECT_EQ(screen_->touchesBegan, 1);
}

TEST_F(MessageBoxTest, TitleDefaultsToTips) {
    struct Case {
        std::string given;
        std::string shown;
    };
    for (const Case& c : {Case{"", "提 示"}, Case{"补充体力", "补充体力"}}) {
        auto box = open(kTwo, true, true, c.given);
        auto title = box->getLabel(DialogLayer::kTitleTag);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getString(), c.shown) << "given '" << c.given << "'";
        // Takes the box down before the next round, so the two boxes never stand on top of each
        // other.
        box->removeFromParent();
    }
}

TEST_F(MessageBoxTest, LayoutFollowsTheFrame) {
    auto box = open(kTwo);
    const Vec2 c = centre();
    const Size frame = box->getDialogBg()->getContentSize();
    // A picture that failed to load could have size 0, and the positions computed below would then
    // say little about the layout.
    ASSERT_GT(frame.width, 0);
    const float buttonWidth = box->getButton(DIALOG_OK_BUTTON)->getContentSize().width;
    ASSERT_GT(buttonWidth, 0);

    // A third of the width left over by the two buttons is one gap, and a quarter of it goes
    // between the centre and the button's edge. With a frame 900 wide, buttons 300 wide and a
    // centre at 960 the gap is 100, so Ok is at 960 - (150 + 25) = 785.
    const float okX = c.x - (buttonWidth / 2 + (frame.width - 2 * buttonWidth) / 3 * 0.25f);
    const float buttonY = c.y - 0.25f * frame.height;
    EXPECT_NEAR(box->getButton(DIALOG_OK_BUTTON)->getPositionX(), okX, 0.01);
    // Cancel mirrors Ok about the middle of the screen: on a width of 1920 an Ok at 785 puts it at
    // 1135.
    EXPECT_NEAR(box->getButton(DIALOG_CANCEL_BUTTON)->getPositionX(), visibleSize().width - okX, 0.01);
    EXPECT_NEAR(box->getButton(DIALOG_OK_BUTTON)->getPositionY(), buttonY, 0.01);
    EXPECT_NEAR(box->getButton(DIALOG_CANCEL_BUTTON)->getPositionY(), buttonY, 0.01);
    EXPECT_EQ(box->getLabel(DIALOG_OK_BUTTON_FONT)->getPosition(), box->getButton(DIALOG_OK_BUTTON)->getPosition());
    EXPECT_EQ(box->getLabel(DIALOG_CANCEL_BUTTON_FONT)->getPosition(),
              box->getButton(DIALOG_CANCEL_BUTTON)->getPosition());

    auto title = box->getLabel(DialogLayer::kTitleTag);
    auto message = box->getLabel(DialogLayer::kMessageTag);
    EXPECT_NEAR(title->getPositionY(), c.y + frame.height / 2 - 60, 0.01);
    EXPECT_NEAR(message->getPositionY(), c.y + 0.1f * frame.height, 0.01);
    EXPECT_EQ(message->getTextColor(), Color4B(0, 255, 252, 255));
    EXPECT_EQ(message->getFontSize(), 50.0f);
    EXPECT_EQ(title->getFontSize(), 60.0f);

    // Nothing of the box sticks out of its frame.
    const Rect frameBox = box->getBoundSize();
    // The parts have different types, and a braced list needs a single one, so each is cast to
    // Node.
    for (const auto& part : {std::static_pointer_cast<Node>(title), std::static_pointer_cast<Node>(message),
                             std::static_pointer_cast<Node>(box->getButton(DIALOG_OK_BUTTON)),
                             std::static_pointer_cast<Node>(box->getButton(DIALOG_CANCEL_BUTTON))}) {
        // World coordinates are used so that each part can be held against the rectangle from
        // getBoundSize, whatever its parent.
        const Rect r = part->worldBoundingBox();
        EXPECT_TRUE(frameBox.containsPoint(r.origin) &&
                    frameBox.containsPoint(Vec2(r.getMaxX(), r.getMaxY())))
            << "a part at " << r.origin.x << "," << r.origin.y << " leaves the frame";
    }
}

TEST_F(MessageBoxTest, BoundSizeIsTheFrameAtTheScreenCentre) {
    auto box = open(kTwo);
    const Rect bounds = box->getBoundSize();
    const Size frame = box->getDialogBg()->getContentSize();
    EXPECT_NEAR(bounds.getMidX(), centre().x, 0.01);
    EXPECT_NEAR(bounds.getMidY(), centre().y, 0.01);
    EXPECT_NEAR(bounds.size.width, frame.width, 0.01);
    EXPECT_NEAR(bounds.size.height, frame.height, 0.01);
    // The box darkens the whole screen.
    EXPECT_EQ(box->getDimLayer()->getColor4B(), Color4B(0, 0, 0, 200));
    // The box itself reports the size of the screen, not of its frame, so getBoundSize is the one
    // to ask for the visible frame.
    EXPECT_EQ(box->getDimLayer()->boundingBox(), Rect(Vec2(0, 0), visibleSize()));
    EXPECT_EQ(box->getContentSize(), visibleSize());
}

TEST_F(MessageBoxTest, ButtonsCanBeRelabelled) {
    auto two = open(kTwo);
    two->setOkButtonStr("继续购买");
    two->setCancleButtonStr("下次再说");
    EXPECT_EQ(two->getLabel(DIALOG_OK_BUTTON_FONT)->getString(), "继续购买");
    EXPECT_EQ(two->getLabel(DIALOG_CANCEL_BUTTON_FONT)->getString(), "下次再说");
    // The relabelled buttons still do what they did.
    key(KeyCode::Right);
    // New texts must not touch the wiring: Right and Center still reach the cancel handler after
    // both labels have changed.
    key(KeyCode::Center);
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});

    auto one = open(kOne);
    one->setCancleButtonStr("下次再说");  // no such label: ignored
    EXPECT_EQ(one->getLabel(DIALOG_CANCEL_BUTTON_FONT), nullptr);
    EXPECT_EQ(one->getLabel(DIALOG_OK_BUTTON_FONT)->getString(), "确 定");
}

}  // namespace
}  // namespace velmora::testing
