#pragma once
// The battle scene: one GameLayer at the current level.
#include <memory>

#include "engine/scene.h"

namespace velmora::battle {

class GameLayer;

class GameScene : public Scene {
public:
    static std::shared_ptr<GameScene> createScene();
    const std::shared_ptr<GameLayer>& layer() const { return layer_; }

private:
    std::shared_ptr<GameLayer> layer_;
};

}  // namespace velmora::battle
