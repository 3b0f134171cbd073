// Input: keyboard, gamepad (buttons, D-pad, left stick with a dead zone, plugged in while
// running), mouse and fingers all become the game's keys and touches.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input_mapper.h"

namespace velmora {
namespace {

using Kind = InputEvent::Kind;

// Feeds SDL events, hand-built or raised by a virtual joystick, into an InputMapper and checks the
// InputEvents it appends to the caller's vector. The two parameter tables call the lookups
// keyOfScancode and keyOfControllerButton directly, while the InputMapping tests fill in SDL_Event
// structs, so they need no window or device. The VirtualPad tests go through SDL's own queue:
// button() and axis() change the device, pump() turns that into mapped events, and keys() reduces
// them to key presses. A mapper remembers held buttons and finger ids between events, so the order
// of calls within a test matters.
struct ScancodeCase {
    SDL_Scancode scancode;
    KeyCode key;
};

class Keyboard : public ::testing::TestWithParam<ScancodeCase> {};

// The scancode's name is streamed into the failure message because the parameter struct has no
// printer of its own.
TEST_P(Keyboard, KeysMapToTheGamesKeys) {
    EXPECT_EQ(keyOfScancode(GetParam().scancode), GetParam().key) << SDL_GetScancodeName(GetParam().scancode);
}

// Several scancodes share one key: Return and keypad Enter give Center, while Escape, Backspace
// and AC_BACK give Back. A and Space pin the fallback, where a key without a role gives Other.
INSTANTIATE_TEST_SUITE_P(Keys, Keyboard,
                         ::testing::Values(ScancodeCase{SDL_SCANCODE_LEFT, KeyCode::Left},
                                           ScancodeCase{SDL_SCANCODE_RIGHT, KeyCode::Right},
                                           ScancodeCase{SDL_SCANCODE_UP, KeyCode::Up},
                                           ScancodeCase{SDL_SCANCODE_DOWN, KeyCode::Down},
                                           ScancodeCase{SDL_SCANCODE_RETURN, KeyCode::Center},
                                           ScancodeCase{SDL_SCANCODE_KP_ENTER, KeyCode::Center},
                                           ScancodeCase{SDL_SCANCODE_ESCAPE, KeyCode::Back},
                                           ScancodeCase{SDL_SCANCODE_BACKSPACE, KeyCode::Back},
                                           ScancodeCase{SDL_SCANCODE_AC_BACK, KeyCode::Back},
                                           ScancodeCase{SDL_SCANCODE_A, KeyCode::Other},
                                           ScancodeCase{SDL_SCANCODE_SPACE, KeyCode::Other}));

// Zeroing the event first makes every field not set here read as 0. The default repeat of 0 means
// a fresh press; SDL sets it non-zero for the presses it generates while a key is held.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// Three events go in and two come out: the middle one carries repeat 1 and must add nothing, so
// out[1] is the release.
TEST(InputMapping, PressAndReleaseComeThroughAndRepeatsDoNot) {
    InputMapper mapper;
    std::vector<InputEvent> out;
    mapper.map(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), out);
    mapper.map(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 1), out);
    mapper.map(keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT), out);
    // This is an ASSERT because the indexing below would read past the end of a shorter vector.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::KeyDown);
    EXPECT_EQ(out[0].key, KeyCode::Left);
    EXPECT_EQ(out[1].kind, Kind::KeyUp);
}

// The release must add nothing, or one tap would toggle twice and end where it started.
TEST(InputMapping, F11TogglesFullscreenOncePerPress) {
    InputMapper mapper;
    std::vector<InputEvent> out;
    mapper.map(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11), out);
    mapper.map(keyEvent(SDL_KEYUP, SDL_SCANCODE_F11), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::ToggleFullscreen);
}

TEST(InputMapping, TheMouseIsTouchZeroInFractionsOfTheFrame) {
    InputMapper mapper;
    // The frame size is the divisor for mouse positions, so it has to be set before the first
    // click: 200 of 800 and 100 of 400 both become 0.25.
    mapper.setFrameSize(800, 400);
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;  // no button held: nothing
    e.motion.x = 10;
    mapper.map(e, out);
    // SDL_Event is a union, so motion and button fields share bytes. Clearing it between steps
    // keeps values of the last event out of the next one.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 100;
    mapper.map(e, out);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 400;
    e.motion.y = 200;
    mapper.map(e, out);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 800;
    e.button.y = 400;
    mapper.map(e, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::TouchDown);
    EXPECT_EQ(out[0].touchId, 0);
    EXPECT_FLOAT_EQ(out[0].x, 0.25f);
    EXPECT_FLOAT_EQ(out[0].y, 0.25f);
    EXPECT_EQ(out[1].kind, Kind::TouchMove);
    EXPECT_FLOAT_EQ(out[1].x, 0.5f);
    EXPECT_EQ(out[2].kind, Kind::TouchUp);
    // Releasing at y 400 of 400 gives exactly 1.0, so the far edge belongs to the range.
    EXPECT_FLOAT_EQ(out[2].y, 1.0f);
}

// SDL can send a mouse event for a touch as well as the finger event, marked with
// SDL_TOUCH_MOUSEID. Mapping both would report one finger as two touches.
TEST(InputMapping, MouseEventsMadeUpFromTouchesAreNotCountedTwice) {
    InputMapper mapper;
    mapper.setFrameSize(100, 100);
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    mapper.map(e, out);
    EXPECT_TRUE(out.empty());
}

