// Start-up as a player meets it: the splash, the run's objects made in order, the loading
// step 0.01 s later, and the first-run guide or the hub.
#include <gtest/gtest.h>

#include <fstream>

#include "sound/music.h"
#include "platform/log.h"
#include "engine/sprite.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "hub/main_layer.h"
#include "shell/main_scene.h"
#include "battle/game_scene.h"
#include "scenes/scene_flow.h"
#include "shell/player_guide_scene.h"
#include "shell/splash_scene.h"
#include "support/game_test_env.h"

namespace velmora {
namespace {

// Past the splash's 0.01 s wait and the scene change that follows it.
constexpr double kPastSplash = 0.1;

// Collects the entries of the manifest's [frames] section. A line starting with '[' switches
// collecting on or off, so the names of a later section are left out, and blank lines and '#'
// lines are skipped. A file that cannot be opened yields an empty list, not an error, so the
// caller has to check the size.
std::vector<std::string> manifestFrames() {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tools/resource_names.txt");
    std::vector<std::string> frames;
    bool inFrames = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') {
            // The header must match exactly: "[frames]" followed by a space, or by a carriage
            // return, would leave the section unread.
            inFrames = line == "[frames]";
            continue;
        }
        if (inFrames && !line.empty() && line[0] != '#') frames.push_back(line);
    }
    return frames;
}

// Searches the whole record of calls rather than the current track, so music that started and was
// stopped again still counts as played.
bool playedMusic(const RecordingAudioOutput& audio) {
    for (const auto& call : audio.calls())
        if (call.kind == AudioCall::Kind::PlayMusic) return true;
    return false;
}

TEST(StartUp, TheSplashMakesTheProfileThenTheSoundThenSendsTheStartEvent) {
    GameTestEnv env;
    EXPECT_EQ(globalData, nullptr) << "nothing exists before the splash";
    EXPECT_EQ(g_music, nullptr);
    env.start();
    ASSERT_NE(env.runningScene<SplashScene>(), nullptr) << "the splash is the first scene";
    ASSERT_NE(globalData, nullptr);
    ASSERT_NE(g_music, nullptr);
    EXPECT_NE(g_device, nullptr) << "the profile made the device facts";
    EXPECT_TRUE(env.store().getBool("isExisted")) << "the first-run profile is written";

    // The device facts are read while the profile is built, before analytics point 1.
    const auto& calls = env.host().calls();
    // Finds the earliest such call, and the device search below does the same. Both iterators
    // point into one vector in call order, so their distances from begin() can be compared as
    // positions.
    auto start = std::find_if(calls.begin(), calls.end(), [](const RecordedHostCall& c) {
        return c.method == "uploadAnalysisOnePara";
    });
    ASSERT_NE(start, calls.end()) << "analytics point 1 is sent";
    EXPECT_EQ(start->numbers, std::vector<int32_t>{1});
    EXPECT_EQ(env.host().callsOf("uploadAnalysisOnePara").size(), 1u);
    auto device = std::find_if(calls.begin(), calls.end(), [](const RecordedHostCall& c) {
        return c.hostClass == "DeviceUtils";
    });
    ASSERT_NE(device, calls.end());
    EXPECT_LT(device - calls.begin(), start - calls.begin());

    // Holds only because no step has run since start(); the next test takes that step and finds
    // the sounds loaded.
    EXPECT_TRUE(env.audio().calls().empty()) << "nothing is loaded before the 0.01 s step";
}

TEST(StartUp, FirstRunLoadsEverythingAndShowsTheGuideWithMusic) {
    GameTestEnv env;
    env.start();
    // The guide's first page is on its way before the guide is built.
    EXPECT_NE(env.director().getTextureCache().getTextureForKey("guide/guide1.png"), nullptr);
    // 1/60 s is about 0.0167 s, so this single step is already longer than the wait.
    env.step();  // one tick of 1/60 s passes the 0.01 s wait
    auto* guide = env.runningScene<PlayerGuideScene>();
    ASSERT_NE(guide, nullptr);
    // The counter runs from zero while the picture files are numbered from one: counter 0 goes
    // with guide1.png.
    EXPECT_EQ(guide->getPageCounter(), 0);
    EXPECT_EQ(guide->shownPageFile(), "guide/guide1.png");

    EXPECT_TRUE(env.audio().preloaded(BG_MUSIC));
    for (const char* effect : {SHOT_EFFECT, Explode_EffECT, BAD_PROP, GOOD_PROP, ADD_GOLD, GAME_WIN, GAME_FAILE})
        EXPECT_TRUE(env.audio().preloaded(effect)) << effect;
    EXPECT_EQ(env.audio().currentMusic(), BG_MUSIC);
    EXPECT_TRUE(env.audio().musicLooping());
    EXPECT_TRUE(env.audio().effectsPlayed().empty());

    // Every frame any screen asks for is in the cache once the sheets are loaded.
    auto frames = manifestFrames();
    // Without this check an unreadable manifest would give an empty list, and the loop below would
    // pass without testing a frame.
    ASSERT_GT(frames.size(), 100u) << "the manifest lists the frames";
    for (const auto& frame : frames)
        EXPECT_TRUE(env.director().getSpriteFrameCache().hasSpriteFrame(frame)) << frame;
}

