#include "battle/game_scene.h"

#include "battle/game_layer.h"
#include "battle/practice_start.h"

namespace velmora::battle {

namespace {
// The shell links this module for the battle scene; the practice start comes with it.
const bool kPracticeRegistered = (registerPracticeStart(), true);
}  // namespace

std::shared_ptr<GameScene> GameScene::createScene() { return createScene(std::nullopt); }

std::shared_ptr<GameScene> GameScene::createScene(std::optional<int> planeKind) {
    auto scene = std::make_shared<GameScene>();
    scene->layer_ = GameLayer::createLayer(planeKind);
    scene->addChild(scene->layer_);
    return scene;
}

}  // namespace velmora::battle
