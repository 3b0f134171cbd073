/*
 * Stores one colour as the node's colour plus its opacity, then fills the content rectangle;
 * draw() uses the opacity and colour passed in, which visit() has already combined with the
 * parents' values.
 */
#include "engine/layer_color.h"

#include "engine/render_context.h"

namespace velmora {

LayerColor::LayerColor() = default;

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = std::make_shared<LayerColor>();
    layer->setColor4B(color);
    return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = create(color);
    // Replaces the size the layer got when it was constructed.
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::setColor4B(Color4B color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

Color4B LayerColor::getColor4B() const { return Color4B(getColor(), getOpacity()); }

void LayerColor::draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity, Color3B color) const {
    const Size size = getContentSize();
    context.drawColorQuad({0.0f, 0.0f, size.width, size.height}, transform, Color4B(color, opacity));
}

}  // namespace velmora
