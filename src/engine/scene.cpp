/*
 * Sizes a new scene once, from the current director's visible area or, without a director, the
 * design size.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace velmora {

Scene::Scene() {
    Director* director = Director::current();
    setContentSize(director != nullptr ? director->getVisibleSize() : DesignResolution::kDesignSize);
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

}  // namespace velmora
