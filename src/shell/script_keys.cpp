/*
 * Two stateless switches translate script keys to game keys and back. A KeyCode listed here
 * survives the round trip, while Enter comes back as Center.
 */
#include "shell/script_keys.h"

namespace velmora::shell {

KeyCode keyOfScriptKey(ScriptKey key) {
    switch (key) {
        case ScriptKey::Left: return KeyCode::Left;
        case ScriptKey::Right: return KeyCode::Right;
        case ScriptKey::Up: return KeyCode::Up;
        case ScriptKey::Down: return KeyCode::Down;
        case ScriptKey::Center:
        case ScriptKey::Enter: return KeyCode::Center;
        case ScriptKey::Back: return KeyCode::Back;
        case ScriptKey::Other: return KeyCode::Other;
    }
    // Reached just by a value with no case above; without it such a call would run off the end,
    // which is undefined behaviour.
    return KeyCode::Other;
}

ScriptKey scriptKeyOf(KeyCode key) {
    switch (key) {
        case KeyCode::Left: return ScriptKey::Left;
        case KeyCode::Right: return ScriptKey::Right;
        case KeyCode::Up: return ScriptKey::Up;
        case KeyCode::Down: return ScriptKey::Down;
        case KeyCode::Center: return ScriptKey::Center;
        case KeyCode::Back: return ScriptKey::Back;
        case KeyCode::Other: return ScriptKey::Other;
    }
    return ScriptKey::Other;
}

}  // namespace velmora::shell
