#pragma once
// The practice start, `velmora --battle LEVEL [--plane K] [--subweapon S]`: straight from
// the splash into a battle at LEVEL, flying plane K (the profile's plane when not given)
// with sub-weapon S (none when not given). The plane chosen here is not saved.
#include <memory>

#include "shell/launch_options.h"

namespace velmora {
class Scene;
}

namespace velmora::shell {

// The first scene after the splash, or nullptr when the options ask for no practice.
std::shared_ptr<Scene> createPracticeStart(const LaunchOptions& options);

}  // namespace velmora::shell
