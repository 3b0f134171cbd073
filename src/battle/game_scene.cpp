#include "battle/game_scene.h"

#include "battle/game_layer.h"

namespace velmora::battle {

std::shared_ptr<GameScene> GameScene::createScene() {
    auto scene = std::make_shared<GameScene>();
    scene->layer_ = GameLayer::createLayer();
    scene->addChild(scene->layer_);
    return scene;
}

}  // namespace velmora::battle
