#pragma once
// The battle scene: one GameLayer at the current level.
#include <memory>
#include <optional>

#include "engine/scene.h"

namespace velmora::battle {

class GameLayer;

class GameScene : public Scene {
public:
    static std::shared_ptr<GameScene> createScene();
    // A practice battle may fly another plane than the profile's without saving it.
    static std::shared_ptr<GameScene> createScene(std::optional<int> planeKind);
    const std::shared_ptr<GameLayer>& layer() const { return layer_; }

private:
    std::shared_ptr<GameLayer> layer_;
};

}  // namespace velmora::battle
