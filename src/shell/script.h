#pragma once
// A scripted session: one step a line, each at a time in seconds from the start of the run.
//
//   # comments run to the end of the line
//   0.50  press enter          keys: left right up down center enter back other
//   0.55  release enter
//   1.00  touch down 960 540   a design point, origin at the bottom left
//   1.05  touch move 980 540
//   1.10  touch up 980 540
//   2.00  screenshot guide_1   saved as guide_1.png in the screenshot folder
//   2.50  resize 900 900       the frame becomes 900x900 pixels (the window is resized)
//   3.00  quit
//
// Times never go back. A step at time t is played at the start of the first tick that
// begins at t or later, where the player's input would have arrived. A recording (--record)
// is written in the same form, so a played session can be replayed; its header holds the
// options that made the run, one a comment line:
//
//   # option: --seed 1797926400
//   # option: --start-time 2026-12-23T08:00:00Z
#include <optional>
#include <string>
#include <vector>

namespace velmora::shell {

enum class ScriptKey { Left, Right, Up, Down, Center, Enter, Back, Other };
enum class ScriptAction { Press, Release, TouchDown, TouchMove, TouchUp, Screenshot, Resize, Quit };

struct ScriptStep {
    double time = 0;
    ScriptAction action = ScriptAction::Quit;
    ScriptKey key = ScriptKey::Other;
    double x = 0, y = 0;   // touches
    int width = 0, height = 0;  // resizes, in pixels
    std::string name;      // screenshots
    int line = 0;          // where it came from, for messages

    bool operator==(const ScriptStep& other) const;
};

// An option a recording's header names: "--seed" and "7".
struct ScriptOption {
    std::string name;
    std::string value;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::vector<ScriptOption> options;  // from "# option:" lines
    bool ok = true;
    std::string error;  // "FILE:LINE: what is wrong: 'the line'"
};

ScriptParseResult parseScript(const std::string& text, const std::string& sourceName = "script");
// Reads and parses a file; a file that cannot be read is an error that names it.
ScriptParseResult loadScriptFile(const std::string& path);

// One line of script text for a step (no newline); parseScript reads it back as the same step.
std::string formatScriptStep(const ScriptStep& step);
// The header line of an option ("# option: --seed 7").
std::string formatScriptOption(const std::string& name, const std::string& value);

const char* scriptKeyName(ScriptKey key);
std::optional<ScriptKey> scriptKeyFromName(const std::string& name);

}  // namespace velmora::shell
