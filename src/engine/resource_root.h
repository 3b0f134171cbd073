#pragma once
// The process-wide resource folder: every file name the game uses ("psd/MainBG.png",
// "plist/main/main.plist", "fonts/NormalFont.ttf") is relative to it. It starts as the
// build's generated res/ folder and can be set at start-up (--res-dir).
#include <string>

namespace velmora::resources {

void setRoot(const std::string& folder);
const std::string& root();
// The root joined with a relative name; absolute names are kept as they are.
std::string fullPath(const std::string& name);
bool exists(const std::string& name);

}  // namespace velmora::resources
