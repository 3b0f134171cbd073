#include "shell/main_scene.h"

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "platform/log.h"

namespace velmora {
namespace {

// Stands in for the hub's MainLayer: its background, centred on the visible area.
std::shared_ptr<Layer> createBackgroundOnlyLayer() {
    auto layer = Layer::create();
    auto background = Sprite::create(kMainLayerBackground);
    if (Director* director = Director::current()) {
        Size size = director->getVisibleSize();
        background->setPosition(director->getVisibleOrigin() + Vec2(size.width / 2, size.height / 2));
    }
    layer->addChild(background);
    log::info("MainScene: the hub's MainLayer is not built yet; showing its background only");
    return layer;
}

}  // namespace

std::shared_ptr<MainScene> MainScene::createScene() {
    if (globalData) {
        Clock& clock = globalData->clock();
        run_app_begin_date = clock.dateTimeText(clock.nowSeconds());
    }
    auto scene = std::make_shared<MainScene>();
    scene->setName("hub");
    scene->addChild(createBackgroundOnlyLayer(), 0, MAINSCENE_MAINLAYER_TAG);
    return scene;
}

}  // namespace velmora
