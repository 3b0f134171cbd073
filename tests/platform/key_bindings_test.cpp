// Key bindings as data: the controls file maps keyboard keys and gamepad buttons to the
// game's keys; a game key it names takes only its keys, one it leaves out keeps its
// defaults, and a line that cannot be read changes nothing and is named.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/controls_file.h"
#include "platform/key_bindings.h"
#include "platform/log.h"
#include "temp_folder.h"

namespace velmora {
namespace {

// Controls text goes through KeyBindings::parse, which returns a full table and adds one message
// per unreadable line to problems; the tests then query the table by SDL scancode or button
// number. The default text and the built-in defaults are two sources that must agree, so they are
// compared code by code. The last test goes through loadControlsFile, which adds the disk and the
// log to the same parsing.
TEST(KeyBindings, TheDefaultFileReadsBackAsTheDefaults) {
    std::vector<std::string> problems;
    const KeyBindings read = KeyBindings::parse(KeyBindings::defaultFileText(), problems);
    // front() is reached only when the check fails, as gtest evaluates the streamed part on
    // failure, so an empty list is never read.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const KeyBindings defaults = KeyBindings::defaults();
    // Codes bound to nothing are compared too, so an extra binding in the text fails just as a
    // missing one does.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        EXPECT_EQ(read.keyOfScancode(code), defaults.keyOfScancode(code)) << SDL_GetScancodeName(SDL_Scancode(code));
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        EXPECT_EQ(read.keyOfButton(button), defaults.keyOfButton(button)) << button;
    EXPECT_EQ(defaults.keyOfScancode(SDL_SCANCODE_KP_ENTER), KeyCode::Center);
    EXPECT_EQ(defaults.keyOfButton(SDL_CONTROLLER_BUTTON_B), KeyCode::Back);
}

TEST(KeyBindings, ARemappedGameKeyTakesOnlyItsNewKeysAndTheOthersKeepTheirs) {
    std::vector<std::string> problems;
    // Space and button x both name center, and both must hold: lines for one game key add up
    // instead of the last one winning. Naming center at all is what drops its defaults, Return and
    // button A.
    const KeyBindings b = KeyBindings::parse(
        "# a remote whose OK key sends Space and whose back key sends Menu\n"
        "key Space = center\n"
        "  key Menu = back   # the remote's back\n"
        "button x = center\n"
        "key Backspace = back\n"
        "key Left = none\n",
        problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_SPACE), KeyCode::Center);
    EXPECT_EQ(b.keyOfButton(SDL_CONTROLLER_BUTTON_X), KeyCode::Center);
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_RETURN), KeyCode::Other) << "center was rebound";
    EXPECT_EQ(b.keyOfButton(SDL_CONTROLLER_BUTTON_A), KeyCode::Other) << "center was rebound";
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_MENU), KeyCode::Back);
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_BACKSPACE), KeyCode::Back);
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_ESCAPE), KeyCode::Other) << "back was rebound";
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_LEFT), KeyCode::Other) << "turned off";
    // The line "key Left = none" frees that keyboard key without naming the game key left, so the
    // pad's binding stays.
    EXPECT_EQ(b.keyOfButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), KeyCode::Left) << "left keeps its other defaults";
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_UP), KeyCode::Up) << "untouched";
}

TEST(KeyBindings, ABadLineIsNamedAndTheDefaultItWouldHaveChangedIsKept) {
    std::vector<std::string> problems;
    // Five bad lines, each broken in a different place, then a good one to show that parsing
    // carries on after them.
    const KeyBindings b = KeyBindings::parse(
        "key Enterr = center\n"       // no such key
        "button z = back\n"           // no such button
        "key Space = jump\n"          // no such game key
        "pad Space = center\n"        // neither key nor button
        "key Space center\n"          // no '='
        "key Up = up\n",
        problems);
    // ASSERT, because the checks below index problems[0] to problems[4].
    ASSERT_EQ(problems.size(), 5u);
    // rfind with position 0 matches at the start only, so this pins the message's opening: the
    // line number, counted from 1.
    EXPECT_EQ(problems[0].rfind("1: unknown keyboard key 'Enterr'", 0), 0u) << problems[0];
    EXPECT_NE(problems[1].find("unknown gamepad button 'z'"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("unknown game key 'jump'"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("'pad'"), std::string::npos) << problems[3];
    EXPECT_NE(problems[4].find("'key Space center'"), std::string::npos) << problems[4];
    // "key Enterr = center" does name center, but a rejected line must not count as naming it, or
    // Return would lose its default.
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_RETURN), KeyCode::Center);
    EXPECT_EQ(b.keyOfButton(SDL_CONTROLLER_BUTTON_B), KeyCode::Back);
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_SPACE), KeyCode::Other);
    EXPECT_EQ(b.keyOfScancode(SDL_SCANCODE_UP), KeyCode::Up);
}

TEST(ControlsFile, TheFirstRunWritesTheDefaultsAndALaterBadLineIsLogged) {
    test::TempFolder folder;
    const std::string path = folder.file(kControlsFileName);
    const KeyBindings first = loadControlsFile(path);
    EXPECT_EQ(test::readWholeFile(path), KeyBindings::defaultFileText());
    EXPECT_EQ(first.keyOfScancode(SDL_SCANCODE_RETURN), KeyCode::Center);

    test::writeWholeFile(path, "key Space = center\nkey Nowhere = back\n");
    // Capture starts after the first load, so the lines looked at come from the second.
    log::setCapture(true);
    const KeyBindings later = loadControlsFile(path);
    const auto lines = log::captured();
    log::setCapture(false);
    EXPECT_EQ(later.keyOfScancode(SDL_SCANCODE_SPACE), KeyCode::Center);
    EXPECT_EQ(later.keyOfScancode(SDL_SCANCODE_ESCAPE), KeyCode::Back);
    bool named = false;
    // The bad binding is on the second line, so the log must hold the path followed by ":2:" and
    // the unknown key in one and the same line.
    for (const auto& l : lines) named = named || (l.find(path + ":2:") != std::string::npos && l.find("Nowhere") != std::string::npos);
    EXPECT_TRUE(named) << "the log names the file and line of the bad binding";
    EXPECT_EQ(test::readWholeFile(path), "key Space = center\nkey Nowhere = back\n") << "the player's file is left alone";
}

}  // namespace
}  // namespace velmora
