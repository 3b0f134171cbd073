#pragma once
// Turns SDL's events into the game's input: arrows, Center (Enter, keypad Enter, gamepad
// A), Back (Escape, Backspace, gamepad B, the Android back key), touches from the mouse
// and from fingers, window resizes, F11 and quit. Key repeats are dropped: the game acts
// on one press and one release.
#include <SDL2/SDL_events.h>
#include <vector>

#include "platform/gamepad.h"
#include "platform/input_event.h"

namespace velmora {

class InputMapper {
public:
    InputMapper();

    // Appends what the event means to out (nothing for events the game ignores).
    void map(const SDL_Event& event, std::vector<InputEvent>& out);
    const Gamepads& gamepads() const { return gamepads_; }

private:
    void mouse(const SDL_Event& event, std::vector<InputEvent>& out);
    Gamepads gamepads_;
    bool mouseDown_ = false;
};

// The game key of a keyboard scancode; Other for keys the game does not use.
KeyCode keyOfScancode(int scancode);

}  // namespace velmora
