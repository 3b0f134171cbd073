/*
 * Works out which texture pixels a frame needs and wraps a whole texture as a single frame.
 */
#include "engine/sprite_frame.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// Sheets keep a few clear pixels between pictures; a picture drawn scaled may sample its
// neighbours there.
constexpr int kSamplingRim = 2;
}  // namespace

// Stored sizes swap when rotated, then edges round outwards before the rim is added: unrotated, x
// 10.5 with width 30 spans 8 to 43, so 35 pixels.
SDL_Rect SpriteFrame::textureArea() const {
    if (!texture) return {};
    const float w = rotated ? rect.size.height : rect.size.width;
    const float h = rotated ? rect.size.width : rect.size.height;
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.origin.x)) - kSamplingRim);
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.origin.y)) - kSamplingRim);
    const int x1 = std::min(texture->width(), static_cast<int>(std::ceil(rect.origin.x + w)) + kSamplingRim);
    const int y1 = std::min(texture->height(), static_cast<int>(std::ceil(rect.origin.y + h)) + kSamplingRim);
    // A rectangle wholly outside the texture would give a negative size after clipping, so it
    // becomes an empty area.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Without a texture the frame keeps its name but has default sizes.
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
