// The first-run guide's input: what turns a page and what does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "model/global_data.h"
#include "shell/main_scene.h"
#include "shell/player_guide_scene.h"
#include "support/game_test_env.h"

namespace velmora {
namespace {

// Drives the guide scene through GameTestEnv, which supplies keys, touches, ticks and a store that
// counts its flushes. Input moves the guide's page counter at once, but the change to the hub
// waits for the next step, and several tests depend on that gap. The fixture starts the game and
// lets a tenth of a second pass so that the guide is running before a test body begins. The later
// tests build their own environment, because they need other resources or another frame size.
class GuideTest : public testing::Test {
protected:
    void SetUp() override {
        env.start();
        env.advance(0.1);
        ASSERT_NE(guide(), nullptr);
    }
    PlayerGuideScene* guide() { return env.runningScene<PlayerGuideScene>(); }
    GameTestEnv env;
};

// One input and whether it turns the page.
struct GuideInput {
    // The label also becomes the test's name, so it may hold only letters, digits and underscores.
    std::string label;
    std::function<void(GameTestEnv&)> give;
    bool advances;
};

void PrintTo(const GuideInput& g, std::ostream* os) { *os << g.label; }

// GuideTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class GuideInputTest : public GuideTest, public testing::WithParamInterface<GuideInput> {};

TEST_P(GuideInputTest, TurnsThePageOnlyWhenItShould) {
    GetParam().give(env);
    env.step();
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(guide()->getPageCounter(), GetParam().advances ? 1 : 0);
    EXPECT_EQ(guide()->shownPageFile(), GetParam().advances ? "guide/guide2.png" : "guide/guide1.png");
}

// A key counts on release, so a press alone leaves page 1, while a touch counts as soon as it goes
// down. The full tap at the centre must still give a counter of 1: its release may not turn a
// second page.
INSTANTIATE_TEST_SUITE_P(
    Table, GuideInputTest,
    testing::Values(
        GuideInput{"centerReleased", [](GameTestEnv& e) { e.tapKey(KeyCode::Center); }, true},
        GuideInput{"centerOnlyPressed", [](GameTestEnv& e) { e.pressKey(KeyCode::Center); }, false},
        GuideInput{"touchDownAnywhere", [](GameTestEnv& e) { e.touchDown(1900, 10); }, true},
        GuideInput{"touchAtTheCentre", [](GameTestEnv& e) { e.tapAt(960, 540); }, true},
        GuideInput{"backDoesNothing", [](GameTestEnv& e) { e.tapKey(KeyCode::Back); }, false},
        GuideInput{"leftDoesNothing", [](GameTestEnv& e) { e.tapKey(KeyCode::Left); }, false},
        GuideInput{"rightDoesNothing", [](GameTestEnv& e) { e.tapKey(KeyCode::Right); }, false},
        GuideInput{"upDoesNothing", [](GameTestEnv& e) { e.tapKey(KeyCode::Up); }, false},
        GuideInput{"downDoesNothing", [](GameTestEnv& e) { e.tapKey(KeyCode::Down); }, false},
        GuideInput{"otherKeyDoesNothing", [](GameTestEnv& e) { e.tapKey(KeyCode::Other); }, false}),
    [](const testing::TestParamInfo<GuideInput>& info) { return info.param.label; });

TEST_F(GuideTest, EachPageIsShownOnceThenTheHubFollows) {
    for (int page = 1; page <= PlayerGuideScene::kPageCount; ++page) {
        ASSERT_NE(guide(), nullptr) << "page " << page;
        EXPECT_EQ(guide()->shownPageFile(), "guide/guide" + std::to_string(page) + ".png");
        EXPECT_TRUE(globalData->getIsFirstIn()) << "the flag holds until the fifth advance";
        // Odd pages are left by touch and even ones by key, so one pass covers both kinds of input
        // in turn.
        if (page % 2) env.tapAt(500, 500); else env.tapKey(KeyCode::Center);
        env.step();
    }
    EXPECT_NE(env.runningScene<MainScene>(), nullptr);
    EXPECT_FALSE(globalData->getIsFirstIn());
    // The fallback is true, so a flag that was never written to the store fails here instead of
    // passing as false.
    EXPECT_FALSE(env.store().getBool("isFirstIn", true));
}

TEST_F(GuideTest, TouchesInTheTickOfTheLastPageBuildOneHubOnly) {
    // Four advances from page 1 leave the counter at 4 with the fifth page showing. The flush
    // count is taken only now, so saves made earlier do not matter.
    for (int i = 0; i < 4; ++i) env.tapKey(KeyCode::Center);
    ASSERT_EQ(guide()->getPageCounter(), 4);
    int flushes = env.store().flushCount();
    env.tapAt(10, 10);  // the fifth advance: the hub is asked for
    // No step runs between these inputs, so the guide is still the running scene and receives
    // them. Without a guard each would count again, save again and ask for another hub.
    env.tapAt(10, 10);  // more taps before the change is applied
    env.tapKey(KeyCode::Center);
    EXPECT_EQ(guide()->getPageCounter(), 5) << "the guide stops counting once it leaves";
    EXPECT_EQ(env.store().flushCount(), flushes + 1) << "the profile is saved once";
    env.step();
    EXPECT_NE(env.runningScene<MainScene>(), nullptr);
}

TEST_F(GuideTest, PagesAreDrawnAtTheScreenCentre) {
    auto page = guide()->getChildByTag(PlayerGuideScene::kPageTag);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->getContentSize().width, 0) << "the generated art holds page 1";
    EXPECT_EQ(page->getPosition(), Vec2(960, 540));
}

TEST(GuideMissingPicture, ShowsNothingForThatPageAndStillAdvances) {
    namespace fs = std::filesystem;
    // The game's resources with the second page's picture taken out.
    fs::path real = fs::path(VELMORA_BINARY_DIR) / "res";
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path res = fs::path(VELMORA_BINARY_DIR) / ("shell_res_without_page2_" + std::to_string(::getpid()));
    fs::remove_all(res);
    fs::create_directories(res / "guide");
    // Everything but the guide folder is linked whole. That one is a real folder filled with
    // single links, because leaving a picture out of a linked folder would mean deleting it from
    // the real resources.
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "guide") fs::create_directory_symlink(entry.path(), res / entry.path().filename());
    for (int page : {1, 3, 4, 5}) {
        std::string name = "guide" + std::to_string(page) + ".png";
        fs::create_symlink(real / "guide" / name, res / "guide" / name);
    }
    {
        GameTestEnv::Options options;
        options.resDir = res.string();
        GameTestEnv env(options);
        env.start();
        env.advance(0.1);
        env.tapKey(KeyCode::Center);
        auto* guide = env.runningScene<PlayerGuideScene>();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->shownPageFile(), "guide/guide2.png");
        // The page node must exist even without its picture, with a width of 0, since its size is
        // read straight through the lookup.
        EXPECT_EQ(guide->getChildByTag(PlayerGuideScene::kPageTag)->getContentSize().width, 0);
        env.tapKey(KeyCode::Center);
        EXPECT_EQ(guide->shownPageFile(), "guide/guide3.png");
        EXPECT_GT(guide->getChildByTag(PlayerGuideScene::kPageTag)->getContentSize().width, 0);
    }
    // The environment that uses this folder is gone by now. remove_all deletes the links
    // themselves and does not follow them, so the real resources stay.
    fs::remove_all(res);
}

