// The waiting box: its turning ring, its text, and what it lets through.
#include <gtest/gtest.h>

#include "dialog_stage.h"
#include "dialogs/dialog_layer.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "model/rules.h"

namespace velmora::testing {
namespace {

class WaitingBoxTest : public DialogStage {
protected:
    // Keeps the new box in the fixture, where ring() reads it. A second call replaces the pointer
    // but does not take the earlier box off the screen.
    std::shared_ptr<DialogLayer> open(const std::string& text = "") {
        box = show(DialogLayer::createWaitingLayer(text), GAMEUI_ZORDER);
        return box;
    }
    // Needs open() first, as it reads through the box pointer without a check.
    float ring() const { return box->getWaitingRing()->getPercentage(); }

    std::shared_ptr<DialogLayer> box;
};

TEST_F(WaitingBoxTest, RingAdvancesAQuarterPointEveryFrameFromTen) {
    // Never shown, so no frame has moved its ring and the starting value of 10 can be read
    // exactly.
    auto fresh = DialogLayer::createWaitingLayer();
    EXPECT_FLOAT_EQ(fresh->getWaitingRing()->getPercentage(), 10.0f);
    EXPECT_EQ(fresh->getWaitingRing()->getType(), ProgressTimer::Type::Radial);

    open();
    // Read after showing, so the sum holds wherever the ring stands by then: 40 frames of 0.25 add
    // 10 points.
    const float start = ring();
    frames(40);
    EXPECT_FLOAT_EQ(ring(), start + 10.0f);
}

// The ring moves by frames, not by seconds: longer frames turn it no faster.
TEST_F(WaitingBoxTest, RingSpeedFollowsTheFrameRate) {
    open();
    const float start = ring();
    // Eight frames of 1/15 s last as long as 32 frames at 60 a second. A ring driven by time would
    // gain 8 points; one driven by frames gains 8 x 0.25 = 2.
    for (int i = 0; i < 8; ++i) env_.step(1.0 / 15.0);
    EXPECT_FLOAT_EQ(ring(), start + 2.0f);
}

TEST_F(WaitingBoxTest, RingStartsAgainAtZeroOnceItPassesFull) {
    open();
    // From 99.5, two frames reach exactly 100, which stays. The third would make 100.25, so the
    // ring goes to 0 and the excess is dropped; four more frames then give 1.0.
    box->getWaitingRing()->setPercentage(99.5f);
    frames(2);
    EXPECT_FLOAT_EQ(ring(), 100.0f);  // full is not past full
    frames(1);
    EXPECT_FLOAT_EQ(ring(), 0.0f);
    frames(4);
    EXPECT_FLOAT_EQ(ring(), 1.0f);
}

TEST_F(WaitingBoxTest, RingStopsWhenTheBoxIsRemoved) {
    open();
    frames(3);
    box->removeFromParent();
    // The fixture's shared pointer keeps the removed box alive, so its ring can still be read.
    const float stopped = ring();
    frames(10);
    EXPECT_FLOAT_EQ(ring(), stopped);
}

TEST_F(WaitingBoxTest, KeysReachTheScreenBelow) {
    open();
    EXPECT_FALSE(box->takesKeys());
    keys({KeyCode::Center, KeyCode::Back, KeyCode::Left, KeyCode::Up});
    // The battle's centre (pause) and Back (leave) stay live under the box.
    EXPECT_EQ(screen_->released, (std::vector<KeyCode>{KeyCode::Center, KeyCode::Back, KeyCode::Left, KeyCode::Up}));
    // Presses are counted apart from releases, since a box could let one kind through and hold
    // back the other.
    EXPECT_EQ(screen_->pressed.size(), 4u);
    EXPECT_TRUE(onScreen(box.get()));
}

TEST_F(WaitingBoxTest, SwallowsEveryTouch) {
    open();
    tap(centre());
    tap(Vec2(5, 5));
    // Together with the centre, two opposite corners show that the box takes touches over the
    // whole screen and not just around the ring.
    tap(Vec2(visibleSize().width - 5, visibleSize().height - 5));
    EXPECT_EQ(screen_->touchesBegan, 0);
}

TEST_F(WaitingBoxTest, TextDefaultsToPleaseWaitAndStandsOneRingAboveTheCentre) {
    struct Case {
        std::string given;
        std::string shown;
    };
    for (const Case& c : {Case{"", "请稍候..."}, Case{"正在登录", "正在登录"}}) {
        open(c.given);
        auto text = box->getLabel(DialogLayer::kMessageTag);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), c.shown);
        EXPECT_EQ(text->getFontSize(), 60.0f);
        const float ringHeight = box->getWaitingRing()->getContentSize().height;
        // With a height of zero the next check would pass for text standing right on the centre.
        ASSERT_GT(ringHeight, 0);
        EXPECT_NEAR(text->getPositionY(), centre().y + ringHeight, 0.01);
        EXPECT_NEAR(box->getWaitingRing()->getPositionX(), centre().x, 0.01);
        // Taken off before the next round opens another box, so two boxes never stand on the
        // screen together.
        box->removeFromParent();
    }
}

TEST_F(WaitingBoxTest, HasNoFrameToTouch) {
    open();
    EXPECT_EQ(box->getBoundSize().size, Size());
}

}  // namespace
}  // namespace velmora::testing
