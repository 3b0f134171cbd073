#include "engine/sprite.h"

#include "engine/director.h"
#include "engine/render_context.h"

namespace velmora {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};
}

Sprite::Sprite() { setAnchorPoint(kCentre); }

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = create();
    sprite->setTexture(file);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = create();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto sprite = create();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (frame != frame_) scene_revision::bump();
    frame_ = std::move(frame);
    // Shown now: its part of the sheet starts reading, so the pixels are there when drawn.
    // A sprite made for later (not on a running screen yet, or hidden) reads it once shown.
    if (isRunning() && isVisibleInTree()) prefetchFrame();
    setContentSize(frame_ ? frame_->originalSize : Size());
}

void Sprite::prefetchFrame() const {
    if (!frame_ || !frame_->texture) return;
    const Texture& texture = *frame_->texture;
    if (frame_.get() == readFrame_ && texture.pixelsStamp() == readStamp_) return;  // read already
    const SDL_Rect area = frame_->textureArea();
    texture.prefetch(&area);
    readFrame_ = frame_.get();
    readStamp_ = texture.pixelsStamp();
}

void Sprite::onEnter() {
    Node::onEnter();
    if (isVisibleInTree()) prefetchFrame();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    Director* director = Director::current();
    if (director == nullptr) return;
    // A missing frame leaves the sprite as it was (the cache logs it).
    if (auto frame = director->getSpriteFrameCache().getSpriteFrameByName(frameName)) setSpriteFrame(std::move(frame));
}

bool Sprite::isFrameDisplayed(const std::string& frameName) const { return frame_ && frame_->name == frameName; }

void Sprite::setTexture(const std::string& file) {
    Director* director = Director::current();
    if (director == nullptr) return;
    std::shared_ptr<Texture> texture = director->getTextureCache().addImage(file);
    if (texture) setSpriteFrame(SpriteFrame::ofTexture(std::move(texture), file));
}

void Sprite::draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity, Color3B color) const {
    if (!frame_ || !frame_->texture || opacity == 0) return;
    prefetchFrame();  // shown for the first time since it was made or its sheet let go
    const SpriteFrame& f = *frame_;
    // The trimmed picture sits inside the original size, moved by the recorded offset.
    const Rect local{(f.originalSize.width - f.rect.size.width) * 0.5f + f.offset.x,
                     (f.originalSize.height - f.rect.size.height) * 0.5f + f.offset.y, f.rect.size.width,
                     f.rect.size.height};
    context.drawTexturedQuad(f.texture.get(), f.rect, f.rotated, local, transform, Color4B(color, opacity), flipX_,
                             flipY_);
}

}  // namespace velmora
