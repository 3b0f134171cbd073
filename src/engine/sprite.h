#pragma once
// A picture on screen: a sprite-sheet frame or a whole image file. A sprite of a frame or
// file that does not exist is empty (size 0, draws nothing) but otherwise usable.
#include "engine/node.h"
#include "engine/sprite_frame.h"

namespace velmora {

class Sprite : public Node {
public:
    Sprite();
    static std::shared_ptr<Sprite> create();
    // An image file relative to the resource root ("psd/MainBG.png").
    static std::shared_ptr<Sprite> create(const std::string& file);
    // A frame of the loaded sheets ("gold.png").
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);

    // Shows another frame; the content size becomes the frame's original size.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    void setSpriteFrame(const std::string& frameName);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    // Whether it shows the named frame.
    bool isFrameDisplayed(const std::string& frameName) const;
    // Shows a whole image file.
    void setTexture(const std::string& file);

    void setFlippedX(bool flipped) { changeTo(flipX_, flipped); }
    void setFlippedY(bool flipped) { changeTo(flipY_, flipped); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

protected:
    void draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity,
              Color3B color) const override;

    void onEnter() override;

private:
    // Starts reading the frame's part of its sheet unless it is read or on the way.
    void prefetchFrame() const;

    std::shared_ptr<SpriteFrame> frame_;
    // The frame last found read, and its sheet's stamp then: drawing it again asks nothing.
    mutable const SpriteFrame* readFrame_ = nullptr;
    mutable uint64_t readStamp_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace velmora