// The frame's shape decides the design policy; 0.56 itself still fits the width.
struct FrameShape {
    int width, height;
    ResolutionPolicy policy;
};

void PrintTo(const FrameShape& f, std::ostream* os) { *os << f.width << "x" << f.height; }

class DesignPolicy : public testing::TestWithParam<FrameShape> {};

TEST_P(DesignPolicy, FollowsTheFrameShapeFromTheStart) {
    GameTestEnv::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    GameTestEnv env(options);
    // This is a reference and it is read again after start, so the centre below comes from the
    // director's resolution at that time.
    const DesignResolution& r = env.director().resolution();
    EXPECT_EQ(r.policy, GetParam().policy);
    if (GetParam().policy == ResolutionPolicy::FitWidth)
        EXPECT_FLOAT_EQ(r.visibleSize.width, 1920.0f);
    else
        EXPECT_FLOAT_EQ(r.visibleSize.height, 1080.0f);
    env.start();
    env.advance(0.1);
    auto* guide = env.runningScene<PlayerGuideScene>();
    ASSERT_NE(guide, nullptr);
    // The page sits at the centre of what is visible, whatever its shape.
    Vec2 centre = r.visibleOrigin + Vec2(r.visibleSize.width / 2, r.visibleSize.height / 2);
    EXPECT_EQ(guide->getChildByTag(PlayerGuideScene::kPageTag)->getPosition(), centre);
}

// The third and fourth rows straddle the limit: 560 / 1000 is 0.56 and fits the width, while 559 /
// 1000 is 0.559 and fits the height.
INSTANTIATE_TEST_SUITE_P(Table, DesignPolicy,
                         testing::Values(FrameShape{1920, 1080, ResolutionPolicy::FitWidth},
                                         FrameShape{1280, 720, ResolutionPolicy::FitWidth},
                                         FrameShape{560, 1000, ResolutionPolicy::FitWidth},
                                         FrameShape{559, 1000, ResolutionPolicy::FitHeight},
                                         FrameShape{400, 1000, ResolutionPolicy::FitHeight}),
                         [](const testing::TestParamInfo<FrameShape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace velmora
