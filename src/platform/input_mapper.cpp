/*
 * Sorts SDL events into the game's own: map offers each one to the gamepads first, and what they
 * leave goes through a switch that appends at most one event. Two things remembered between calls
 * hold touches together: whether the left mouse button is down, and which number each finger has.
 * Keyboard keys are looked up in the bindings, of which the gamepads are given the same set.
 */
#include "platform/input_mapper.h"

#include <SDL2/SDL.h>

namespace velmora {

KeyCode keyOfScancode(int scancode) { return KeyBindings::defaults().keyOfScancode(scancode); }

InputMapper::InputMapper() : bindings_(KeyBindings::defaults()) { gamepads_.setBindings(bindings_); }

// Both must change together, or keyboard and gamepad would follow different bindings.
void InputMapper::setBindings(const KeyBindings& bindings) {
    bindings_ = bindings;
    gamepads_.setBindings(bindings);
}

void InputMapper::setFrameSize(int width, int height) {
    frameWidth_ = width;
    frameHeight_ = height;
}

// Divides by the window's size, in the units SDL gives mouse positions in: x 320 in a window 1280
// wide gives 0.25. Without a usable size it returns false and leaves fx and fy as they were.
bool InputMapper::fractionOf(uint32_t windowId, int x, int y, float& fx, float& fy) const {
    int w = frameWidth_, h = frameHeight_;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return false;
    fx = static_cast<float>(x) / static_cast<float>(w);
    fy = static_cast<float>(y) / static_cast<float>(h);
    return true;
}

int InputMapper::fingerTouchId(int64_t fingerId, bool create) {
    const auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Small numbers from 1, reused once free; 0 is the mouse.
    int id = 1;
    // Finds the lowest number no finger holds: with 1 and 3 in use it stops at 2. The break leaves
    // before ++id, which would step past the free number.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [finger, used] : fingers_) taken = taken || used == id;
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

void InputMapper::map(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (gamepads_.handle(event, out)) return;
    InputEvent e;
    switch (event.type) {
        case SDL_QUIT:
            e.kind = InputEvent::Kind::Quit;
            out.push_back(e);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return;
            // Caught before the bindings are asked, so F11 cannot serve as a game key; its release
            // is swallowed too.
            if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
                if (event.type == SDL_KEYDOWN) {
                    e.kind = InputEvent::Kind::ToggleFullscreen;
                    out.push_back(e);
                }
                return;
            }
            e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            // An unbound key still goes out, as Other.
            e.key = bindings_.keyOfScancode(event.key.keysym.scancode);
            out.push_back(e);
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                e.kind = InputEvent::Kind::Resized;
                e.width = event.window.data1;
                e.height = event.window.data2;
                setFrameSize(e.width, e.height);
                out.push_back(e);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                e.kind = InputEvent::Kind::FocusLost;
                out.push_back(e);
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: mouse(event, out); return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            // Only a press may claim a number; a move or release of an unknown finger gets -1 and
            // is dropped.
            const int id = fingerTouchId(event.tfinger.fingerId, down);
            if (id < 0) return;
            e.kind = down ? InputEvent::Kind::TouchDown
                          : (event.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp : InputEvent::Kind::TouchMove);
            e.touchId = id;
            // SDL gives finger positions as fractions already, so no window size is needed.
            e.x = event.tfinger.x;
            e.y = event.tfinger.y;
            // e holds the number already, so the next finger may reuse it.
            if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
            out.push_back(e);
            return;
        }
        default: return;
    }
}

void InputMapper::mouse(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Touches also arrive as mouse events made up by SDL; the finger events carry them.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        InputEvent e;
        e.kind = InputEvent::Kind::TouchMove;
        if (!fractionOf(event.motion.windowID, event.motion.x, event.motion.y, e.x, e.y)) return;
        out.push_back(e);
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseDown_) return;
    InputEvent e;
    e.kind = down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
    if (!fractionOf(event.button.windowID, event.button.x, event.button.y, e.x, e.y)) return;
    // Set only once the position is known: a press without one leaves the button up, so its moves
    // and release are dropped too.
    mouseDown_ = down;
    out.push_back(e);
}

}  // namespace velmora
