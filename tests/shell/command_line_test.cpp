// The command line: every option lands in LaunchOptions, and every bad argument is refused
// with a message that names it.
#include <gtest/gtest.h>

#include <cctype>

#include "shell/command_line.h"
#include "shell/iso_date_time.h"

namespace velmora::shell {
namespace {

// Feeds argument lists to parseCommandLine and checks the result it returns: ok, error,
// helpRequested and the filled options. Accepted lists are compared field by field, while refused
// ones come from a table that runs one shared test body per row. The last two tests call
// parseIsoDateTime and formatIsoDateTimeUtc directly, turning written times into seconds since
// 1970 and back. The very last one changes the process's TZ variable and has to put it back.
TEST(CommandLine, NoArgumentsIsAWindowedDesktopRun) {
    auto r = parseCommandLine(std::vector<std::string>{});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.windowMode, WindowMode::Windowed);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.headlessSound);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.fixedDt.has_value());
    EXPECT_FALSE(r.options.battleLevel.has_value());
    EXPECT_TRUE(r.options.serverUrl.empty());
    EXPECT_EQ(r.options.renderer, RendererKind::Automatic);
}

TEST(CommandLine, EveryOptionIsRead) {
    // Options come in both spellings, with the value as the next argument or after an equals sign.
    // --battle has to be in the list because --plane and --subweapon are refused without it. The
    // seed is 2^64 - 1, the largest unsigned 64-bit value.
    auto r = parseCommandLine(std::vector<std::string>{
        "--data-dir", "/tmp/d", "--res-dir", "/tmp/r", "--server", "http://127.0.0.1:9000",
        "--update-server=https://updates.example/v", "--fullscreen", "--size", "1920x1080", "--headless",
        "--headless-sound",
        "--script", "run.txt", "--record", "rec.txt", "--screenshot-dir", "shots", "--seed", "18446744073709551615",
        "--fixed-dt", "0.016667", "--start-time", "2026-12-23T08:00:00Z", "--mute", "--battle", "50", "--plane", "5",
        "--subweapon", "0", "--renderer", "software"});
    ASSERT_TRUE(r.ok) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resDir, "/tmp/r");
    EXPECT_EQ(o.serverUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(o.updateServerUrl, "https://updates.example/v");
    EXPECT_EQ(o.windowMode, WindowMode::Fullscreen);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.headlessSound);
    EXPECT_EQ(o.scriptPath, "run.txt");
    EXPECT_EQ(o.recordPath, "rec.txt");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    ASSERT_TRUE(o.fixedDt.has_value());
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.016667);
    // Midnight UTC on 2026-12-23 is 1797984000, and eight hours add 28800.
    EXPECT_EQ(o.startTime, 1798012800);
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.battleLevel, 50);
    EXPECT_EQ(o.planeKind, 5);
    EXPECT_EQ(o.subweaponKind, 0);
    EXPECT_EQ(o.renderer, RendererKind::Software);
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--renderer=accelerated"}).options.renderer,
              RendererKind::Accelerated);
}

TEST(CommandLine, HelpIsNotAnError) {
    auto r = parseCommandLine(std::vector<std::string>{"--help"});
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.helpRequested);
    EXPECT_NE(usageText().find("--fixed-dt"), std::string::npos);
}

struct BadArguments {
    std::vector<std::string> args;
    std::string named;  // the message must quote this
};

// Test names show the arguments, not their bytes.
void PrintTo(const BadArguments& b, std::ostream* os) {
    for (const auto& a : b.args) *os << a << ' ';
}

class CommandLineRefuses : public testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineRefuses, WithAMessageThatNamesTheArgument) {
    auto r = parseCommandLine(GetParam().args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind("velmora: ", 0), 0u) << r.error;
    // The quotes are part of the search: a bare 0 would also be found inside a number such as
    // 1280, while '0' matches only the argument as quoted.
    EXPECT_NE(r.error.find("'" + GetParam().named + "'"), std::string::npos) << r.error;
}

