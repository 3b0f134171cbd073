#pragma once
// The hub's scene: one main layer, tagged MAINSCENE_MAINLAYER_TAG, which other screens
// look up in the running scene. Each build marks the start of a run of the hub.
//
// The hub's MainLayer is not built yet; until it is, the layer shows the hub background
// "psd/MainLayerBg.png" alone.
#include <memory>

#include "engine/scene.h"

namespace velmora {

inline constexpr int MAINSCENE_MAINLAYER_TAG = 1001;
inline constexpr const char* kMainLayerBackground = "psd/MainLayerBg.png";

class MainScene : public Scene {
public:
    // Sets run_app_begin_date to the local "%c" time, then builds the main layer.
    static std::shared_ptr<MainScene> createScene();
};

}  // namespace velmora
