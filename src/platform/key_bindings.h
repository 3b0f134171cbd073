#pragma once
// Which keyboard keys and gamepad buttons give which of the game's keys. The bindings are
// data: the player's `controls` file in the data folder lists them, one a line, so a remote
// or keyboard that sends other key codes needs no rebuild:
//
//   key Left = left              a keyboard key, by SDL's name for it
//   key Keypad Enter = center
//   button a = center            a gamepad button, by SDL's name (a, b, x, y, dpleft, ...)
//   key Backspace = none         the key does nothing
//
// Game keys: left, right, up, down, center, back, none. A game key the file binds takes
// only the file's keys and buttons; one it does not mention keeps its defaults. A line that
// cannot be read is reported and changes nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/key_code.h"

namespace velmora {

class KeyBindings {
public:
    // The game's own: arrows, the D-pad and stick; Enter, keypad Enter and A for centre;
    // Escape, Backspace, the Android back key and B for Back.
    static KeyBindings defaults();
    // The defaults with the text's lines applied; a line that cannot be read goes into
    // problems as "LINE: why: 'text'" and changes nothing.
    static KeyBindings parse(const std::string& text, std::vector<std::string>& problems);
    // A controls file that lists the defaults, with a short guide as comments.
    static std::string defaultFileText();

    // The game key of a keyboard scancode or a gamepad button; Other when unbound.
    KeyCode keyOfScancode(int scancode) const;
    KeyCode keyOfButton(int button) const;

private:
    std::map<int, KeyCode> keys_;     // SDL scancode -> game key
    std::map<int, KeyCode> buttons_;  // SDL game controller button -> game key
};

}  // namespace velmora
