/*
 * Turns a font name into a path to open: names with a font extension are looked up as files, and
 * everything else, missing files included, ends at the one system font.
 */
#include "platform/font_finder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "platform/log.h"

namespace velmora {

bool isFontFileName(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

std::string findFont(const std::string& name, const std::string& resourceRoot) {
    if (!isFontFileName(name)) return kSystemFontPath;
    std::filesystem::path path(name);
    if (!path.is_absolute()) path = std::filesystem::path(resourceRoot) / path;
    std::error_code error;
    // With the error_code a failed lookup does not throw; it counts as a missing file.
    if (std::filesystem::is_regular_file(path, error)) return path.string();
    static std::set<std::string> reported;
    if (reported.insert(name).second) log::warn("missing font " + name + "; the system font stands in");
    return kSystemFontPath;
}

}  // namespace velmora