TEST(StartUp, TheGuideMarksTheRunsBeginning) {
    GameTestEnv env;
    env.start();
    EXPECT_TRUE(run_app_begin_date.empty());
    // The environment's wall clock moves in whole seconds of game time, so this 0.1 s leaves it
    // where it was and the text expected below is the one the guide could read when it opened.
    env.advance(kPastSplash);
    ASSERT_NE(env.runningScene<PlayerGuideScene>(), nullptr);
    EXPECT_EQ(run_app_begin_date, env.clock().dateTimeText(env.clock().nowSeconds()));
    EXPECT_FALSE(run_app_begin_date.empty());
}

TEST(StartUp, FinishingTheGuideMeansTheNextStartGoesStraightToTheHub) {
    GameTestEnv env;
    env.start();
    env.advance(kPastSplash);
    // The guide is checked before each key press, so it must last through all kPageCount pages,
    // and only the last press may leave it. The step after each press lets a scene change take
    // effect.
    for (int i = 0; i < PlayerGuideScene::kPageCount; ++i) {
        ASSERT_NE(env.runningScene<PlayerGuideScene>(), nullptr) << "advance " << i;
        env.tapKey(KeyCode::Center);
        env.step();
    }
    ASSERT_NE(env.runningScene<MainScene>(), nullptr);
    // The default of true makes a flag that was never stored fail here, just like one still set.
    EXPECT_FALSE(env.store().getBool("isFirstIn", true)) << "the first-in flag is saved cleared";

    // An hour passes so that the second start's date text differs from the first; a text left over
    // from the first run could not satisfy the check below.
    env.clock().advance(3600);
    env.restart();
    EXPECT_EQ(env.director().getTextureCache().getTextureForKey("guide/guide1.png"), nullptr)
        << "a start that goes to the hub reads no guide page";
    env.advance(kPastSplash);
    auto* hub = env.runningScene<MainScene>();
    ASSERT_NE(hub, nullptr) << "no guide on the second start";
    EXPECT_EQ(run_app_begin_date, env.clock().dateTimeText(env.clock().nowSeconds()));
    auto layer = hub->getChildByTag<hub::MainLayer>(MAINSCENE_MAINLAYER_TAG);
    ASSERT_NE(layer, nullptr) << "the main layer carries tag 1001";
    ASSERT_FALSE(layer->getChildren().empty());
    // The cast gives null when the first child is not a sprite, and the check on the children
    // above must come first because an empty list has no element 0.
    auto background = std::dynamic_pointer_cast<Sprite>(layer->getChildren()[0]);
    ASSERT_NE(background, nullptr) << "the backdrop is drawn below everything else";
    EXPECT_GT(background->getContentSize().width, 0) << "psd/MainLayerBg.png is shown";
}

TEST(StartUp, LeavingDuringTheGuideShowsItAgainFromPageOne) {
    GameTestEnv env;
    env.start();
    env.advance(kPastSplash);
    // Two taps take the counter from 0 to 2, leaving the guide part-way, so the next start must
    // still treat the player as new.
    env.tapAt(100, 100);
    env.tapAt(100, 100);
    ASSERT_EQ(env.runningScene<PlayerGuideScene>()->getPageCounter(), 2);
    env.restart();
    env.advance(kPastSplash);
    auto* guide = env.runningScene<PlayerGuideScene>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPageCounter(), 0);
    EXPECT_EQ(guide->shownPageFile(), "guide/guide1.png");
}