TEST(InputMapping, FingersGetSmallIdsOfTheirOwn) {
    InputMapper mapper;
    std::vector<InputEvent> out;
    // SDL already gives finger positions as fractions from 0 to 1, so this test sets no frame
    // size.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        mapper.map(e, out);
    };
    finger(SDL_FINGERDOWN, 9001, 0.1f, 0.2f);
    finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 9001, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 9001, 0.3f, 0.2f);
    finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f);  // takes the freed id
    finger(SDL_FINGERMOTION, 555, 0.0f, 0.0f);  // never went down: ignored
    // Six calls give five events. Ids start at 1 because 0 belongs to the mouse; finger 42 still
    // holds 2 when finger 7 lands, so the lifted finger's 1 is reused.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].touchId, 1);
    EXPECT_EQ(out[1].touchId, 2);
    EXPECT_EQ(out[2].kind, Kind::TouchMove);
    EXPECT_EQ(out[2].touchId, 1);
    EXPECT_EQ(out[3].kind, Kind::TouchUp);
    EXPECT_FLOAT_EQ(out[3].x, 0.3f);
    EXPECT_EQ(out[4].touchId, 1);
}

TEST(InputMapping, AResizeAndQuitAreReported) {
    InputMapper mapper;
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // SDL sends SIZE_CHANGED whether the user or the program altered the window, with the new
    // width in data1 and height in data2.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 480;
    mapper.map(e, out);
    e = {};
    e.type = SDL_QUIT;
    mapper.map(e, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Resized);
    EXPECT_EQ(out[0].width, 640);
    EXPECT_EQ(out[1].kind, Kind::Quit);
}

struct ButtonCase {
    SDL_GameControllerButton button;
    KeyCode key;
};

class ControllerButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ControllerButtons, MapToTheGamesKeys) { EXPECT_EQ(keyOfControllerButton(GetParam().button), GetParam().key); }

// X stands for the buttons without a role and must give Other, as unmapped keyboard keys do.
INSTANTIATE_TEST_SUITE_P(Buttons, ControllerButtons,
                         ::testing::Values(ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_A, KeyCode::Center},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_X, KeyCode::Other}));

// A virtual controller plugged in while the mapper runs.
class VirtualPad : public ::testing::Test {
protected:
    // The order matters: draining first throws away the added events of controllers already on the
    // machine, which pump() would otherwise hand to the mapper and count. The virtual device is
    // attached after that, so the expected count is exactly one.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        drain();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The device has as many axes and buttons as SDL's controller enums name, so button() and
        // axis() can pass those values as raw joystick indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        pump();  // the hot-plug event opens it
        ASSERT_EQ(mapper.gamepads().connectedCount(), 1);
        // The lookup finds a joystick that is already open, so it has to come after pump(). The
        // handle belongs to whoever opened it and is not closed here.
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
        ASSERT_NE(joystick, nullptr);
        out.clear();
    }
    // Runs even when an ASSERT in SetUp failed, hence the check for an index that was never set.
    // Draining keeps leftover events from reaching the next test.
    void TearDown() override {
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        drain();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    // SDL_JoystickUpdate reads the device state and queues the changes, then the loop maps them.
    // Results pile up in out across calls until a test clears it.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper.map(e, out);
    }
    static void drain() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    // Setting a virtual button only stores its state; the event appears at the next update, which
    // pump() performs.
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
        pump();
    }
    // Keeps presses and releases in order and drops other kinds, so a test can compare the whole
    // history since SetUp.
    std::vector<std::pair<Kind, KeyCode>> keys() const {
        std::vector<std::pair<Kind, KeyCode>> k;
        for (const auto& e : out)
            if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) k.emplace_back(e.kind, e.key);
        return k;
    }

    InputMapper mapper;
    std::vector<InputEvent> out;
    // Below zero means no device is attached and TearDown has nothing to detach.
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, AAndTheDpadAreCenterAndArrows) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    // Down is still held here. A second press must not release it, so the history ends in two
    // KeyDowns.
    button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(keys(), (std::vector<std::pair<Kind, KeyCode>>{{Kind::KeyDown, KeyCode::Center},
                                                            {Kind::KeyUp, KeyCode::Center},
                                                            {Kind::KeyDown, KeyCode::Down},
                                                            {Kind::KeyDown, KeyCode::Back}}));
}

TEST_F(VirtualPad, TheLeftStickIsArrowsOutsideTheDeadZone) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, Gamepads::kStickDeadZone / 2);  // a drift: nothing
    EXPECT_TRUE(keys().empty());
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 31000);  // still right: no second press
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);  // straight across: right up, left down
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);  // pushed forward is up
    // Six axis moves give five events: the drift and the move from 30000 to 31000 add none, and
    // the jump to -30000 adds two, with the release ahead of the new press.
    EXPECT_EQ(keys(), (std::vector<std::pair<Kind, KeyCode>>{{Kind::KeyDown, KeyCode::Right},
                                                            {Kind::KeyUp, KeyCode::Right},
                                                            {Kind::KeyDown, KeyCode::Left},
                                                            {Kind::KeyUp, KeyCode::Left},
                                                            {Kind::KeyDown, KeyCode::Up}}));
}

TEST_F(VirtualPad, UnpluggingClosesTheController) {
    ASSERT_EQ(SDL_JoystickDetachVirtual(deviceIndex), 0);
    // The device is gone, so TearDown must not detach the same index again.
    deviceIndex = -1;
    pump();
    EXPECT_EQ(mapper.gamepads().connectedCount(), 0);
}

}  // namespace
}  // namespace velmora
