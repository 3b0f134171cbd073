// The battle's scrolling background fills the whole visible screen on every frame shape:
// a portrait frame shows a taller design area than the picture, and no band of empty black
// may open above, below or between the two copies while they scroll and change places.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/battle_loop.h"
#include "battle/game_layer.h"
#include "battle/game_scene.h"
#include "model/global_data.h"
#include "support/game_test_env.h"

namespace velmora::battle {
namespace {

struct FrameShape {
    const char* name;
    int width, height;  // the window in pixels
};

class BackgroundCover : public ::testing::TestWithParam<FrameShape> {};

// The copies never overlap: where they did, the upper copy's lower edge cut across the
// lower one as a visible seam (very wide screens enlarge the picture past the screen's height).
::testing::AssertionResult abut(GameLayer& layer) {
    const auto& bgs = layer.backgrounds();
    if (bgs.size() != 2) return ::testing::AssertionFailure() << bgs.size() << " copies";
    const Rect lower = bgs[0]->getBoundingBox(), upper = bgs[1]->getBoundingBox();
    if (std::abs(lower.getMaxY() - upper.getMinY()) > 0.01f)
        return ::testing::AssertionFailure() << "the lower copy ends at y=" << lower.getMaxY()
                                             << ", the upper begins at y=" << upper.getMinY();
    return ::testing::AssertionSuccess();
}

// Every row of the visible area lies inside one copy that also spans the full width.
::testing::AssertionResult covers(GameLayer& layer, Size2 visible) {
    constexpr double kRowStep = 8;
    for (double y = 0; y <= visible.height; y += kRowStep) {
        bool covered = false;
        for (const auto& bg : layer.backgrounds()) {
            const Rect box = bg->getBoundingBox();
            covered = covered || (box.getMinX() <= 0 && box.getMaxX() >= visible.width && box.getMinY() <= y &&
                                  box.getMaxY() >= y);
        }
        if (!covered)
            return ::testing::AssertionFailure() << "row y=" << y << " of " << visible.height << " shows no background";
    }
    return ::testing::AssertionSuccess();
}

TEST_P(BackgroundCover, NoEmptyBandAtAnyMomentOfTheScroll) {
    const FrameShape shape = GetParam();
    GameTestEnv::Options options;
    options.width = shape.width;
    options.height = shape.height;
    options.launch.battleLevel = 1;
    GameTestEnv env(options);
    env.start();
    env.advance(0.2);
    auto* scene = env.runningScene<GameScene>();
    ASSERT_NE(scene, nullptr);
    GameLayer& layer = *scene->layer();
    const Size2 visible = globalData->visibleSize();
    ASSERT_TRUE(covers(layer, visible));

    // Two whole turns of the pair, in steps of a quarter second, so each copy wraps twice.
    constexpr double kStep = 0.25;
    const double turn = 2 * visible.height / GameLayer::kScrollSpeed;
    const auto firstBottom = layer.backgrounds().front();
    bool wrapped = false;
    BattleStage& stage = layer;
    for (double t = 0; t < 2 * turn; t += kStep) {
        stage.scrollBackground(kStep);
        wrapped = wrapped || layer.backgrounds().front() != firstBottom;
        ASSERT_TRUE(covers(layer, visible)) << "after " << t + kStep << " s of scrolling";
        ASSERT_TRUE(abut(layer)) << "after " << t + kStep << " s of scrolling";
    }
    EXPECT_TRUE(wrapped);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BackgroundCover,
                         ::testing::Values(FrameShape{"Landscape16x9", 1920, 1080},
                                           FrameShape{"Small16x9", 1280, 720},
                                           FrameShape{"Wide21x9", 2560, 1080},
                                           FrameShape{"Wide32x9", 3840, 1080},
                                           FrameShape{"Wide1600x600", 1600, 600},
                                           FrameShape{"Portrait", 800, 1280},
                                           FrameShape{"TallPortrait", 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::battle
