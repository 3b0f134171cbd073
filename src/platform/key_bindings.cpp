/*
 * Builds the two lookup tables, one for keyboard keys and one for gamepad buttons, from a built-in
 * list and the text of a controls file. The built-in list feeds the defaults, the merge in parse
 * and the file text written for the player, so a change to it reaches all three. A finished table
 * is only read, by scancode or button number, and gives Other where it has no entry.
 */
#include "platform/key_bindings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <array>
#include <set>
#include <sstream>
#include <utility>

namespace velmora {
namespace {

struct Binding {
    bool button;  // a gamepad button, else a keyboard key
    int code;     // SDL scancode or SDL game controller button
    KeyCode key;
};

// The order of the rows is the order of the lines in defaultFileText. Several rows may share a
// game key, but a code should appear once for keys and once for buttons, since a later row would
// overwrite the earlier.
const std::vector<Binding>& defaultBindings() {
    static const std::vector<Binding> table = {
        {false, SDL_SCANCODE_LEFT, KeyCode::Left},
        {false, SDL_SCANCODE_RIGHT, KeyCode::Right},
        {false, SDL_SCANCODE_UP, KeyCode::Up},
        {false, SDL_SCANCODE_DOWN, KeyCode::Down},
        {false, SDL_SCANCODE_RETURN, KeyCode::Center},
        {false, SDL_SCANCODE_KP_ENTER, KeyCode::Center},
        {false, SDL_SCANCODE_ESCAPE, KeyCode::Back},
        {false, SDL_SCANCODE_BACKSPACE, KeyCode::Back},
        {false, SDL_SCANCODE_AC_BACK, KeyCode::Back},
        {true, SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
        {true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
        {true, SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},
        {true, SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
        {true, SDL_CONTROLLER_BUTTON_A, KeyCode::Center},
        {true, SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
    };
    return table;
}

// Both the words parse accepts, in exactly this lowercase spelling, and the ones gameKeyName
// writes. The size must match the rows: a larger one would leave null names, which the comparison
// in parse cannot take.
constexpr std::array<std::pair<const char*, KeyCode>, 7> kGameKeys = {{
    {"left", KeyCode::Left}, {"right", KeyCode::Right}, {"up", KeyCode::Up}, {"down", KeyCode::Down},
    {"center", KeyCode::Center}, {"back", KeyCode::Back}, {"none", KeyCode::Other},
}};

// Strips '\r' as well, so files with Windows line endings read the same; text of blanks alone
// gives an empty string.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

const char* gameKeyName(KeyCode key) {
    for (const auto& [name, code] : kGameKeys)
        if (code == key) return name;
    return "none";
}

}  // namespace

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    for (const Binding& d : defaultBindings()) (d.button ? b.buttons_ : b.keys_)[d.code] = d.key;
    return b;
}

// Works in two passes, because which defaults fall away depends on the whole text: first every
// readable line is collected, then defaults and lines are merged. A rejected line never reaches
// the merge, so it cannot cost a game key its defaults. Problems are appended to what the vector
// already holds.
KeyBindings KeyBindings::parse(const std::string& text, std::vector<std::string>& problems) {
    std::vector<Binding> read;
    std::istringstream in(text);
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // The comment is cut before anything is read, so a name cannot contain '#'.
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        auto bad = [&](const std::string& why) {
            problems.push_back(std::to_string(lineNo) + ": " + why + ": '" + trim(raw) + "'");
        };
        // The last '=' divides the line, so the key SDL names "=" can be bound: 'key = = left'
        // gives the name "=" and the target "left".
        const size_t equals = line.rfind('=');
        const size_t space = line.find(' ');
        // Also rules out a space after the '=', which would make the length in the name's substr
        // below wrap around.
        if (equals == std::string::npos || space == std::string::npos || space > equals) {
            bad("a line is 'key NAME = GAMEKEY' or 'button NAME = GAMEKEY'");
            continue;
        }
        const std::string kind = line.substr(0, space);
        const std::string name = trim(line.substr(space + 1, equals - space - 1));
        const std::string target = trim(line.substr(equals + 1));
        Binding binding{};
        bool known = false;
        for (const auto& [gameName, code] : kGameKeys) {
            if (target == gameName) {
                binding.key = code;
                known = true;
            }
        }
        if (!known) {
            bad("unknown game key '" + target + "' (left, right, up, down, center, back, none)");
            continue;
        }
        if (kind == "key") {
            binding.code = SDL_GetScancodeFromName(name.c_str());
            if (name.empty() || binding.code == SDL_SCANCODE_UNKNOWN) {
                bad("unknown keyboard key '" + name + "'");
                continue;
            }
        } else if (kind == "button") {
            binding.button = true;
            binding.code = SDL_GameControllerGetButtonFromString(name.c_str());
            if (name.empty() || binding.code == SDL_CONTROLLER_BUTTON_INVALID) {
                bad("unknown gamepad button '" + name + "' (a, b, x, y, back, start, dpleft, dpright, dpup, dpdown, ...)");
                continue;
            }
        } else {
            bad("a line starts with 'key' or 'button', not '" + kind + "'");
            continue;
        }
        read.push_back(binding);
    }

    // Game keys the file binds drop their defaults; the others keep them.
    std::set<KeyCode> rebound;
    // Keyboard and gamepad count together: 'key Space = center' alone takes Center from Return,
    // Keypad Enter and gamepad A. A 'none' line frees no game key, so 'key Backspace = none'
    // leaves Escape as Back.
    for (const Binding& b : read)
        if (b.key != KeyCode::Other) rebound.insert(b.key);
    KeyBindings result;
    for (const Binding& d : defaultBindings())
        if (rebound.count(d.key) == 0) (d.button ? result.buttons_ : result.keys_)[d.code] = d.key;
    // Must follow the defaults, so that a line wins over a default on the same code: 'key Left =
    // back' replaces that key's left, and 'none' stores Other over it. Of two lines for one code
    // the later wins.
    for (const Binding& b : read) (b.button ? result.buttons_ : result.keys_)[b.code] = b.key;
    return result;
}

std::string KeyBindings::defaultFileText() {
    std::ostringstream out;
    // Each guide line needs its '#', or parse would take it for a binding.
    out << "# Velmora's controls: which keyboard keys and gamepad buttons give the game's keys.\n"
           "# One binding a line: 'key NAME = GAMEKEY' (NAME as SDL names the key, for example\n"
           "# Left, Return, Keypad Enter, Space, A) or 'button NAME = GAMEKEY' (a, b, x, y, back,\n"
           "# start, dpleft, dpright, dpup, dpdown). Game keys: left, right, up, down, center,\n"
           "# back, and none to turn a key off. A game key named here takes only the keys and\n"
           "# buttons named for it; a line that cannot be read is named in velmora.log and the\n"
           "# game keeps its default for it. Delete this file to get the defaults back.\n";
    for (const Binding& d : defaultBindings()) {
        const char* name = d.button ? SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(d.code))
                                    : SDL_GetScancodeName(static_cast<SDL_Scancode>(d.code));
        // SDL returns null for a button it has no name for, and a null pointer must not be
        // streamed.
        out << (d.button ? "button " : "key ") << (name ? name : "?") << " = " << gameKeyName(d.key) << '\n';
    }
    return out.str();
}

// Other means either no entry or one set to 'none'; callers cannot tell which.
KeyCode KeyBindings::keyOfScancode(int scancode) const {
    const auto it = keys_.find(scancode);
    return it == keys_.end() ? KeyCode::Other : it->second;
}

// Buttons have a table of their own because their numbers overlap with scancodes.
KeyCode KeyBindings::keyOfButton(int button) const {
    const auto it = buttons_.find(button);
    return it == buttons_.end() ? KeyCode::Other : it->second;
}

}  // namespace velmora
