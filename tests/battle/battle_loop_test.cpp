// The battle's state machine driven frame by frame against a stand-in screen: releases,
// the rush, the win test and the level-end bookkeeping.
#include <gtest/gtest.h>

#include "battle/battle_loop.h"
#include "host/data_report_utils.h"
#include "host/recording_host_bridge.h"
#include "host/host_objects.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/manual_clock.h"
#include "platform/memory_key_value_store.h"
#include "platform/seeded_random.h"

namespace velmora::battle {
namespace {

constexpr double kFrame = 1.0 / 60;

// Stands in for the screen: calls from the loop are written down for the test to read, while
// waitsForRevive and destroyed are set by the test and read by the loop as the state of the craft.
struct FakeStage : BattleStage {
    std::vector<AlienData> released;
    // Also serves as the tick counter: one text is added per display refresh, and runToNextTick
    // watches the size grow.
    std::vector<std::string> progress;
    std::vector<double> goldShown;
    int reviveOffers = 0;
    int resultBoxes = 0;
    bool resultWon = false;
    bool waitsForRevive = false;
    bool destroyed = false;
    std::vector<bool> endSounds;

    void scrollBackground(double) override {}
    bool craftWaitsForRevive() override { return waitsForRevive; }
    bool craftDestroyed() override { return destroyed; }
    void releaseAlien(const AlienData& record) override { released.push_back(record); }
    void animateGold(double gold) override { goldShown.push_back(gold); }
    void showProgress(const std::string& text, int) override { progress.push_back(text); }
    void itemVectorUpdate(double) override {}
    void showReviveDialog() override { ++reviveOffers; }
    void showDoubleDialogNew(bool won, double, int) override {
        ++resultBoxes;
        resultWon = won;
    }
    void playEndSound(bool won) override { endSounds.push_back(won); }
};

// Runs the loop alone, without director or sprites. The loop counts its releases up in the game
// data, but no alien object exists to count itself down again, so tests lower the number by hand.
class BattleLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        data = std::make_unique<GlobalData>(store, clock, random, Size2{1920, 1080});
        hostObjects = std::make_unique<HostObjects>(host);
        reports = std::make_unique<DataReportUtils>(host);
        loop = std::make_unique<BattleLoop>(*data, *reports, stage);
    }
    void TearDown() override {
        // The loop was built on references to the data, the reports and the stage, so it goes
        // first.
        loop.reset();
        hostObjects.reset();
        data.reset();
        resetProcessState();
    }

    // The level is set before the life total is read and the alien list is made, and the loop
    // starts last, on data that is already complete. The life begins full, so progress begins at
    // 100%.
    void startLevel(int level) {
        data->getPlayerData().CurLevel = level;
        data->setCurLevel(level);
        data->setCurLifePoint(data->getSumLifePoint());
        data->setGameAlienNum(0);
        data->setGameSceneSlowState(false);
        loop->start(data->createAlienVector(level));
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) loop->update(kFrame);
    }
    // Steps until the display has been refreshed once more; gives the frames it took.
    size_t runToNextTick() {
        const size_t before = stage.progress.size();
        size_t frames = 0;
        // The cap of 1000 frames, about 16.7 s, ends the wait if refreshes have stopped.
        while (stage.progress.size() == before && frames < 1000) {
            loop->update(kFrame);
            ++frames;
        }
        return frames;
    }
    // Plays on, taking every released alien off again at once, until `count` are out.
    void releaseWithKills(size_t count) {
        // Setting the count to 0 after each update keeps the limit of three aliens from blocking
        // the next release. The guard ends the loop if releases stop coming.
        for (int guard = 0; stage.released.size() < count && guard < 100000; ++guard) {
            loop->update(kFrame);
            data->setGameAlienNum(0);
        }
    }

    ManualClock clock{1'700'000'000};
    MemoryKeyValueStore store;
    SeededRandom random{7};
    RecordingHostBridge host;
    FakeStage stage;
    std::unique_ptr<GlobalData> data;
    std::unique_ptr<HostObjects> hostObjects;
    std::unique_ptr<DataReportUtils> reports;
    std::unique_ptr<BattleLoop> loop;
};

// Ten seconds would be enough for ten releases at one a second, so it is the count in the data,
// still 3, that stops them.
TEST_F(BattleLoopTest, NeverMoreThanThreeCountedAliens) {
    startLevel(3);
    run(10);
    EXPECT_EQ(stage.released.size(), 3u);
    EXPECT_EQ(data->getGameAlienNum(), 3);
    // A place frees: the next release comes at the next passing of the spawn second.
    data->setGameAlienNum(2);
    // 61 frames, a little more than a second, so one passing of the spawn second falls inside
    // wherever the timer stands.
    run(1.02);
    EXPECT_EQ(stage.released.size(), 4u);
    EXPECT_EQ(data->getGameAlienNum(), 3);
}

