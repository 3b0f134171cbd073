#include "engine/animate.h"

#include <algorithm>

#include "engine/sprite.h"

namespace velmora {

Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(animation ? animation->duration() : 0.0f), animation_(std::move(animation)) {}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    return std::shared_ptr<Animate>(new Animate(std::move(animation)));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite != nullptr ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite == nullptr || !animation_ || animation_->frames.empty()) return;
    const int frameCount = static_cast<int>(animation_->frames.size());
    const int total = frameCount * static_cast<int>(std::max(1u, animation_->loops));
    // Frame k shows from k/total of the way; the last one stays up at the end.
    const int index = std::min(total - 1, static_cast<int>(t * static_cast<float>(total)));
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(animation_->frames[static_cast<size_t>(index % frameCount)]);
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite != nullptr && animation_ && animation_->restoreOriginalFrame && original_) sprite->setSpriteFrame(original_);
    ActionInterval::stop();
}

std::shared_ptr<Action> Animate::clone() const { return create(animation_); }

}  // namespace velmora
