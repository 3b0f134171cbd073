#include "engine/sprite_frame.h"

namespace velmora {

std::shared_ptr<SpriteFrame> SpriteFrame::ofTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = std::move(name);
    if (texture) {
        const auto w = static_cast<float>(texture->width());
        const auto h = static_cast<float>(texture->height());
        frame->rect = {0.0f, 0.0f, w, h};
        frame->originalSize = {w, h};
    }
    frame->texture = std::move(texture);
    return frame;
}

}  // namespace velmora