TEST_F(BattleLoopTest, ReleasesOneAlienASecondInListOrder) {
    startLevel(2);
    // 59 frames, just short of the first second. The 3 frames after it carry the battle to frame
    // 62 and past the first release.
    run(0.98);
    EXPECT_TRUE(stage.released.empty());
    run(0.05);
    ASSERT_EQ(stage.released.size(), 1u);
    run(1.0);
    ASSERT_EQ(stage.released.size(), 2u);
    EXPECT_EQ(stage.released[0].aIndex, 1);
    EXPECT_EQ(stage.released[1].aIndex, 2);
}

struct RushCase {
    int level;
    bool rush;
};

class RushLevels : public BattleLoopTest, public ::testing::WithParamInterface<RushCase> {};

TEST_P(RushLevels, RushStartsAfterTheNineteenthAlienOnEveryFifthLevel) {
    const RushCase c = GetParam();
    startLevel(c.level);
    const std::vector<AlienData> listed = loop->aliens();
    releaseWithKills(19);
    EXPECT_EQ(loop->state(), GAME_STATE_PLAYING);
    // The nineteenth release alone does not change the state; the update after it does.
    loop->update(kFrame);
    EXPECT_EQ(loop->state(), c.rush ? GAME_STATE_RUSH : GAME_STATE_PLAYING);
    EXPECT_EQ(data->getCurGameState(), loop->state());
    releaseWithKills(25);
    ASSERT_EQ(stage.released.size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        // Index 19 is the twentieth alien, the first released in the rush, and from there on
        // speeds are 1.2 times those listed.
        const double factor = (c.rush && i >= 19) ? 1.2 : 1.0;
        EXPECT_DOUBLE_EQ(stage.released[i].speed, listed[i].speed * factor) << "alien " << i + 1;
    }
    // Long enough for a display refresh after the last release. No life was taken, so the text
    // still reads 100%.
    run(0.2);
    ASSERT_FALSE(stage.progress.empty());
    EXPECT_EQ(stage.progress.back(), c.rush ? "外星人:100%" : "外星人: 100%");
    EXPECT_EQ(data->getBulletWeakenState(), c.rush);
}

// Levels 5, 10 and 50 are set against neighbours that are not multiples of five.
INSTANTIATE_TEST_SUITE_P(Levels, RushLevels,
                         ::testing::Values(RushCase{4, false}, RushCase{5, true}, RushCase{6, false},
                                           RushCase{10, true}, RushCase{49, false}, RushCase{50, true}));

TEST_F(BattleLoopTest, HeldBattleStandsStillUnlessOneFrameIsLong) {
    startLevel(2);
    data->setGameSceneSlowState(true);
    // 1800 short frames, and none gets through the hold: time is not added up from one frame to
    // the next.
    run(30);
    EXPECT_TRUE(stage.released.empty());
    EXPECT_TRUE(stage.progress.empty());
    // Although 10.5 s spans ten spawn seconds, one update releases one alien and refreshes the
    // display once; missed releases are not made up.
    loop->update(10.5);  // a single long frame runs in full
    EXPECT_EQ(stage.released.size(), 1u);
    EXPECT_EQ(stage.progress.size(), 1u);
}

TEST_F(BattleLoopTest, ProgressIsCutAndTheWinFollowsTheZeroTick) {
    startLevel(9);  // 1000 life in all
    // 999 of 1000 is 99.9%, which must be cut to 99% and not rounded up to 100%.
    data->setCurLifePoint(999);
    runToNextTick();
    EXPECT_EQ(stage.progress.back(), "外星人: 99%");
    data->setCurLifePoint(0);
    runToNextTick();
    EXPECT_EQ(stage.progress.back(), "外星人: 0%");
    EXPECT_EQ(loop->state(), GAME_STATE_PLAYING);
    // The win test reads the figure from the refresh before, so 0% is shown for one more tick of
    // 0.1 s, about six frames, before the battle ends.
    const size_t frames = runToNextTick();
    EXPECT_NEAR(frames * kFrame, 0.1, 1.5 * kFrame);
    EXPECT_EQ(loop->state(), GAME_STATE_ENDED);
    EXPECT_TRUE(loop->won());
}

TEST_F(BattleLoopTest, GoldCounterAnimatesOnlyWhenTheFigureChanges) {
    startLevel(2);
    run(0.5);
    EXPECT_TRUE(stage.goldShown.empty());
    data->setCurGold(40);
    // Several refreshes pass in this half second, yet 40 is handed over once, as the figure
    // changes only once.
    run(0.5);
    EXPECT_EQ(stage.goldShown, std::vector<double>{40});
}

