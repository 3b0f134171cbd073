// The test environment other screens' tests stand on: a screen shown alone, time that moves
// the wall clock, and a restart that keeps the profile.
#include <gtest/gtest.h>

#include "engine/layer.h"
#include "model/global_data.h"
#include "shell/main_scene.h"
#include "support/game_test_env.h"

namespace velmora {
namespace {

TEST(GameTestEnv, AShownLayerRunsAloneWithTheRunsObjectsInPlace) {
    GameTestEnv env;
    auto layer = env.showLayer(Layer::create());
    ASSERT_NE(env.runningScene(), nullptr);
    ASSERT_EQ(env.runningScene()->getChildrenCount(), 1u);
    EXPECT_EQ(env.runningScene()->getChildren()[0], layer);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_NE(globalData, nullptr);
    EXPECT_NE(g_music, nullptr);
}

TEST(GameTestEnv, GameTimeMovesTheWallClockByWholeSeconds) {
    GameTestEnv env;
    env.start();
    int64_t t0 = env.clock().nowSeconds();
    env.advance(0.5);
    EXPECT_EQ(env.clock().nowSeconds(), t0);
    env.advance(0.5);
    EXPECT_EQ(env.clock().nowSeconds(), t0 + 1);
    env.advance(90);
    EXPECT_EQ(env.clock().nowSeconds(), t0 + 91);
    EXPECT_NEAR(env.runtime().gameTime(), 91.0, 1e-6);
}

TEST(GameTestEnv, ARestartKeepsTheStoredProfile) {
    GameTestEnv env;
    env.startAtHub();
    globalData->savePlayerGold(4321);
    env.restart();
    env.advance(GameTestEnv::kPastSplash);
    ASSERT_NE(globalData, nullptr);
    EXPECT_NE(env.runningScene<MainScene>(), nullptr);
    EXPECT_EQ(globalData->getPlayerGold(), 4321);
}

}  // namespace
}  // namespace velmora
