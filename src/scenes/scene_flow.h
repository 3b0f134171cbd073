#pragma once
// Every scene change of the game goes through here, so the screens need not know one
// another: the hub asks for a battle, the battle for the hub, either may end the run.
// Scenes always replace each other (no stack); the change is applied between ticks.
//
// The shell registers how a battle scene (setGameSceneFactory) and a main scene
// (setMainSceneFactory) are made, so the screens that ask for them depend on neither.
// Until a factory is registered, asking for its scene is logged and ignored.
#include <functional>
#include <memory>

namespace velmora {

class Scene;

using SceneFactory = std::function<std::shared_ptr<Scene>()>;

// Each returns the factory it replaces, so a test can put it back.
SceneFactory setGameSceneFactory(SceneFactory factory);
SceneFactory setMainSceneFactory(SceneFactory factory);
bool hasGameSceneFactory();

// A new main scene (a new hub) replaces the running scene.
void replaceWithMainScene();
// A new battle scene at the current level replaces the running scene. False when no
// battle is registered.
bool replaceWithGameScene();
// A new battle scene through the battle's factory, or nullptr when none is registered.
std::shared_ptr<Scene> createGameScene();
// The application ends after the current frame.
void endApplication();

}  // namespace velmora
