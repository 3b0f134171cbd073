/*
 * Wraps one GameLayer in a scene named "battle"; an absent plane kind is passed on as nullopt,
 * leaving the choice to GameLayer::createLayer.
 */
#include "battle/game_scene.h"

#include "battle/game_layer.h"

namespace velmora::battle {

std::shared_ptr<GameScene> GameScene::createScene() { return createScene(std::nullopt); }

std::shared_ptr<GameScene> GameScene::createScene(std::optional<int> planeKind) {
    auto scene = std::make_shared<GameScene>();
    scene->setName("battle");
    scene->layer_ = GameLayer::createLayer(planeKind);
    scene->addChild(scene->layer_);
    return scene;
}

}  // namespace velmora::battle