TEST(StartUp, WithMusicSwitchedOffNoTrackStartsButTheSoundsAreStillLoaded) {
    GameTestEnv env;
    env.start();
    env.advance(kPastSplash);
    // Switched off through the running game's profile, which the restart keeps, so the first start
    // has to come before this.
    globalData->setMusicSwich(false);
    env.restart();
    // Cleared after the restart but before the 0.01 s step, so the first start's music is
    // forgotten and whatever the second start's loading plays is still recorded.
    env.audio().clearCalls();
    env.advance(kPastSplash);
    ASSERT_NE(env.runningScene<PlayerGuideScene>(), nullptr);
    EXPECT_FALSE(music_swich);
    EXPECT_FALSE(playedMusic(env.audio()));
    EXPECT_TRUE(env.audio().preloaded(BG_MUSIC));
}

TEST(StartUp, TheRunsObjectsAreGoneWhenTheRunEnds) {
    {
        // The inner block ends the environment's life before the checks, which therefore see what
        // its destruction leaves behind.
        GameTestEnv env;
        env.start();
        env.advance(kPastSplash);
        ASSERT_NE(globalData, nullptr);
    }
    EXPECT_EQ(globalData, nullptr);
    EXPECT_EQ(g_music, nullptr);
}

// A store that fails on every read, as a broken disk might make the profile do.
class FailingStore : public MemoryKeyValueStore {
public:
    // Throws for every key and ignores the default; the other reads keep the in-memory behaviour.
    bool getBool(const std::string&, bool) const override { throw std::runtime_error("the profile cannot be read"); }
};

TEST(StartUp, AnErrorWhileTheSplashIsMadeIsLoggedAndLeavesNoScene) {
    resetProcessState();
    // The services are declared before the runtime, which is given only their addresses. Locals
    // are destroyed in reverse order, so they outlive it.
    FailingStore store;
    ManualClock clock(GameTestEnv::kDefaultStartTime);
    SeededRandom random(1);
    RecordingAudioOutput audio;
    RecordingHostBridge host;
    shell::LaunchOptions launch;
    launch.headless = true;
    launch.resDir = std::string(VELMORA_BINARY_DIR) + "/res";
    shell::RuntimeOverrides overrides;
    // Filled by position, so the order matters: clock, random, store, audio, an empty slot, host.
    overrides.services = {&clock, &random, &store, &audio, nullptr, &host};
    overrides.embeddedServer = false;
    overrides.drawPixels = false;
    shell::GameRuntime runtime(launch, overrides);
    std::string error;
    ASSERT_TRUE(runtime.init(error)) << error;
    // Capture begins after init, so the lines examined come from start() alone.
    log::setCapture(true);
    runtime.start();
    // Taken as an own copy before capture is switched off, so the search below does not depend on
    // the log's state.
    auto lines = log::captured();
    log::setCapture(false);
    EXPECT_EQ(runtime.director().getRunningScene(), nullptr);
    bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("the profile cannot be read") != std::string::npos;
    });
    EXPECT_TRUE(logged);
    EXPECT_TRUE(host.callsOf("uploadAnalysisOnePara").empty()) << "the start event follows the splash";
    // Ten ticks are about 0.17 s, well past the splash's 0.01 s wait, so a loading step left
    // pending by the failed splash would have run by now.
    for (int i = 0; i < 10; ++i) runtime.tick(GameTestEnv::kTick);  // the run goes on, showing nothing
    EXPECT_FALSE(runtime.quitRequested());
    resetProcessState();
}

TEST(StartUp, APlayerWhoFinishedTheGuideStartsAtTheHub) {
    GameTestEnv env;
    env.startAtHub();
    EXPECT_NE(env.runningScene<MainScene>(), nullptr);
}

TEST(StartUp, APracticeStartGoesFromTheSplashStraightToTheBattleItAsksFor) {
    // The launch choices go in through the constructor, so they must be set before the environment
    // is made.
    GameTestEnv::Options options;
    options.launch.battleLevel = 7;
    options.launch.planeKind = 2;
    options.launch.subweaponKind = 3;
    GameTestEnv env(options);
    env.start();
    env.advance(GameTestEnv::kPastSplash);
    EXPECT_NE(env.runningScene<battle::GameScene>(), nullptr) << "no guide, no hub";
    EXPECT_EQ(globalData->getCurLevel(), 7);
    // The subweapon kind from the launch options is read back as the player's weapon kind.
    EXPECT_EQ(globalData->getPlayerWeaponKind(), 3);
    EXPECT_GT(env.director().getSpriteFrameCache().size(), 0u) << "the sheets are loaded first";
}

}  // namespace
}  // namespace velmora