// Level and AP going in, how the battle ends, then what must be stored, and the result and level
// reported. The reported level is the one played, not the next.
struct EndCase {
    int level;
    int ap;
    bool destroyed;
    int storedLevel;
    int storedAp;
    const char* result;
    int reportedLevel;
};

class LevelEnd : public BattleLoopTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEnd, BooksTheLevelOnceAndReports) {
    const EndCase c = GetParam();
    sound_swich = true;
    startLevel(c.level);
    data->getPlayerData().AP = c.ap;
    posProp02_used_count = 3;
    pasProp02_used_count = 1;
    // The two ways to end a battle: the craft is lost, or the aliens' life is used up.
    if (c.destroyed) stage.destroyed = true;
    else data->setCurLifePoint(0);
    // Time enough for the tick that shows zero, the tick that ends the battle and the settling
    // after it.
    run(0.5);
    EXPECT_EQ(loop->state(), GAME_STATE_SETTLED);
    EXPECT_EQ(data->getCurGameState(), GAME_STATE_SETTLED);
    EXPECT_EQ(data->getPlayerData().CurLevel, c.storedLevel);
    EXPECT_EQ(data->getPlayerData().MWeaponLevel, c.storedLevel);
    EXPECT_EQ(data->getCurLevel(), c.storedLevel);
    EXPECT_EQ(data->getPlayerAP(), c.storedAp);
    EXPECT_EQ(stage.resultBoxes, 1);
    EXPECT_EQ(stage.resultWon, !c.destroyed);
    EXPECT_EQ(stage.endSounds, std::vector<bool>{!c.destroyed});
    const auto uses = host.callsOf("everyGameUseItemUpload");
    ASSERT_EQ(uses.size(), 1u);
    ASSERT_EQ(uses[0].texts.size(), 1u);
    EXPECT_EQ(uses[0].texts[0], c.result);
    // The level comes first. The 3 and the 1 are the use counts set above and show which place
    // each counter takes in the report.
    EXPECT_EQ(uses[0].numbers, (std::vector<int32_t>{c.reportedLevel, 0, 3, 0, 0, 0, 0, 1}));
    EXPECT_EQ(host.callsOf("failLevelUpload").size(), std::string(c.result) == "fail" ? 1u : 0u);
    run(2);
    EXPECT_EQ(stage.resultBoxes, 1);  // booked once only
}

// A pass adds 5 AP but does not lift it over 60: 40 becomes 45 and 58 becomes 60. An amount
// already above, such as 70, is left alone. The stored level goes no higher than 50.
INSTANTIATE_TEST_SUITE_P(Ends, LevelEnd,
                         ::testing::Values(EndCase{7, 40, false, 8, 45, "pass", 7},
                                           EndCase{49, 58, false, 50, 60, "pass", 49},
                                           EndCase{12, 60, false, 13, 60, "pass", 12},
                                           EndCase{12, 70, false, 13, 70, "pass", 12},
                                           EndCase{50, 40, false, 50, 40, "fail", 50},
                                           EndCase{7, 40, true, 7, 40, "fail", 7}));

TEST_F(BattleLoopTest, SoundSwitchOffPlaysNoEndSound) {
    // The switch is process-wide, so the test sets it itself. The result box must still appear.
    sound_swich = false;
    startLevel(3);
    data->setCurLifePoint(0);
    run(0.5);
    EXPECT_EQ(stage.resultBoxes, 1);
    EXPECT_TRUE(stage.endSounds.empty());
}

TEST_F(BattleLoopTest, ReviveIsOfferedOnceAndTheFrameEndsEarly) {
    startLevel(3);
    stage.waitsForRevive = true;
    run(5);
    EXPECT_EQ(stage.reviveOffers, 1);
    EXPECT_TRUE(stage.released.empty());
    EXPECT_EQ(loop->state(), GAME_STATE_PLAYING);
    stage.waitsForRevive = false;
    // The spawn timer ran on during the wait, so the first frame after it releases at once.
    loop->update(kFrame);
    EXPECT_EQ(stage.released.size(), 1u);
    // The wait of five seconds leaves one overdue release, not five: that release starts the
    // second afresh, so 0.9 s more brings nothing.
    run(0.9);
    EXPECT_EQ(stage.released.size(), 1u);
    // A second wait in the same battle brings no second offer.
    stage.waitsForRevive = true;
    run(1);
    EXPECT_EQ(stage.reviveOffers, 1);
}

}  // namespace
}  // namespace velmora::battle
