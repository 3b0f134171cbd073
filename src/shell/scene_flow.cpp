/*
 * Holds the two registered scene factories and routes scene changes to the current Director.
 * Callers that start a battle get the scene from the registered factory first, and the Director is
 * asked to replace the running scene only when there is one.
 */
#include "shell/scene_flow.h"

#include <utility>

#include "engine/director.h"
#include "engine/scene.h"
#include "platform/log.h"
#include "shell/main_scene.h"

namespace velmora {
namespace {

SceneFactory& gameSceneFactory() {
    // Built on first use, so a factory may be registered even during static initialization.
    static SceneFactory factory;
    return factory;
}

PracticeStartFactory& practiceFactory() {
    static PracticeStartFactory factory;
    return factory;
}

}  // namespace

SceneFactory setGameSceneFactory(SceneFactory factory) {
    // An empty function passed here unregisters the battle.
    return std::exchange(gameSceneFactory(), std::move(factory));
}

PracticeStartFactory setPracticeStartFactory(PracticeStartFactory factory) {
    return std::exchange(practiceFactory(), std::move(factory));
}
bool hasGameSceneFactory() { return static_cast<bool>(gameSceneFactory()); }

void replaceWithMainScene() {
    if (Director* director = Director::current()) director->replaceScene(MainScene::createScene());
}

std::shared_ptr<Scene> createGameScene() {
    if (!gameSceneFactory()) {
        log::warn("no battle scene is registered; the battle cannot start");
        return nullptr;
    }
    return gameSceneFactory()();
}

bool replaceWithGameScene() {
    Director* director = Director::current();
    if (!director) return false;
    auto scene = createGameScene();
    // Without a new scene the running one stays in place.
    if (!scene) return false;
    director->replaceScene(scene);
    return true;
}

std::shared_ptr<Scene> createPracticeStart(const shell::LaunchOptions& options) {
    // No battle level means no practice, even when a plane or sub-weapon was given.
    if (!options.battleLevel) return nullptr;
    if (!practiceFactory()) {
        log::warn("the practice start (--battle) is not available in this build; starting normally");
        return nullptr;
    }
    return practiceFactory()(options);
}

void endApplication() {
    if (Director* director = Director::current()) director->end();
}

}  // namespace velmora
