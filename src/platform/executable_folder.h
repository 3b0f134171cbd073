#pragma once
// The folder the running program was started from, so an installed game can find the files
// it was installed with wherever its prefix is.
#include <filesystem>

namespace velmora {

// Empty when the system cannot tell.
std::filesystem::path executableFolder();

}  // namespace velmora
