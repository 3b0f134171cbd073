/*
 * Builds the hub scene: stamps the run's begin date from the game's clock, then attaches a fresh
 * main layer under the tag by which mainLayer() finds it. Without globalData the old stamp stays.
 */
#include "shell/main_scene.h"

#include "hub/main_layer.h"
#include "model/global_data.h"
#include "model/process_state.h"

namespace velmora {

std::shared_ptr<MainScene> MainScene::createScene() {
    if (globalData) {
        Clock& clock = globalData->clock();
        run_app_begin_date = clock.dateTimeText(clock.nowSeconds());
    }
    auto scene = std::make_shared<MainScene>();
    scene->setName("hub");
    scene->addChild(hub::MainLayer::createLayer(), 0, MAINSCENE_MAINLAYER_TAG);
    return scene;
}

std::shared_ptr<hub::MainLayer> MainScene::mainLayer() const {
    return getChildByTag<hub::MainLayer>(MAINSCENE_MAINLAYER_TAG);
}

}  // namespace velmora
