#pragma once
// The player's `controls` file in the data folder: made with the default bindings on the
// first run, read on every start. A line that cannot be read is named in the log and the
// default it would have changed is kept; a file that cannot be read at all leaves the
// defaults.
#include <string>

#include "platform/key_bindings.h"

namespace velmora {

inline constexpr const char* kControlsFileName = "controls";

KeyBindings loadControlsFile(const std::string& path);

}  // namespace velmora
