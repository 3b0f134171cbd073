#pragma once
// A layer filled with one colour (its alpha is the layer's opacity), the dimming behind a
// box for instance.
#include "engine/layer.h"

namespace velmora {

class LayerColor : public Layer {
public:
    LayerColor();
    // The size of the visible area unless given.
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);

    void setColor4B(Color4B color);
    Color4B getColor4B() const;

protected:
    void draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity,
              Color3B color) const override;
};

}  // namespace velmora
