#pragma once
// Turns SDL's events into the game's input: the game's keys from keyboard keys and gamepad
// buttons as the bindings say (by default arrows, Center from Enter, keypad Enter and
// gamepad A, Back from Escape, Backspace, gamepad B and the Android back key), touches from the mouse
// and from fingers, window resizes, F11 and quit. Key repeats are dropped: the game acts
// on one press and one release.
#include <SDL2/SDL_events.h>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gamepad.h"
#include "platform/input_event.h"
#include "platform/key_bindings.h"

namespace velmora {

class InputMapper {
public:
    InputMapper();

    // Appends what the event means to out (nothing for events the game ignores).
    void map(const SDL_Event& event, std::vector<InputEvent>& out);
    const Gamepads& gamepads() const { return gamepads_; }
    // Keys and buttons from now on mean what these bindings say.
    void setBindings(const KeyBindings& bindings);
    // The window size that mouse positions are fractions of, when the event's window
    // cannot be looked up (a resize event sets it too).
    void setFrameSize(int width, int height);

private:
    void mouse(const SDL_Event& event, std::vector<InputEvent>& out);
    bool fractionOf(uint32_t windowId, int x, int y, float& fx, float& fy) const;
    int fingerTouchId(int64_t fingerId, bool create);
    KeyBindings bindings_;
    Gamepads gamepads_;
    bool mouseDown_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::map<int64_t, int> fingers_;  // SDL finger id -> our touch id
};

// The game key of a keyboard scancode by the default bindings; Other for keys the game does not use.
KeyCode keyOfScancode(int scancode);

}  // namespace velmora
