// The about screen (its texts, Centre and Back going back) and the exit screen (its focus,
// staying, and leaving the game with the profile written and no run-length report).
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "hub/about_game_layer.h"
#include "hub/main_exit_layer.h"
#include "model/global_data.h"
#include "side_screens_stage.h"

namespace velmora::testing {
namespace {

using hub::AboutGameLayer;
using hub::MainExitLayer;
using Focus = MainExitLayer::Focus;

// The counters go up when a layer runs the callback a test gave it. The counting callbacks do
// nothing else, so the layer stays on show and one test can go on pressing keys.
class AboutAndExitTest : public SideScreensStage {
protected:
    int backs = 0;
    int stays = 0;
    int leaves = 0;
};

TEST_F(AboutAndExitTest, AboutShowsTheGameAndTheHostsVersionAndGoesBackOnCentreOrBack) {
    auto about = show(AboutGameLayer::create([this] { ++backs; }));
    EXPECT_EQ(about->getLabel(AboutGameLayer::kNameTag)->getString(), "游戏名称：Velmora");
    // The expected version is read from the bridge's placeholders, so the text follows the host's
    // value and not a constant in this test.
    EXPECT_EQ(about->getLabel(AboutGameLayer::kVersionTag)->getString(),
              "版本：" + env_.host().placeholders().aboutVersionName);
    EXPECT_EQ(about->getLabel(AboutGameLayer::kWishTag)->getString(), "祝您玩的愉快！");
    EXPECT_EQ(about->getLabel(AboutGameLayer::kNameTag)->getTextColor(), AboutGameLayer::kTextColor);
    // Left-aligned near the centre line, 150 above the centre and then 120 apart, clear of
    // the frame's edge.
    const float start = about->getLabel(AboutGameLayer::kNameTag)->boundingBox().getMinX();
    // The label tags are consecutive, so kNameTag + i walks the three lines. With the centre at
    // 540, they stand at y 690, 570 and 450.
    for (int i = 0; i < 3; ++i) {
        auto line = about->getLabel(AboutGameLayer::kNameTag + i);
        EXPECT_FLOAT_EQ(line->boundingBox().getMinX(), start);
        EXPECT_NEAR(start, 960, 80);
        EXPECT_FLOAT_EQ(line->getPositionY(), 540 + 150 - 120 * i);
        EXPECT_LT(line->boundingBox().getMaxX(), about->getBoundSize().getMaxX() - 30) << "line " << i << " at the edge";
    }
    // Arrows do nothing on this screen, while Centre and Back run the same callback, which is why
    // backs ends at 2.
    keys({KeyCode::Left, KeyCode::Up, KeyCode::Right, KeyCode::Down});
    EXPECT_EQ(backs, 0);
    key(KeyCode::Center);
    key(KeyCode::Back);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(AboutAndExitTest, ExitOpensOnStayingAndArrowsMoveBetweenTheChoices) {
    auto exit = show(MainExitLayer::create([this] { ++stays; }, [this] { ++leaves; }));
    EXPECT_EQ(exit->focus(), Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
    EXPECT_TRUE(exit->showsFocused(Focus::MAIN_EXIT_LAYER_KEEP_PLAYING));
    EXPECT_FALSE(exit->showsFocused(Focus::MAIN_EXIT_LAYER_EXIT_GAME));
    EXPECT_EQ(exit->getLabel(DialogLayer::kTitleTag)->getString(), "真的要退出游戏吗？");
    // With two choices, any arrow flips the focus, so four presses bring it back to staying. The
    // Centre press after the loop depends on that even number.
    for (KeyCode arrow : {KeyCode::Right, KeyCode::Down, KeyCode::Left, KeyCode::Up}) {
        const Focus before = exit->focus();
        key(arrow);
        EXPECT_NE(exit->focus(), before);
        EXPECT_TRUE(exit->showsFocused(exit->focus()));
    }
    // Centre on "再留一会儿" stays; Back from "不玩了" stays and puts the focus back.
    key(KeyCode::Center);
    EXPECT_EQ(stays, 1);
    key(KeyCode::Down);
    // Back means staying even while the focus is on leaving: stays goes from 1 to 2 and leaves
    // remains 0.
    key(KeyCode::Back);
    EXPECT_EQ(stays, 2);
    EXPECT_EQ(exit->focus(), Focus::MAIN_EXIT_LAYER_KEEP_PLAYING);
    EXPECT_EQ(leaves, 0);
    // Back has put the focus on staying again, so a single arrow reaches the leaving choice.
    key(KeyCode::Right);
    key(KeyCode::Center);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(AboutAndExitTest, TheChoicesCanBeTapped) {
    auto exit = show(MainExitLayer::create([this] { ++stays; }, [this] { ++leaves; }));
    // A tap runs its choice at once, with no arrow or Centre needed to select it first.
    tap(centreOf(*exit->choice(Focus::MAIN_EXIT_LAYER_KEEP_PLAYING)));
    EXPECT_EQ(stays, 1);
    tap(centreOf(*exit->choice(Focus::MAIN_EXIT_LAYER_EXIT_GAME)));
    EXPECT_EQ(leaves, 1);
}

TEST_F(AboutAndExitTest, LeavingWritesTheProfileEndsTheGameAndSendsNoRunReport) {
    globalData->getPlayerData().Gold = 4321;  // changed in memory only
    auto exit = show(MainExitLayer::create([this] { ++stays; }, [] { MainExitLayer::leaveGame(); }));
    // Drops the calls recorded while the stage and the screen were set up, so what is counted
    // below comes from leaving.
    env_.host().clear();
    keys({KeyCode::Down, KeyCode::Center});
    EXPECT_TRUE(env_.director().isEnding());
    // Read from the store and not from globalData, whose value was 4321 before the exit screen
    // opened and would prove nothing about the write.
    EXPECT_EQ(env_.store().getInt("Gold"), 4321) << "the profile is written before the end";
    const auto one = env_.host().callsOf("uploadAnalysisOnePara");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].numbers, std::vector<int32_t>{2});
    EXPECT_TRUE(env_.host().callsTo("DataReportUtils").empty()) << "no run-length report on this road";
}

}  // namespace
}  // namespace velmora::testing
