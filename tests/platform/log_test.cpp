// The release log: masking of the player's token, one line per call, the file in the
// data folder, and logging from several threads at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/manual_clock.h"
#include "temp_folder.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the process-wide log against a temporary folder and a clock that moves only by hand, so
// stamps can be compared as exact text. A message passes through masking and then goes to two
// places the tests can read: the captured list, which holds the bare text, and the open file,
// where a stamp and level come first. Secrets, capture, clock and file outlive a single test, so
// SetUp and TearDown have to mirror each other.
class ReleaseLog : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        log::setCapture(true);
        log::setClock(&clock_);
    }
    // The log keeps the address of clock_, and the file lies in folder_; both members are
    // destroyed after this runs, so the log must let go of them here. Secrets left behind would
    // mask text in later tests.
    void TearDown() override {
        log::closeFile();
        log::clearSecrets();
        log::setCapture(false);
        log::setClock(nullptr);
        log::setEchoToStderr(true);
    }
    // getline yields no extra entry for the newline that ends the file, so the size of the result
    // is the number of log lines.
    std::vector<std::string> fileLines(const std::string& path) {
        std::istringstream in(test::readWholeFile(path));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The zone shift is one hour, so a stamp taken in UTC would read 12:00:00 and fail the
    // comparisons.
    ManualClock clock_{1783166400, 3600};  // 2026-07-04 13:00:00 local
    test::TempFolder folder_;
};

struct MaskCase {
    const char* name;
    std::vector<std::string> secrets;
    std::string line;
    std::string expected;
};

TEST_F(ReleaseLog, RegisteredSecretsNeverReachALine) {
    // Matches that overlap or touch merge into one "***". In "abcdef", "abcd" covers characters 0
    // to 3 and "cdef" 2 to 5; masking them one after the other would leave "ef" in view.
    // Percent-encoded forms count as the secret as well, with hex digits in either case.
    const MaskCase cases[] = {
        {"twice", {"tok3n"}, "token tok3n then tok3n again", "token *** then *** again"},
        {"in a url query", {"a1b2c3"}, "getPassLevel url=http://127.0.0.1:8080/level?uid=7&token=a1b2c3&v=1",
         "getPassLevel url=http://127.0.0.1:8080/level?uid=7&token=***&v=1"},
        {"url-encoded", {"a+b/c="}, "url=http://h/x?token=a%2Bb%2Fc%3D&uid=1", "url=http://h/x?token=***&uid=1"},
        {"lower-case escapes", {"a+b"}, "url=http://h/x?token=a%2bb", "url=http://h/x?token=***"},
        {"in a json body", {"s3cr3t"}, R"(dealLoginResponse data:{"uid":"9","token":"s3cr3t"})",
         R"(dealLoginResponse data:{"uid":"9","token":"***"})"},
        {"overlapping secrets", {"abcd", "cdef"}, "x abcdef y", "x *** y"},
        {"back to back", {"xy"}, "xyxyxy!", "***!"},
        {"empty is ignored", {""}, "nothing to hide", "nothing to hide"},
        {"whole line", {"only"}, "only", "***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Secrets add up until cleared, so one case's secret could mask another's text; the
        // captured lines go too, since ElementsAre expects exactly one.
        log::clearSecrets();
        log::clearCaptured();
        for (const auto& s : c.secrets) log::addSecret(s);
        log::info(c.line);
        EXPECT_THAT(log::captured(), ElementsAre(c.expected));
    }
}

TEST_F(ReleaseLog, FileLinesCarryStampLevelAndMaskedText) {
    std::string path = folder_.file("velmora.log");
    ASSERT_TRUE(log::openFile(path));
    log::addSecret("T0KEN");
    log::info("login ok token=T0KEN");
    // 61 seconds change both the minute and the second: 13:00:00 becomes 13:01:01.
    clock_.advance(61);
    log::warn("retrying T0KEN");
    log::error("gave up");
    log::write(log::Level::Debug, "detail");
    log::closeFile();
    EXPECT_THAT(fileLines(path), ElementsAre("2026-07-04 13:00:00 INFO login ok token=***",
                                             "2026-07-04 13:01:01 WARN retrying ***",
                                             "2026-07-04 13:01:01 ERROR gave up",
                                             "2026-07-04 13:01:01 DEBUG detail"));
    EXPECT_THAT(test::readWholeFile(path), Not(HasSubstr("T0KEN")));
}

TEST_F(ReleaseLog, ReopeningAppendsToTheFileOfTheLastRun) {
    std::string path = folder_.file("velmora.log");
    ASSERT_TRUE(log::openFile(path));
    log::info("first run");
    // Opened again without a close in between: the second call must keep what the first run wrote.
    ASSERT_TRUE(log::openFile(path));
    log::info("second run");
    log::closeFile();
    // With the file closed this line must not reach it, which the count of two below confirms.
    log::info("after close, stderr only");
    auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("first run"));
    EXPECT_THAT(lines[1], HasSubstr("second run"));
}

