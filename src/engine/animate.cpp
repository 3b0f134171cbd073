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
    // Its frames follow each other quickly: their parts of the sheets are read in one go
    // now, not one at a time as each first shows.
    if (!animation_) return;
    std::vector<SDL_Rect> areas;
    for (size_t i = 0; i < animation_->frames.size(); ++i) {
        const auto& frame = animation_->frames[i];
        if (!frame || !frame->texture) continue;
        areas.clear();
        for (size_t j = i; j < animation_->frames.size(); ++j) {
            const auto& other = animation_->frames[j];
            if (other && other->texture == frame->texture) areas.push_back(other->textureArea());
        }
        frame->texture->prefetch(areas);
        break;  // an animation's frames come from one sheet; others read as they show
    }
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
