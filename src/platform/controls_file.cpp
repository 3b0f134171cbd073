/*
 * Turns the controls file into key bindings, first writing the default text when the file does not
 * exist. Each way out returns usable bindings, and trouble goes to the log instead of the caller.
 */
#include "platform/controls_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log.h"

namespace velmora {

KeyBindings loadControlsFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream out(path, std::ios::out | std::ios::trunc);
        out << KeyBindings::defaultFileText();
        // A stream that failed to open stays failed through the write, so this one test covers
        // both.
        if (!out) log::warn("the controls file " + path + " cannot be written; the default controls apply");
        return KeyBindings::defaults();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::warn("the controls file " + path + " cannot be read; the default controls apply");
        return KeyBindings::defaults();
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    KeyBindings bindings = KeyBindings::parse(text.str(), problems);
    for (const std::string& problem : problems) log::warn(path + ":" + problem + "; the default is kept");
    return bindings;
}

}  // namespace velmora