TEST_F(ReleaseLog, AnOversizedFileIsSetAsideBeforeAppending) {
    std::string path = folder_.file("velmora.log");
    // One byte over the limit is the smallest size that counts as oversized.
    test::writeWholeFile(path, std::string(log::kMaxFileBytes + 1, 'x'));
    ASSERT_TRUE(log::openFile(path));
    log::info("fresh");
    log::closeFile();
    EXPECT_EQ(fileLines(path).size(), 1u);
    // The filler has no newline, so the size of the ".1" file, more than the line count, shows
    // that the old content moved there whole.
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), log::kMaxFileBytes + 1);
}

TEST_F(ReleaseLog, AFileThatCannotBeOpenedIsReportedAndLinesStillFlow) {
    EXPECT_FALSE(log::openFile(folder_.file("no-such-folder/velmora.log")));
    log::info("still heard");
    EXPECT_THAT(log::captured(), ElementsAre("still heard"));
}

TEST_F(ReleaseLog, AMessageWithLineBreaksStaysOneLine) {
    std::string path = folder_.file("velmora.log");
    ASSERT_TRUE(log::openFile(path));
    // Written raw, the text after the line break would read as a log entry of its own. The breaks
    // must come out as the visible characters \r and \n.
    log::info("body:{\n\"a\":1}\r\n2026-01-01 00:00:00 ERROR forged");
    log::closeFile();
    auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(R"(body:{\n"a":1}\r\n2026-01-01 00:00:00 ERROR forged)"));
}

TEST_F(ReleaseLog, CaptureStartsEmptyEachTimeItIsTurnedOn) {
    log::info("old");
    // "old" was captured, as SetUp had turned capture on; turning it on again is what discards it.
    log::setCapture(false);
    log::info("unheard");
    log::setCapture(true);
    log::info("new");
    EXPECT_THAT(log::captured(), ElementsAre("new"));
}

TEST_F(ReleaseLog, ManyThreadsWriteWholeLinesAndTheSecretStaysHidden) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    std::string path = folder_.file("velmora.log");
    ASSERT_TRUE(log::openFile(path));
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                // Worker 0 registers the secret halfway through its own lines while the others are
                // logging, so their lines may show either form.
                if (t == 0 && i == kLinesEach / 2) log::addSecret("TOKEN-OF-THE-PLAYER");
                log::info("worker " + std::to_string(t) + " line " + std::to_string(i) +
                          " token=TOKEN-OF-THE-PLAYER end");
            }
        });
    }
    // All workers must finish before the file closes, or their last lines would miss it.
    for (auto& w : workers) w.join();
    log::closeFile();
    auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
    int masked = 0;
    for (const auto& line : lines) {
        // The pattern has to match the entire line, so text from two threads mixed together fails.
        // The clock stands still, hence the fixed stamp.
        EXPECT_THAT(line, ::testing::MatchesRegex(
                              "2026-07-04 13:00:00 INFO worker [0-9] line [0-9]+ token=(\\*\\*\\*|TOKEN-OF-THE-PLAYER) end"));
        if (line.find("token=***") != std::string::npos) ++masked;
    }
    // Every line written after the secret was known is masked: at least the later half of
    // the registering thread's own lines.
    EXPECT_GE(masked, kLinesEach / 2);
    // The captured list is shared by the threads as well and must also hold all 8 * 200 = 1600
    // lines.
    EXPECT_EQ(log::captured().size(), static_cast<size_t>(kThreads * kLinesEach));
}

}  // namespace
}  // namespace velmora
