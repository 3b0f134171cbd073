#pragma once
// Connected game controllers. Controllers are opened as they are plugged in
// (SDL_CONTROLLERDEVICEADDED) and closed as they go; the left stick is read as arrows:
// past the dead zone it presses the arrow of its direction, back inside it releases it.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <map>
#include <vector>

#include "platform/input_event.h"
#include "platform/key_bindings.h"

namespace velmora {

class Gamepads {
public:
    // Stick travel (of 32767) below which the stick counts as centred.
    static constexpr int kStickDeadZone = 12000;

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Handles controller events; appends key events to out. False when the event is not a
    // controller event.
    bool handle(const SDL_Event& event, std::vector<InputEvent>& out);
    int connectedCount() const { return static_cast<int>(open_.size()); }
    // Buttons from now on mean what these bindings say (the stick stays the arrows).
    void setBindings(const KeyBindings& bindings) { bindings_ = bindings; }

private:
    struct StickState {
        KeyCode horizontal = KeyCode::Other;  // the arrow the stick holds down, or Other
        KeyCode vertical = KeyCode::Other;
    };
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void stickAxis(SDL_JoystickID id, int axis, int value, std::vector<InputEvent>& out);

    KeyBindings bindings_ = KeyBindings::defaults();
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<SDL_JoystickID, StickState> sticks_;
};

// The game key of a controller button by the default bindings; Other for buttons the game does not use.
KeyCode keyOfControllerButton(int button);

}  // namespace velmora
