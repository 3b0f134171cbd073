#pragma once
// The process-wide resource folder: every file name the game uses ("psd/MainBG.png",
// "plist/main/main.plist", "fonts/NormalFont.ttf") is relative to it. It starts where
// defaultRoot() finds the game's files and can be set at start-up (--res-dir).
#include <filesystem>
#include <string>

namespace velmora::resources {

void setRoot(const std::string& folder);
const std::string& root();
// The root joined with a relative name; absolute names are kept as they are.
std::string fullPath(const std::string& name);
bool exists(const std::string& name);

// Where the game's files are for a program in `programFolder`: its res/ folder in a build tree
// (the art generator draws it beside the game), else ../share/velmora as installed (bin/ and
// share/ under one prefix), else "res" under the working folder. Nothing of the build's own
// paths is compiled in, so an installed or unpacked game works from wherever it was put.
std::string findRoot(const std::filesystem::path& programFolder);
// findRoot() for the running program.
std::string defaultRoot();

}  // namespace velmora::resources
