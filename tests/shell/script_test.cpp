// Script files: the steps they hold, the lines they refuse, and recordings that read back.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>

#include "shell/script.h"

namespace velmora::shell {
namespace {

// Checks the text form of scripts in both directions: parseScript and loadScriptFile turn text
// into steps and header options, and the format functions turn these back into lines. Reading is
// all or nothing: one bad line leaves no steps and gives an error that starts with the source's
// name and the line number. The refusals are a table of bad scripts run through a single test. For
// the way back, steps are built by hand, formatted, parsed and compared with the originals.
ScriptStep makeStep(double t, ScriptAction a, ScriptKey k = ScriptKey::Other, double x = 0, double y = 0,
                    std::string name = "") {
    ScriptStep s;
    s.time = t;
    s.action = a;
    s.key = k;
    s.x = x;
    s.y = y;
    s.name = std::move(name);
    return s;
}

TEST(Script, ReadsEveryKindOfStepWithCommentsAndBlankLines) {
    // The text mixes in what hand-edited files hold: a comment after a step, an empty line and a
    // Windows line ending, which must not become part of the key name.
    auto r = parseScript(
        "# a whole session\n"
        "\n"
        "0.5 press enter   # advance\n"
        "0.5 release center\r\n"
        "1 touch down 960 540\n"
        "1.25 touch move -10.5 2000\n"
        "1.5 touch up 0 0\n"
        "2 screenshot guide-page_1.v2\n"
        "3 quit\n",
        "run.txt");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.steps.size(), 7u);
    EXPECT_EQ(r.steps[0].action, ScriptAction::Press);
    EXPECT_EQ(r.steps[0].key, ScriptKey::Enter);
    EXPECT_EQ(r.steps[0].line, 3);
    EXPECT_EQ(r.steps[1].action, ScriptAction::Release);
    EXPECT_EQ(r.steps[1].key, ScriptKey::Center);
    EXPECT_EQ(r.steps[2].action, ScriptAction::TouchDown);
    EXPECT_DOUBLE_EQ(r.steps[2].x, 960);
    EXPECT_DOUBLE_EQ(r.steps[2].y, 540);
    EXPECT_EQ(r.steps[3].action, ScriptAction::TouchMove);
    EXPECT_DOUBLE_EQ(r.steps[3].x, -10.5);
    EXPECT_DOUBLE_EQ(r.steps[3].time, 1.25);
    EXPECT_EQ(r.steps[4].action, ScriptAction::TouchUp);
    EXPECT_EQ(r.steps[5].action, ScriptAction::Screenshot);
    EXPECT_EQ(r.steps[5].name, "guide-page_1.v2");
    EXPECT_EQ(r.steps[6].action, ScriptAction::Quit);
    EXPECT_EQ(r.steps[6].line, 9);
}

TEST(Script, EveryKeyNameReadsBack) {
    for (auto key : {ScriptKey::Left, ScriptKey::Right, ScriptKey::Up, ScriptKey::Down, ScriptKey::Center,
                     ScriptKey::Enter, ScriptKey::Back, ScriptKey::Other}) {
        EXPECT_EQ(scriptKeyFromName(scriptKeyName(key)), key) << scriptKeyName(key);
    }
    // Names are matched with their case: "enter" is a key, "Enter" is none.
    EXPECT_FALSE(scriptKeyFromName("Enter").has_value());
}

// One refused script: its whole text, the line to be blamed, counted from 1, and the words the
// message must hold.
struct BadLine {
    std::string text;
    int line;
    std::string reason;  // a fragment of the message
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadLine. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.reason; }

class ScriptRefuses : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptRefuses, NamingFileLineAndText) {
    auto r = parseScript(GetParam().text, "s.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.steps.empty()) << "a refused script plays nothing";
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with, say, "s.txt:3: ".
    EXPECT_EQ(r.error.rfind("s.txt:" + std::to_string(GetParam().line) + ": ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptRefuses,
    testing::Values(
        BadLine{"press enter\n", 1, "time"},
        BadLine{"-1 quit\n", 1, "time"},
        BadLine{"inf quit\n", 1, "time"},
        BadLine{"1.5\n", 1, "missing action"},
        BadLine{"1 jump\n", 1, "unknown action 'jump'"},
        BadLine{"1 press\n", 1, "one key name"},
        BadLine{"1 press enter back\n", 1, "one key name"},
        BadLine{"1 press space\n", 1, "unknown key 'space'"},
        BadLine{"1 release ENTER\n", 1, "unknown key 'ENTER'"},
        BadLine{"1 touch down 10\n", 1, "touch"},
        BadLine{"1 touch tap 10 10\n", 1, "unknown touch phase 'tap'"},
        BadLine{"1 touch down x 10\n", 1, "touch point"},
        BadLine{"1 touch down 10 nan\n", 1, "touch point"},
        BadLine{"1 screenshot\n", 1, "one name"},
        BadLine{"1 screenshot ../../etc/x\n", 1, "screenshot name"},
        BadLine{"1 screenshot /tmp/x\n", 1, "screenshot name"},
        BadLine{"1 screenshot .hidden\n", 1, "screenshot name"},
        BadLine{"1 quit now\n", 1, "nothing after"},
        BadLine{"1 resize 900\n", 1, "'resize' takes a width and a height"},
        BadLine{"1 resize 99 900\n", 1, "'resize' takes a width and a height"},
        BadLine{"1 resize 900 16385\n", 1, "'resize' takes a width and a height"},
        BadLine{"1 resize 900x900 1\n", 1, "'resize' takes a width and a height"},
        BadLine{"# option: seed 7\n", 1, "names an option"},
        BadLine{"# ok\n2 quit\n1 quit\n", 3, "time goes back"},
        BadLine{"1 press enter\n\n\n1 press eneter\n", 4, "'1 press eneter'"}),
    [](const testing::TestParamInfo<BadLine>& info) {
        // The case's place and the words of its reason.
        std::string name = std::to_string(info.index) + "_";
        // Test names may hold only letters, digits and underscores, so "unknown action 'jump'" at
        // index 4 becomes 4_unknownactionjump. The index keeps cases with the same reason apart.
        // The cast is needed because isalnum is undefined for negative char values.
        for (char c : info.param.reason)
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

TEST(Script, FormattedStepsReadBackAsTheSameSteps) {
    // The values are chosen to strain the number format: a third, a negative thousandth and
    // coordinates with three decimals.
    std::vector<ScriptStep> steps = {
        makeStep(0.1, ScriptAction::Press, ScriptKey::Left),
        makeStep(1.0 / 3.0, ScriptAction::Release, ScriptKey::Left),
        makeStep(0.5, ScriptAction::TouchDown, ScriptKey::Other, 123.456, 1079.999),
        makeStep(0.75, ScriptAction::TouchUp, ScriptKey::Other, -1e-3, 0),
        makeStep(2, ScriptAction::Screenshot, ScriptKey::Other, 0, 0, "shot_1"),
        makeStep(2.5, ScriptAction::Resize),
        makeStep(2.5, ScriptAction::Quit),
    };
    // makeStep takes no size, so the resize step, at index 5, gets its own here. Inserting a step
    // before it means moving this index.
    steps[5].width = 2560;
    steps[5].height = 1080;
    std::string text;
    for (const auto& s : steps) text += formatScriptStep(s) + "\n";
    auto r = parseScript(text);
    ASSERT_TRUE(r.ok) << r.error << "\n" << text;
    ASSERT_EQ(r.steps.size(), steps.size());
    // Parsed steps know their line, while those from makeStep were never given one, so this holds
    // only as long as the comparison of steps leaves the line out.
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(r.steps[i], steps[i]) << formatScriptStep(steps[i]);
}

// A recording's header is comment lines to anything else that reads scripts, and the
// options of the run to the game.
TEST(Script, OptionLinesOfTheHeaderAreReadAsOptionsAndNotSteps) {
    // Leading spaces and a carriage return around an option are dropped, while the prose line
    // fails to match because "an" stands before "option:".
    auto r = parseScript(
        "# recorded input\n"
        "# option: --seed 42\n"
        "  # option: --start-time 2026-12-23T08:00:00Z\r\n"
        "# option: --fixed-dt 0.016666666666666666\n"
        "# an option: --seed 9 in prose is a comment\n"
        "0.5 press enter\n",
        "rec.txt");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.steps.size(), 1u);
    ASSERT_EQ(r.options.size(), 3u);
    EXPECT_EQ(r.options[0].name, "--seed");
    EXPECT_EQ(r.options[0].value, "42");
    EXPECT_EQ(r.options[1].name, "--start-time");
    EXPECT_EQ(r.options[1].value, "2026-12-23T08:00:00Z");
    // Values stay text, so each digit of the step survives until someone turns it into a number.
    EXPECT_EQ(r.options[2].value, "0.016666666666666666");
    EXPECT_EQ(r.options[2].line, 4);
    EXPECT_EQ(formatScriptOption("--seed", "42"), "# option: --seed 42");
}

TEST(Script, AFileThatCannotBeReadIsNamed) {
    auto r = loadScriptFile("/nonexistent/velmora/run.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("'/nonexistent/velmora/run.txt'"), std::string::npos) << r.error;
}

TEST(Script, AFileIsReadWithItsNameInMessages) {
    std::string path = std::string(VELMORA_BINARY_DIR) + "/script_test_file.txt";
    {
        // The inner scope closes the stream, so the text is on disk before it is loaded.
        std::ofstream f(path);
        f << "0 press back\n1 touch sideways 1 1\n";
    }
    auto r = loadScriptFile(path);
    std::remove(path.c_str());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(path + ":2: ", 0), 0u) << r.error;
}

}  // namespace
}  // namespace velmora::shell
