/*
 * Keeps two process-wide scene factories and turns requests for a scene change into calls on the
 * current Director. The setters swap a factory in and hand the old one back. The replace functions
 * run the factory anew for each change, so no scene is kept here. Without a current Director, the
 * replace and end requests do nothing.
 */
#include "scenes/scene_flow.h"

#include <utility>

#include "engine/director.h"
#include "engine/scene.h"
#include "platform/log.h"

namespace velmora {
namespace {

SceneFactory& gameSceneFactory() {
    static SceneFactory factory;
    return factory;
}

SceneFactory& mainSceneFactory() {
    static SceneFactory factory;
    return factory;
}

}  // namespace

SceneFactory setGameSceneFactory(SceneFactory factory) {
    return std::exchange(gameSceneFactory(), std::move(factory));
}

SceneFactory setMainSceneFactory(SceneFactory factory) {
    return std::exchange(mainSceneFactory(), std::move(factory));
}
bool hasGameSceneFactory() { return static_cast<bool>(gameSceneFactory()); }

void replaceWithMainScene() {
    Director* director = Director::current();
    if (!director) return;
    if (!mainSceneFactory()) {
        log::warn("no main scene is registered; the hub cannot open");
        return;
    }
    // The factory itself may return null; the running scene then stays.
    if (auto scene = mainSceneFactory()()) director->replaceScene(scene);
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
    if (!scene) return false;
    director->replaceScene(scene);
    return true;
}

void endApplication() {
    if (Director* director = Director::current()) director->end();
}

}  // namespace velmora
