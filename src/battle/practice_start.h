#pragma once
// The practice start, `velmora --battle LEVEL [--plane K] [--subweapon S]`: straight from
// the splash into a battle at LEVEL, flying plane K (the profile's plane when not given)
// with sub-weapon S (none when not given). The plane chosen here is not saved.
#include <memory>

#include "shell/launch_options.h"

namespace velmora {
class Scene;
}

namespace velmora::battle {

std::shared_ptr<Scene> createPracticeStart(const shell::LaunchOptions& options);
// Hands createPracticeStart to the scene flow; the battle scene's module does it at load.
void registerPracticeStart();

}  // namespace velmora::battle
