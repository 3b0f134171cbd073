// The battle's display in a running battle: the gold counter's animation, the progress
// text and bar, and the scrolling background.
#include "battle_fixture.h"

namespace velmora::battle::testing {
namespace {

class DisplayScene : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        startBattle(9, MK_WEAPON01);
        stopReleases();
    }
};

TEST_F(DisplayScene, GoldCounterSwellsThenShowsTheNewFigureInItsShortForm) {
    EXPECT_EQ(layer->goldLabel()->getString(), "0");
    data->setCurGold(12888);
    run(0.15);  // the next display tick starts the animation
    EXPECT_EQ(layer->goldLabel()->getString(), "0");
    EXPECT_GT(layer->goldLabel()->getScale(), 1.0f);
    run(0.45);
    EXPECT_EQ(layer->goldLabel()->getString(), "12.8 k");
    run(0.4);
    EXPECT_FLOAT_EQ(layer->goldLabel()->getScale(), 1.0f);
}

TEST_F(DisplayScene, ProgressTextAndBarFollowTheLifeLeft) {
    data->setCurLifePoint(375);  // of 1000
    run(0.2);
    EXPECT_EQ(layer->progressLabel()->getString(), "外星人: 37%");
    EXPECT_FLOAT_EQ(layer->progressBar()->getPercentage(), 37);
    EXPECT_EQ(data->getCurProcess(), 37);
}

TEST_F(DisplayScene, BackgroundScrollsDownAndTheLowerCopyGoesOnTop) {
    const auto bottom = layer->backgrounds().front();
    const auto top = layer->backgrounds().back();
    EXPECT_FLOAT_EQ(bottom->getPositionY(), 540);
    EXPECT_FLOAT_EQ(top->getPositionY(), 1620);
    run(1);
    EXPECT_NEAR(bottom->getPositionY(), 500, 0.1);
    // 27 s take the lower copy's centre past -540: it goes one screen above the other.
    run(26.1);
    EXPECT_EQ(layer->backgrounds().back(), bottom);
    EXPECT_NEAR(bottom->getPositionY() - top->getPositionY(), 1080, 0.01);
}

TEST_F(DisplayScene, BackgroundStandsStillOnceTheBattleIsDecided) {
    data->setCurLifePoint(0);
    run(0.5);
    ASSERT_EQ(layer->loop().state(), GAME_STATE_SETTLED);
    const float y = layer->backgrounds().front()->getPositionY();
    run(1);
    EXPECT_FLOAT_EQ(layer->backgrounds().front()->getPositionY(), y);
    EXPECT_EQ(data->getPlayerData().CurLevel, 10);
}

TEST_F(DisplayScene, LevelFrameShowsTheLevel) {
    bool found = false;
    for (const auto& child : layer->getChildren())
        if (auto label = std::dynamic_pointer_cast<Label>(child); label && label->getString() == "9") found = true;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace velmora::battle::testing
