#pragma once
// Every scene change of the game goes through here, so the screens need not know one
// another: the hub asks for a battle, the battle for the hub, either may end the run.
// Scenes always replace each other (no stack); the change is applied between ticks.
//
// The battle registers how its scene is made (setGameSceneFactory) and, for the practice
// start `velmora --battle LEVEL [--plane K] [--subweapon S]`, how that start is made
// (setPracticeStartFactory). Until it has, asking for a battle is logged and ignored.
#include <functional>
#include <memory>
#include <optional>

#include "shell/launch_options.h"

namespace velmora {

class Scene;

using SceneFactory = std::function<std::shared_ptr<Scene>()>;
// Gets the practice options (level, plane, sub-weapon) and makes the first scene after
// the splash instead of the guide or the hub.
using PracticeStartFactory = std::function<std::shared_ptr<Scene>(const shell::LaunchOptions& options)>;

// Each returns the factory it replaces, so a test can put it back.
SceneFactory setGameSceneFactory(SceneFactory factory);
PracticeStartFactory setPracticeStartFactory(PracticeStartFactory factory);
bool hasGameSceneFactory();

// A new main scene (a new hub) replaces the running scene.
void replaceWithMainScene();
// A new battle scene at the current level replaces the running scene. False when no
// battle is registered.
bool replaceWithGameScene();
// A new battle scene through the battle's factory, or nullptr when none is registered.
std::shared_ptr<Scene> createGameScene();
// The practice start's first scene, or nullptr when the options ask for none or no
// battle is registered.
std::shared_ptr<Scene> createPracticeStart(const shell::LaunchOptions& options);
// The application ends after the current frame.
void endApplication();

}  // namespace velmora