// The second field shows what gets the blame. A bad value is named itself, but the option is named
// when its value is missing or empty, when it takes none, or when it needs --battle. Of two window
// modes that clash, the later is named. Some rows sit just past a limit: 18446744073709551616 is
// 2^64, and level 51 follows the accepted 50.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefuses,
    testing::Values(
        BadArguments{{"--frobnicate"}, "--frobnicate"},
        BadArguments{{"extra"}, "extra"},
        BadArguments{{"--seed"}, "--seed"},
        BadArguments{{"--seed", "-1"}, "-1"},
        BadArguments{{"--seed", "12abc"}, "12abc"},
        BadArguments{{"--seed", "18446744073709551616"}, "18446744073709551616"},
        BadArguments{{"--size", "1280"}, "1280"},
        BadArguments{{"--size", "0x720"}, "0x720"},
        BadArguments{{"--size", "1280x720x3"}, "1280x720x3"},
        BadArguments{{"--size", "99999x720"}, "99999x720"},
        BadArguments{{"--fixed-dt", "0"}, "0"},
        BadArguments{{"--fixed-dt", "-0.01"}, "-0.01"},
        BadArguments{{"--fixed-dt", "nan"}, "nan"},
        BadArguments{{"--fixed-dt", "2"}, "2"},
        BadArguments{{"--start-time", "yesterday"}, "yesterday"},
        BadArguments{{"--start-time", "2026-02-30T08:00:00Z"}, "2026-02-30T08:00:00Z"},
        BadArguments{{"--start-time", "2026-12-23"}, "2026-12-23"},
        BadArguments{{"--start-time", "1969-12-31T23:59:59Z"}, "1969-12-31T23:59:59Z"},
        BadArguments{{"--renderer", "opengl"}, "opengl"},
        BadArguments{{"--renderer"}, "--renderer"},
        BadArguments{{"--server", "127.0.0.1:80"}, "127.0.0.1:80"},
        BadArguments{{"--server", "file:///etc/passwd"}, "file:///etc/passwd"},
        BadArguments{{"--update-server", "ftp://x"}, "ftp://x"},
        BadArguments{{"--battle", "0"}, "0"},
        BadArguments{{"--battle", "51"}, "51"},
        BadArguments{{"--battle", "7", "--plane", "6"}, "6"},
        BadArguments{{"--battle", "7", "--subweapon", "4"}, "4"},
        BadArguments{{"--plane", "2"}, "--plane"},
        BadArguments{{"--subweapon", "1"}, "--subweapon"},
        BadArguments{{"--windowed", "--fullscreen"}, "--fullscreen"},
        BadArguments{{"--headless=yes"}, "--headless"},
        BadArguments{{"--data-dir="}, "--data-dir"},
        BadArguments{{"--script", "a.txt", "--record", "a.txt"}, "a.txt"}),
    [](const testing::TestParamInfo<BadArguments>& info) {
        // "3_seed_minus1": the case's place and its arguments in letters and digits.
        std::string name = std::to_string(info.index);
        // Each argument adds an underscore and then its letters and digits, so --size 1280 at
        // place 6 becomes 6_size_1280. GoogleTest wants unique names, and the index in front
        // guarantees that.
        for (const auto& arg : info.param.args) {
            name += '_';
            for (char c : arg) {
                // isalnum is undefined for most negative values, which a plain char may hold,
                // hence the cast.
                if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                else if (c == '-' && &c != arg.data() && arg[0] != '-') name += "minus";
            }
        }
        return name;
    });

// --start-time takes the ISO 8601 forms a person or a recording writes, and the UTC form a
// recording writes reads back as the same second.
TEST(StartTime, IsoDatesAndTimesReadAsTheirSecond) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    // An offset is taken away to reach UTC: 10:00 at +02:00 is 08:00, and 03:30 at -04:30 is 03:30
    // plus 4:30, again 08:00. So the first seven rows share one second.
    const Case cases[] = {
        {"2026-12-23T08:00:00Z", 1798012800},
        {"2026-12-23t08:00:00z", 1798012800},
        {"2026-12-23T10:00:00+02:00", 1798012800},
        {"2026-12-23T10:00:00+0200", 1798012800},
        {"2026-12-23T10:00:00+02", 1798012800},
        {"2026-12-23T03:30:00-04:30", 1798012800},
        {"2026-12-23T08:00Z", 1798012800},
        {"2024-02-29T00:00:00Z", 1709164800},
        {"1970-01-01T00:00:00Z", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseIsoDateTime(c.text), c.seconds) << c.text;
        EXPECT_EQ(parseIsoDateTime(formatIsoDateTimeUtc(c.seconds)), c.seconds) << c.text;
    }
    EXPECT_EQ(formatIsoDateTimeUtc(1798012800), "2026-12-23T08:00:00Z");
    // One broken rule per text: 2025 has no 29 February, hour 24 and second 60 are out of range,
    // an offset of 15 hours is too large, nothing may follow the zone, the month needs two digits,
    // and empty text is no time.
    for (const char* bad : {"2025-02-29T00:00:00Z", "2026-12-23T24:00:00Z", "2026-12-23T08:00:00+15:00",
                            "2026-12-23T08:00:00Zx", "2026-1-23T08:00:00Z", "2026-12-23T08:00:60Z", ""})
        EXPECT_FALSE(parseIsoDateTime(bad).has_value()) << bad;
}

// Without a zone the time is the machine's local time.
TEST(StartTime, ATimeWithoutAZoneIsTheMachinesLocalTime) {
    const char* before = std::getenv("TZ");
    // The text is copied before setenv runs, since setenv may invalidate what getenv returned.
    // Later the pointer only tells a set variable from an unset one.
    const std::string saved = before ? before : "";
    setenv("TZ", "UTC-3", 1);  // three hours east of UTC, in POSIX's reversed sign
    tzset();
    // 11:00 three hours east of UTC is 08:00 UTC. EXPECT lets the test go on after a failure, so
    // the zone is still restored below.
    EXPECT_EQ(parseIsoDateTime("2026-12-23T11:00:00"), 1798012800);
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace velmora::shell
