// The toast: where it stands, the dim box behind its text, and its end.
#include <gtest/gtest.h>

#include <ostream>

#include "dialog_stage.h"
#include "dialogs/toast.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "model/rules.h"

namespace velmora::testing {
namespace {

// Adds nothing of its own to DialogStage; it gives these tests a suite of their own and ToastBox a
// base to join with its parameter.
class ToastTest : public DialogStage {};

TEST_F(ToastTest, StandsBelowTheCentreAndAsksToBeTopmost) {
    auto toast = Toast::createToast("感谢您的反馈!", 40, 2);
    // Read before the toast is shown, so the place must be set at creation. On a screen of 1920 by
    // 1080 it is (960, 440).
    EXPECT_EQ(toast->getPosition(), Vec2(visibleSize().width / 2, visibleSize().height / 2 - 100));
    EXPECT_EQ(toast->getLocalZOrder(), Toast::kTopmostZOrder);
    // Added with a z-order of its own, the caller's choice holds.
    show(toast, TOAST_ZORDER);
    EXPECT_EQ(toast->getLocalZOrder(), TOAST_ZORDER);
}

struct BoxCase {
    const char* text;
    float size;
};
std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.text; }

class ToastBox : public ToastTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ToastBox, DimBoxWrapsTheTextByTheFontSize) {
    const BoxCase& c = GetParam();
    auto toast = Toast::createToast(c.text, c.size, 2);
    auto label = toast->getLabel();
    auto box = toast->getBackground();
    const Size text = label->getContentSize();
    // Empty text would let the margin checks below pass without a label of any size to wrap.
    ASSERT_GT(text.width, 0);
    ASSERT_GT(text.height, 0);
    EXPECT_EQ(label->getFontSize(), c.size);
    EXPECT_EQ(label->getPosition(), Vec2(0, 0));  // centred on the toast

    const Rect textBox = label->boundingBox();
    const Rect dim = box->boundingBox();
    // The margins grow with the font: at size 40 the box is 40 wider and 40 taller than the text,
    // at size 24 it is 24 wider and 32 taller.
    EXPECT_NEAR(dim.size.width, text.width + c.size, 0.01);
    EXPECT_NEAR(dim.size.height, text.height + c.size / 2 + 20, 0.01);
    // The left and bottom margins are fixed at 10 and 15, so the rest falls on the right and the
    // top: at size 40 that is 30 and 25. The text is therefore not centred in its box.
    EXPECT_NEAR(dim.getMinX(), textBox.getMinX() - 10, 0.01);
    EXPECT_NEAR(dim.getMinY(), textBox.getMinY() - 15, 0.01);
    // The text lies wholly on the box, and the box is drawn behind it.
    EXPECT_TRUE(dim.containsPoint(textBox.origin));
    EXPECT_TRUE(dim.containsPoint(Vec2(textBox.getMaxX(), textBox.getMaxY())));
    EXPECT_LT(box->getLocalZOrder(), label->getLocalZOrder());
    EXPECT_EQ(box->getColor4B(), Color4B(0, 0, 0, 150));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ToastBox,
                         ::testing::Values(BoxCase{"感谢您的反馈!", 40}, BoxCase{"OK", 24},
                                           BoxCase{"网络异常，是否重试", 60}));

TEST_F(ToastTest, RemovesItselfWhenItsTimeIsUp) {
    auto toast = show(Toast::createToast("感谢您的反馈!", 40, 2), TOAST_ZORDER);
    // Two seconds are 120 frames. The checks stand at frame 115 and frame 125, so a few frames of
    // drift in the removal do not matter.
    frames(60 * 2 - 5);
    EXPECT_TRUE(onScreen(toast.get()));
    frames(10);
    EXPECT_FALSE(onScreen(toast.get()));
}

TEST_F(ToastTest, ItsClockStartsWhenItIsShown) {
    auto toast = Toast::createToast("感谢您的反馈!", 40, 1);
    // Twice the toast's one second of life. A clock that ran from creation would have run out
    // before the first check, which comes half a second after showing.
    frames(120);  // not on a screen yet: no time passes for it
    show(toast, TOAST_ZORDER);
    frames(30);
    EXPECT_TRUE(onScreen(toast.get()));
    frames(40);
    EXPECT_FALSE(onScreen(toast.get()));
}

TEST_F(ToastTest, TakesNoKeysAndNoTouches) {
    show(Toast::createToast("感谢您的反馈!", 40, 2), TOAST_ZORDER);
    key(KeyCode::Back);
    // The tap lands on the toast's own position, so the screen's count of one shows that the touch
    // went through it.
    tap(Vec2(visibleSize().width / 2, visibleSize().height / 2 - 100));
    EXPECT_EQ(screen_->released, std::vector<KeyCode>{KeyCode::Back});
    EXPECT_EQ(screen_->touchesBegan, 1);
}

}  // namespace
}  // namespace velmora::testing
