#pragma once
// The hub's scene: one main layer (hub::MainLayer), tagged MAINSCENE_MAINLAYER_TAG, which
// other screens look up in the running scene. Each build marks the start of a run of the
// hub, and each build makes a new MainLayer, whose entry sequence logs in or refreshes.
#include <memory>

#include "engine/scene.h"

namespace velmora {

namespace hub {
class MainLayer;
}

inline constexpr int MAINSCENE_MAINLAYER_TAG = 1001;

class MainScene : public Scene {
public:
    // Sets run_app_begin_date to the local "%c" time, then builds the main layer.
    static std::shared_ptr<MainScene> createScene();

    std::shared_ptr<hub::MainLayer> mainLayer() const;
};

}  // namespace velmora
