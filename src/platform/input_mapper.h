#pragma once
// Turns SDL's events into the game's input: arrows, Center (Enter, keypad Enter, gamepad
// A), Back (Escape, Backspace, gamepad B, the Android back key), touches from the mouse
// and from fingers, window resizes, F11 and quit. Key repeats are dropped: the game acts
// on one press and one release.
#include <SDL2/SDL_events.h>
#include <cstdint>
#include <map>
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
    // The window size that mouse positions are fractions of, when the event's window
    // cannot be looked up (a resize event sets it too).
    void setFrameSize(int width, int height);

private:
    void mouse(const SDL_Event& event, std::vector<InputEvent>& out);
    bool fractionOf(uint32_t windowId, int x, int y, float& fx, float& fy) const;
    int fingerTouchId(int64_t fingerId, bool create);
    Gamepads gamepads_;
    bool mouseDown_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::map<int64_t, int> fingers_;  // SDL finger id -> our touch id
};

// The game key of a keyboard scancode; Other for keys the game does not use.
KeyCode keyOfScancode(int scancode);

}  // namespace velmora
