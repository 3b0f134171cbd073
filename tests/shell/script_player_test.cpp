// Playing a script: steps arrive when the game's time reaches them, in file order, and a
// recording plays back as the session it recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/manual_clock.h"
#include "shell/game_time_clock.h"
#include "shell/input_recorder.h"
#include "shell/script_keys.h"
#include "shell/script_player.h"

namespace velmora::shell {
namespace {

// Writes down what each step did, one word per step.
class LoggingSink : public ScriptSink {
public:
    // Kept in order of arrival, so comparing it with a list checks order and count as well as
    // content.
    std::vector<std::string> seen;
    // What scriptScreenshot reports back to the player; the shot is logged either way.
    bool shotsSucceed = true;
    void scriptKey(ScriptKey key, bool pressed) override {
        seen.push_back(std::string(pressed ? "press " : "release ") + scriptKeyName(key));
    }
    void scriptTouch(ScriptAction phase, double x, double y) override {
        std::ostringstream s;
        // The phase is written as its number in ScriptAction: down shows as touch2 and up as
        // touch4. Reordering that enum changes the strings expected below. The stream's default
        // format prints 960.5 in full and 540 without a decimal point, but keeps only six
        // significant digits.
        s << "touch" << static_cast<int>(phase) << " " << x << "," << y;
        seen.push_back(s.str());
    }
    bool scriptScreenshot(const std::string& name) override {
        seen.push_back("shot " + name);
        return shotsSucceed;
    }
    void scriptQuit() override { seen.push_back("quit"); }
    void scriptResize(int width, int height) override {
        seen.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
};

TEST(ScriptPlayer, DeliversEachStepOnceWhenItsTimeComes) {
    auto parsed = parseScript("0.5 press enter\n0.5 release enter\n1.0 touch down 10 20\n2 screenshot a\n");
    ASSERT_TRUE(parsed.ok);
    ScriptPlayer player(parsed.steps);
    LoggingSink sink;
    player.advanceTo(0.49, sink);
    EXPECT_TRUE(sink.seen.empty());
    // A step is due when the time equals its own, not only once it has passed.
    player.advanceTo(0.5, sink);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"press enter", "release enter"}));
    player.advanceTo(0.5, sink);
    EXPECT_EQ(sink.seen.size(), 2u) << "a step is never delivered twice";
    // One long jump, from 0.5 to 5, has to deliver both steps it passes over, those at 1.0 and 2.
    player.advanceTo(5, sink);
    EXPECT_EQ(sink.seen.size(), 4u);
    EXPECT_EQ(sink.seen[2], "touch2 10,20");
    EXPECT_EQ(sink.seen[3], "shot a");
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.quitReached());
    // The time of the script's last step, not the 5 the player was advanced to.
    EXPECT_DOUBLE_EQ(player.lastStepTime(), 2.0);
}

TEST(ScriptPlayer, NothingAfterQuitIsPlayed) {
    // Both steps carry the same time, so only their order in the file puts the key after the quit.
    auto parsed = parseScript("1 quit\n1 press back\n");
    ASSERT_TRUE(parsed.ok);
    ScriptPlayer player(parsed.steps);
    LoggingSink sink;
    player.advanceTo(10, sink);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"quit"}));
    EXPECT_TRUE(player.quitReached());
    // A quit finishes the player even though a step is left undelivered.
    EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, RemembersScreenshotsThatFailed) {
    auto parsed = parseScript("1 screenshot one\n2 screenshot two\n");
    ASSERT_TRUE(parsed.ok);
    ScriptPlayer player(parsed.steps);
    LoggingSink sink;
    sink.shotsSucceed = false;
    player.advanceTo(3, sink);
    // A failed shot does not stop the script: the second is still tried, and both names are kept
    // in order.
    EXPECT_EQ(player.failedShots(), (std::vector<std::string>{"one", "two"}));
}

TEST(InputRecorder, ARecordingReplaysAsTheSameInput) {
    std::string path = std::string(VELMORA_BINARY_DIR) + "/shell_recording_test.txt";
    {
        // The recorder's scope ends before the file is loaded, so nothing is left unwritten in a
        // buffer.
        InputRecorder rec;
        ASSERT_TRUE(rec.open(path));
        rec.key(0.25, ScriptKey::Right, true);
        // A third has no finite decimal form, so it shows whether times are written with enough
        // digits to be read back.
        rec.key(1.0 / 3.0, ScriptKey::Right, false);
        rec.touch(0.5, ScriptAction::TouchDown, 960.5, 540);
        rec.touch(0.75, ScriptAction::TouchUp, 961, 541);
        // Writes the closing quit, which turns up as the last step of the replay.
        rec.finish(2.5);
    }
    auto loaded = loadScriptFile(path);
    // Removed before the assertions, so that a failed load leaves no file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ScriptPlayer player(loaded.steps);
    LoggingSink sink;
    player.advanceTo(100, sink);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"press right", "release right", "touch2 960.5,540",
                                                   "touch4 961,541", "quit"}));
    EXPECT_DOUBLE_EQ(loaded.steps[1].time, 1.0 / 3.0);
}

TEST(InputRecorder, AFolderThatDoesNotExistIsRefused) {
    InputRecorder rec;
    EXPECT_FALSE(rec.open("/nonexistent/velmora/rec.txt"));
    rec.key(1, ScriptKey::Back, true);  // harmless while closed
    EXPECT_FALSE(rec.isOpen());
}

TEST(ScriptKeys, EveryGameKeyHasANameAndEnterIsTheCentreKey) {
    // The round trip starts from the game's keys because the other direction is not one to one:
    // enter and center both lead to KeyCode::Center.
    for (KeyCode key : {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::Center, KeyCode::Back,
                        KeyCode::Other})
        EXPECT_EQ(keyOfScriptKey(scriptKeyOf(key)), key) << keyCodeName(key);
    EXPECT_EQ(keyOfScriptKey(ScriptKey::Enter), KeyCode::Center);
    EXPECT_EQ(keyOfScriptKey(ScriptKey::Center), KeyCode::Center);
    EXPECT_STREQ(scriptKeyName(scriptKeyOf(KeyCode::Back)), "back");
}

TEST(GameTimeClock, WholeSecondsFollowTheGameNotTheMachine) {
    // The second argument is the calendar's offset from UTC in seconds: 3600 makes second 0 read
    // as hour 1 in the last check.
    ManualClock calendar(0, 3600);
    GameTimeClock clock(calendar, 1000);
    EXPECT_EQ(clock.nowSeconds(), 1000);
    clock.setGameTime(0.999);
    // Parts of a second are cut off, not rounded: 1000 + 0.999 still reads 1000, and 61.0 gives
    // 1061.
    EXPECT_EQ(clock.nowSeconds(), 1000);
    clock.setGameTime(61.0);
    EXPECT_EQ(clock.nowSeconds(), 1061);
    calendar.advance(5000);  // the machine's time does not matter
    EXPECT_EQ(clock.nowSeconds(), 1061);
    EXPECT_EQ(clock.localTime(0).hour, 1) << "the calendar is the wrapped clock's";
}

}  // namespace
}  // namespace velmora::shell
