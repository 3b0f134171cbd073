/*
 * Reads script text into timed steps and header options, and writes both back in the same form.
 * parseScript goes line by line: a header line is picked out first, then the comment is cut off
 * and the remaining words are checked against the verb they name. The first bad line ends the
 * parse with a message and no steps. Numbers are written in their shortest exact form, so a
 * formatted step parses back to equal values.
 */
#include "shell/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace velmora::shell {
namespace {

// Used in both directions, by scriptKeyName and scriptKeyFromName, so a key written to a recording
// is read back as the same key.
constexpr std::array<std::pair<ScriptKey, const char*>, 8> kKeyNames = {{
    {ScriptKey::Left, "left"}, {ScriptKey::Right, "right"}, {ScriptKey::Up, "up"},
    {ScriptKey::Down, "down"}, {ScriptKey::Center, "center"}, {ScriptKey::Enter, "enter"},
    {ScriptKey::Back, "back"}, {ScriptKey::Other, "other"},
}};
constexpr size_t kMaxShotNameLength = 64;
// A script is a test or a replay of a session, never a day-long run.
constexpr double kMaxScriptTime = 24.0 * 3600.0;
constexpr double kMaxCoordinate = 100000.0;
// A resized frame has the sides the command line's --size allows.
constexpr int kMinFrameSide = 100;
constexpr int kMaxFrameSide = 16384;
constexpr const char* kOptionPrefix = "# option:";

// The whole word must be a number: "900" passes, while "900px" fails because from_chars stops
// before the end, and "99" falls below the smallest side. The output may already be changed when
// this returns false.
bool parseSide(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && out >= kMinFrameSide && out <= kMaxFrameSide;
}

// "# option: --seed 7" gives {"--seed", "7"}; other lines nothing.
std::optional<ScriptOption> headerOption(const std::string& raw, int lineNo) {
    const size_t start = raw.find_first_not_of(" \t");
    // The prefix must match exactly after any indent; "#option:" without the space stays an
    // ordinary comment.
    if (start == std::string::npos || raw.compare(start, std::string(kOptionPrefix).size(), kOptionPrefix) != 0)
        return std::nullopt;
    std::istringstream words(raw.substr(start + std::string(kOptionPrefix).size()));
    ScriptOption option;
    option.line = lineNo;
    words >> option.name;
    // The first word is the name and the rest of the line is the value, so a value may contain
    // spaces. The loop below then drops trailing spaces and the '\r' of a Windows line ending.
    std::getline(words >> std::ws, option.value);
    while (!option.value.empty() && (option.value.back() == '\r' || option.value.back() == ' '))
        option.value.pop_back();
    return option;
}

bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also accepts "inf" and "nan", and a NaN would slip through the range comparisons
    // the callers make, so only finite numbers pass.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// A screenshot name becomes a file name: letters, digits, '_', '-' and '.' only, so a
// script can never write outside the screenshot folder.
bool isSafeShotName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", which the character check alone would let
    // through.
    if (name.empty() || name.size() > kMaxShotNameLength || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The shortest text that reads back as the same double, so recordings replay exactly.
std::string shortest(double value) {
    std::array<char, 32> buf{};
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), ptr) : std::string("0");
}

