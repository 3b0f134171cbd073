#pragma once
// One picture of a sprite sheet: a rectangle of a texture, with the trimming the sheet
// tool recorded (offset of the trimmed rectangle's centre from the original's centre,
// and the original, untrimmed size).
#include <SDL2/SDL_rect.h>

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "platform/texture.h"

namespace velmora {

struct SpriteFrame {
    std::string name;
    std::shared_ptr<Texture> texture;  // nullptr: a frame that shows nothing
    Rect rect;                         // in texture pixels, y down; size unrotated
    bool rotated = false;              // stored turned 90 degrees clockwise in the texture
    Vec2 offset;                       // in points, y up
    Size originalSize;                 // the untrimmed size: the sprite's content size

    // The texture pixels drawing it may read: its rectangle as stored (turned if rotated)
    // with a rim of a few pixels for sampling at the edges, clipped to the texture.
    SDL_Rect textureArea() const;

    // A frame covering a whole texture.
    static std::shared_ptr<SpriteFrame> ofTexture(std::shared_ptr<Texture> texture, std::string name);
};

}  // namespace velmora
