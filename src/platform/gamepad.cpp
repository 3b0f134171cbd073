/*
 * Translates SDL controller events into the game's key events. handle opens and closes devices,
 * maps buttons through the bindings, and sends left stick motion to stickAxis, which remembers the
 * arrow held on each axis and reports only changes. Both maps are keyed by SDL's instance id, and
 * buttons or sticks of controllers not opened here produce nothing.
 */
#include "platform/gamepad.h"

#include "platform/log.h"

namespace velmora {

KeyCode keyOfControllerButton(int button) { return KeyBindings::defaults().keyOfButton(button); }

Gamepads::~Gamepads() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log::warn(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A second open of the same device returns the same controller with a higher count, so the
    // extra open is given back here.
    if (open_.count(id) != 0) {
        SDL_GameControllerClose(controller);  // already ours; SDL counts opens
        return;
    }
    open_[id] = controller;
    sticks_[id] = StickState{};
    log::info(std::string("game controller connected: ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
}

void Gamepads::close(SDL_JoystickID id) {
    const auto it = open_.find(id);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    sticks_.erase(id);
    log::info("game controller disconnected");
}

void Gamepads::stickAxis(SDL_JoystickID id, int axis, int value, std::vector<InputEvent>& out) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    StickState& state = sticks_[id];
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    KeyCode& held = horizontal ? state.horizontal : state.vertical;
    KeyCode now = KeyCode::Other;
    if (value <= -kStickDeadZone) now = horizontal ? KeyCode::Left : KeyCode::Up;  // SDL's y grows downward
    if (value >= kStickDeadZone) now = horizontal ? KeyCode::Right : KeyCode::Down;
    // Motion within the same zone ends here, so a held stick presses its arrow once and not on
    // each event.
    if (now == held) return;
    // The release goes out before the press: a jump from -15000 to 15000 on x gives KeyUp Left,
    // then KeyDown Right, so opposite arrows are not down together.
    if (held != KeyCode::Other) {
        InputEvent up;
        up.kind = InputEvent::Kind::KeyUp;
        up.key = held;
        out.push_back(up);
    }
    if (now != KeyCode::Other) {
        InputEvent down;
        down.kind = InputEvent::Kind::KeyDown;
        down.key = now;
        out.push_back(down);
    }
    held = now;
}

bool Gamepads::handle(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        // SDL puts a device index in the added event but an instance id in the removed one, so the
        // two values are not interchangeable.
        case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (open_.count(event.cbutton.which) == 0) return true;
            const KeyCode key = bindings_.keyOfButton(event.cbutton.button);
            // An unbound button is still a controller event, so it counts as handled.
            if (key == KeyCode::Other) return true;
            InputEvent e;
            e.kind = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = key;
            out.push_back(e);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (open_.count(event.caxis.which) != 0) stickAxis(event.caxis.which, event.caxis.axis, event.caxis.value, out);
            return true;
        default: return false;
    }
}

}  // namespace velmora