std::string trimComment(const std::string& raw) {
    // Without a '#', find returns npos and substr keeps the whole line.
    std::string line = raw.substr(0, raw.find('#'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

bool ScriptStep::operator==(const ScriptStep& o) const {
    // The source line number is left out, so a step read from a file equals the same step built in
    // memory.
    return time == o.time && action == o.action && key == o.key && x == o.x && y == o.y && name == o.name &&
           width == o.width && height == o.height;
}

const char* scriptKeyName(ScriptKey key) {
    for (auto& [k, n] : kKeyNames)
        if (k == key) return n;
    return "other";
}

std::optional<ScriptKey> scriptKeyFromName(const std::string& name) {
    for (auto& [k, n] : kKeyNames)
        if (name == n) return k;
    return std::nullopt;
}

ScriptParseResult parseScript(const std::string& text, const std::string& sourceName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double lastTime = 0;
    // Drops the steps gathered so far, so a caller never gets half a script, and quotes the line
    // being read. Options already collected stay in the result.
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.steps.clear();
        result.error = sourceName + ":" + std::to_string(lineNo) + ": " + why + ": '" + trimComment(raw) + "'";
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Tested before comments are cut, since an option line starts with '#' and would otherwise
        // vanish. Such lines are accepted anywhere in the text, not just at the top.
        if (auto option = headerOption(raw, lineNo)) {
            // Checks that the name begins with "--"; a bare "# option:" has an empty name and
            // fails here too.
            if (option->name.rfind("--", 0) != 0) return fail("an option line names an option such as --seed");
            result.options.push_back(std::move(*option));
            continue;
        }
        std::istringstream words(trimComment(raw));
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Blank lines and pure comments leave no words, but still count in the line number.
        if (w.empty()) continue;

        ScriptStep step;
        step.line = lineNo;
        if (!parseNumber(w[0], step.time) || step.time < 0 || step.time > kMaxScriptTime)
            return fail("a step starts with its time in seconds (0 or more)");
        // Equal times are allowed, so several steps can share a moment: 1.00 after 1.00 passes,
        // 1.00 after 1.05 fails.
        if (step.time < lastTime) return fail("time goes back (the step before is at " + shortest(lastTime) + " s)");
        if (w.size() < 2) return fail("missing action after the time");
        const std::string& verb = w[1];
        if (verb == "press" || verb == "release") {
            // The count includes the time and the verb, so one argument makes three words.
            if (w.size() != 3) return fail("'" + verb + "' takes one key name");
            auto key = scriptKeyFromName(w[2]);
            if (!key) return fail("unknown key '" + w[2] + "' (left, right, up, down, center, enter, back, other)");
            step.action = verb == "press" ? ScriptAction::Press : ScriptAction::Release;
            step.key = *key;
        } else if (verb == "touch") {
            if (w.size() != 5) return fail("'touch' takes down, move or up and a point X Y");
            if (w[2] == "down") step.action = ScriptAction::TouchDown;
            else if (w[2] == "move") step.action = ScriptAction::TouchMove;
            else if (w[2] == "up") step.action = ScriptAction::TouchUp;
            else return fail("unknown touch phase '" + w[2] + "' (down, move, up)");
            // Negative coordinates are accepted, up to the same limit as positive ones.
            if (!parseNumber(w[3], step.x) || !parseNumber(w[4], step.y) ||
                std::abs(step.x) > kMaxCoordinate || std::abs(step.y) > kMaxCoordinate)
                return fail("a touch point is two numbers in design points");
        } else if (verb == "screenshot") {
            if (w.size() != 3) return fail("'screenshot' takes one name");
            if (!isSafeShotName(w[2]))
                return fail("a screenshot name is up to 64 letters, digits, '_', '-' or '.', not starting with '.'");
            step.action = ScriptAction::Screenshot;
            step.name = w[2];
        } else if (verb == "resize") {
            if (w.size() != 4 || !parseSide(w[2], step.width) || !parseSide(w[3], step.height))
                return fail("'resize' takes a width and a height in pixels, each from 100 to 16384");
            step.action = ScriptAction::Resize;
        } else if (verb == "quit") {
            if (w.size() != 2) return fail("'quit' takes nothing after it");
            step.action = ScriptAction::Quit;
        } else {
            return fail("unknown action '" + verb + "' (press, release, touch, screenshot, resize, quit)");
        }
        lastTime = step.time;
        result.steps.push_back(std::move(step));
    }
    // A text with no steps at all is still a success, with an empty list.
    return result;
}

ScriptParseResult loadScriptFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on each platform; the parser itself drops the '\r'
    // of Windows line endings.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ScriptParseResult r;
        r.ok = false;
        r.error = "cannot read script file '" + path + "'";
        return r;
    }
    std::stringstream all;
    all << file.rdbuf();
    // The path serves as the source name, so messages read as path, line and reason.
    return parseScript(all.str(), path);
}

std::string formatScriptStep(const ScriptStep& step) {
    std::ostringstream out;
    out << shortest(step.time) << ' ';
    // Each action writes just the words parseScript expects for it, in that order: an Enter press
    // at 0.5 gives "0.5 press enter". A field added to a step must be handled here, in the parser
    // and in operator==.
    switch (step.action) {
        case ScriptAction::Press: out << "press " << scriptKeyName(step.key); break;
        case ScriptAction::Release: out << "release " << scriptKeyName(step.key); break;
        case ScriptAction::TouchDown: out << "touch down " << shortest(step.x) << ' ' << shortest(step.y); break;
        case ScriptAction::TouchMove: out << "touch move " << shortest(step.x) << ' ' << shortest(step.y); break;
        case ScriptAction::TouchUp: out << "touch up " << shortest(step.x) << ' ' << shortest(step.y); break;
        case ScriptAction::Screenshot: out << "screenshot " << step.name; break;
        case ScriptAction::Resize: out << "resize " << step.width << ' ' << step.height; break;
        case ScriptAction::Quit: out << "quit"; break;
    }
    return out.str();
}

std::string formatScriptOption(const std::string& name, const std::string& value) {
    // The space before the value is left out when there is none, so the line does not end in a
    // blank.
    return std::string(kOptionPrefix) + " " + name + (value.empty() ? "" : " " + value);
}

}  // namespace velmora::shell
