/*
 * Sizes a new layer to the director's visible area, or to the design size without a director.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace velmora {

Layer::Layer() {
    Director* director = Director::current();
    setContentSize(director != nullptr ? director->getVisibleSize() : DesignResolution::kDesignSize);
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

}  // namespace velmora
