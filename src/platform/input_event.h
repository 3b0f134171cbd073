#pragma once
// Input as data: what the mapper makes of SDL's events before the engine sees them.
// Touch points are fractions of the frame (0..1 from the top-left corner), so they do
// not depend on window pixels; the director turns them into design points.
#include "platform/key_code.h"

namespace velmora {

struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Resized,           // width/height hold the new frame size in pixels
        ToggleFullscreen,  // F11
        FocusLost,         // the window lost the keyboard focus or was minimised
        Quit,
    };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::Other;
    int touchId = 0;       // 0 is the mouse; fingers count from 1
    float x = 0.0f;        // fraction of the frame width, from the left
    float y = 0.0f;        // fraction of the frame height, from the top
    int width = 0;
    int height = 0;
};

}  // namespace velmora
