/*
 * Turns a key into a fixed lowercase word for display or logs, with "other" also covering a value
 * outside the enumeration.
 */
#include "platform/key_code.h"

namespace velmora {

const char* keyCodeName(KeyCode key) {
    switch (key) {
        case KeyCode::Left: return "left";
        case KeyCode::Right: return "right";
        case KeyCode::Up: return "up";
        case KeyCode::Down: return "down";
        case KeyCode::Center: return "center";
        case KeyCode::Back: return "back";
        case KeyCode::Other: break;
    }
    return "other";
}

}  // namespace velmora
